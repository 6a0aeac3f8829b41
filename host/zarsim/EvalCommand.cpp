// zarsim eval: nonlinear evaluation of one element at given branch voltages.
#include <cfloat>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "sdk/IKElementRecord.h"
#include "simulator/AggregateWalk.h"
#include "simulator/NonlinearEvaluator.h"
#include "simulator/ParameterValueParser.h"
#include "simulator/PlacedInstance.h"
#include "simulator/Shells.h"
#include "zarsim/BiasOptions.h"
#include "zarsim/Commands.h"
#include "zarsim/FiniteValues.h"
#include "zarsim/OptionValues.h"

namespace zar::zarsim {
namespace {

// Everything the eval command line sets. noise becomes true only when --noise was read without
// error, and order is 0 unless --order sets it.
struct EvalOptions {
    std::string element;
    std::vector<std::string> settings;
    std::vector<std::vector<double>> samples;  // [t][b]
    int order = 0;
    std::vector<double> noiseFrequencies;
    bool noise = false;
    bool shellsOpen = false;
};

// std::getline drops a final empty field, so one is appended when text ends with the separator.
// Thus "1,2," gives {"1","2",""} and "a;;b" gives {"a","","b"}, while empty text gives no parts.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);) parts.push_back(part);
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

// "V1,V2,...;V1,V2,...": one group of branch voltages per time sample.
bool ParseSamples(const std::string& text, std::vector<std::vector<double>>& samples, std::string& problem) {
    // "0.1,0.2;0.3" gives {{0.1,0.2},{0.3}}. An empty group, as in "1;;2" or a trailing ";",
    // splits into no items and is refused just below. Groups may differ in length; nothing here
    // compares them.
    for (const std::string& group : Split(text, ';')) {
        std::vector<double> sample;
        for (const std::string& item : Split(group, ',')) {
            const auto value = host::ParseEngineeringNumber(item);
            if (!value) {
                problem = "--v: '" + item + "' is not a voltage";
                return false;
            }
            sample.push_back(*value);
        }
        if (sample.empty()) {
            problem = "--v: a time sample without voltages";
            return false;
        }
        samples.push_back(std::move(sample));
    }
    return true;
}

// "F1,F2,..." where each item is a frequency or a sweep START:STOP:POINTS.
bool ParseNoiseFrequencies(const std::string& text, std::vector<double>& frequencies, std::string& problem) {
    // Each item may expand into several frequencies. They are appended in the order given, and a
    // parse error gets the "--noise: " prefix.
    try {
        for (const std::string& item : Split(text, ',')) {
            const auto some = host::Sweep::ParseFrequencies(item);
            frequencies.insert(frequencies.end(), some.begin(), some.end());
        }
    } catch (const std::invalid_argument& error) {
        problem = std::string("--noise: ") + error.what();
        return false;
    }
    return true;
}

// --order takes a single value, while --v and --noise take lists. Unlike dc, there are no bias
// options, only --shells-open. A line without a successful --v is refused.
bool ParseOptions(const CommandLine& line, EvalOptions& options, std::string& problem) {
    const auto& args = line.arguments;
    OptionValues values;
    bool haveSamples = false;
    for (std::size_t i = 0; i < args.size() && problem.empty(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--v" || arg == "--order" || arg == "--noise") {
            const std::string* taken =
                values.Take(args, i, problem, arg == "--order" ? OptionValues::kSingle : OptionValues::kList);
            if (!taken) break;
            const std::string& value = *taken;
            if (arg == "--v") {
                haveSamples = ParseSamples(value, options.samples, problem);
            } else if (arg == "--noise") {
                options.noise = ParseNoiseFrequencies(value, options.noiseFrequencies, problem);
            } else if (value.size() == 1 && value[0] >= '0' && value[0] <= '3') {
                options.order = value[0] - '0';
            } else {
                problem = "--order must be 0, 1, 2 or 3, not '" + value + "'";
            }
        } else if (arg == "--shells-open") {
            options.shellsOpen = true;
        } else if (arg.rfind("--", 0) == 0) {
            problem = "unknown option '" + arg + "'";
        } else if (options.element.empty()) {
            options.element = arg;
        } else {
            options.settings.push_back(arg);
        }
    }
    if (!problem.empty()) return false;
    if (options.element.empty()) problem = "eval needs an element name";
    else if (!haveSamples) problem = "eval needs --v V1,V2,...[;V1,V2,...]";
    return problem.empty();
}

// Values as %.10g; DBL_MAX is the mark of an output the model did not compute.
std::string Number(double value) {
    if (value == DBL_MAX) return "undefined";
    // Every other value goes through CheckFinite before it is formatted.
    CheckFinite(value);
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

// "I(B1)", or "I" for the one current of a one-current model.
std::string OutputName(const char* quantity, const std::string& output) {
    return output.empty() ? quantity : std::string(quantity) + "(" + output + ")";
}

// Prints the value at sample t, then for each derivative order k and each branch j the entry
// derivatives[k - 1][j][t]. A branch marked in absent prints "absent" in place of a number.
void PrintSeries(const char* quantity, const std::string& output, const host::OutputSeries& series, int t,
                 const std::vector<std::string>& branches) {
    const std::string name = OutputName(quantity, output);
    std::printf("  %s = %s\n", name.c_str(), Number(series.values[t]).c_str());
    // "dI(B1)/dV(B2)", "d2Q(B1)/dV(B2)2".
    for (std::size_t k = 1; k <= series.derivatives.size(); ++k) {
        const std::string power = k == 1 ? "" : std::to_string(k);
        for (std::size_t j = 0; j < branches.size(); ++j)
            std::printf("  d%s%s/dV(%s)%s = %s\n", power.c_str(), name.c_str(), branches[j].c_str(), power.c_str(),
                        series.absent[j] ? "absent" : Number(series.derivatives[k - 1][j][t]).c_str());
    }
}

// perFrequency[f][b][j] holds complex values, printed as real part with a signed imaginary "j"
// part. perSample[t][b][j] holds reals. A one-current model labels every entry "N", whatever b and
// j are.
void PrintNoise(const std::vector<host::NoiseSourceResult>& sources, const std::vector<double>& frequencies,
                const std::vector<std::string>& branches, bool oneCurrent) {
    const auto label = [&](std::size_t b, std::size_t j) {
        return oneCurrent ? std::string("N") : "N(" + branches[b] + "," + branches[j] + ")";
    };
    // The models hand the densities normalised to 4kT0, as the noise
    // correlation matrices of ac and sp are.
    if (!sources.empty())
        std::printf("noise: per frequency the branch noise-current densities in units of 4kT0 (T0 = 290 K), per "
                    "sample each source's modulation\n");
    for (std::size_t s = 0; s < sources.size(); ++s) {
        const auto& source = sources[s];
        std::printf("noise source %zu%s%s\n", s + 1, source.name.empty() ? "" : ": ", source.name.c_str());
        for (std::size_t f = 0; f < source.perFrequency.size(); ++f)
            for (std::size_t b = 0; b < source.perFrequency[f].size(); ++b)
                for (std::size_t j = 0; j < source.perFrequency[f][b].size(); ++j) {
                    const auto value = source.perFrequency[f][b][j];
                    std::printf("  f = %s Hz: %s = %s%+.10gj\n", Number(frequencies[f]).c_str(),
                                label(b, j).c_str(), Number(value.real()).c_str(), CheckFinite(value.imag()));
                }
        for (std::size_t t = 0; t < source.perSample.size(); ++t)
            for (std::size_t b = 0; b < source.perSample[t].size(); ++b)
                for (std::size_t j = 0; j < source.perSample[t][b].size(); ++j)
                    std::printf("  sample %zu: %s = %s\n", t + 1, label(b, j).c_str(),
                                Number(source.perSample[t][b][j]).c_str());
    }
    // Said after the header check above, so an empty source list prints this line alone.
    if (sources.empty()) std::printf("no noise sources\n");
}

// Evaluates one model at the samples of its own branch voltages and prints the results under title.
void EvaluateAndPrint(const std::string& title, IKElectModel* model, IKElementRecord* record,
                      const std::vector<std::vector<double>>& samples, const EvalOptions& options) {
    // A new evaluator for each model. The entry kind decides between the one-current and N-branch
    // labels, and 0 is the operating-point index used by RunEval's instance.
    host::NonlinearEvaluator evaluator(model, record);
    const bool oneCurrent = evaluator.Entry() == host::NonlinearEntry::OneCurrent;
    const auto& branches = evaluator.BranchNames();
    const auto results = evaluator.Evaluate(0, samples, options.order);

    std::printf("%s: %s model, %d branch(es), %zu time sample(s), derivative order %d\n", title.c_str(),
                oneCurrent ? "one-current" : "N-branch", evaluator.BranchCount(), samples.size(), options.order);
    // For each sample: the branch voltages it was given, then each output branch's current and,
    // where the model gives one, its charge.
    for (std::size_t t = 0; t < samples.size(); ++t) {
        std::printf("sample %zu:", t + 1);
        for (std::size_t b = 0; b < branches.size(); ++b)
            std::printf(" V(%s) = %s", branches[b].c_str(), Number(samples[t][b]).c_str());
        std::printf("\n");
        for (const auto& branch : results) {
            PrintSeries("I", branch.name, branch.current, int(t), branches);
            if (branch.charge) PrintSeries("Q", branch.name, *branch.charge, int(t), branches);
        }
    }
    if (options.noise)
        PrintNoise(evaluator.Noise(0, samples, options.noiseFrequencies), options.noiseFrequencies, branches,
                   oneCurrent);
}

// A nonlinear aggregate: the samples are its branch voltages; every leaf
// with a nonlinear entry is evaluated at the voltages of its control
// branches (a negative control branch turns the voltage's sign) and named
// by the aggregate's branch names where it has them.
void EvaluateAggregate(const host::FlatAggregate& flat, host::PlacedInstance& instance, const EvalOptions& options) {
    host::SetReportTarget(instance.Model(), instance.Record());
    // Every sample must carry exactly one voltage per aggregate branch before any leaf is
    // evaluated.
    for (std::size_t t = 0; t < options.samples.size(); ++t)
        if (static_cast<int>(options.samples[t].size()) != flat.branches)
            throw host::EvaluationError("time sample " + std::to_string(t + 1) + " has " +
                                        std::to_string(options.samples[t].size()) + " voltage(s); the aggregate has " +
                                        std::to_string(flat.branches) + " branch(es)");
    std::printf("%s: nonlinear aggregate, %d branch(es)\n", options.element.c_str(), flat.branches);
    // Leaves without a nonlinear entry are skipped; each nonlinear leaf gets its own samples and
    // its own printed block.
    for (const host::FlatLeaf& leaf : flat.leaves) {
        if (!host::IsNonlinearLeaf(leaf)) continue;
        std::vector<std::vector<double>> samples;
        for (const auto& sample : options.samples) {
            std::vector<double> own;
            // Example: controlBranches {2, -1} with sample {0.5, 0.2} gives own = {0.2, -0.5}.
            for (int c : leaf.controlBranches) {
                const int k = c < 0 ? -c : c;
                // A control branch of 0 gives k = 0 and is refused like any index beyond the
                // aggregate's branch count.
                if (k < 1 || k > flat.branches)
                    throw host::EvaluationError("component " + leaf.path + " has control branch " + std::to_string(c) +
                                                ", outside the aggregate's branches");
                own.push_back(c < 0 ? -sample[std::size_t(k - 1)] : sample[std::size_t(k - 1)]);
            }
            samples.push_back(std::move(own));
        }
        EvaluateAndPrint("component " + leaf.path, leaf.model, leaf.record, samples, options);
    }
}

}  // namespace

// Usage is checked and settings validated before any plug-in loads. The element is then handled in
// one of four ways: nonlinear aggregate, shell, linear element (refused), or a single nonlinear
// model.
int RunEval(const CommandLine& line) {
    EvalOptions options;
    std::string problem;
    if (!ParseOptions(line, options, problem)) return Usage(problem);
    if (!SettingsHaveTheirForm(options.settings)) return kExitUsage;
    if (!line.loadPlugins()) return kExitFailed;
    try {
        // One sweep point at DC; the evaluation reads its parameters at
        // operating-point index 0, which is that point.
        host::PlacedInstance instance(options.element, host::PlacedInstance::ParseSettings(options.settings), {0.0});
        const std::vector<std::string> shells = host::FindShells(instance);
        // The shells found in the instance are checked against --shells-open before anything is
        // evaluated or printed.
        host::RequireShellsOpen(shells, options.shellsOpen);
        WarnOpenShells(host::JoinShells(shells));
        // Shells left open carry no current: an aggregate's are not evaluated.
        if (const auto flat = host::FlattenAggregate(instance.Model(), instance.NodeCount()); flat && flat->nonlinear)
            EvaluateAggregate(*flat, instance, options);
        else if (host::IsShellModel(instance.Model()))
            std::printf("%s: a shell left open: no branch currents or charges\n", options.element.c_str());
        else if (!host::HasNonlinearEntry(instance.Model()))
            throw std::runtime_error("'" + options.element +
                                     "' is a linear element, without branch currents to evaluate: ac, sp and dc "
                                     "serve it");
        else
            EvaluateAndPrint(options.element, instance.Model(), instance.Record(), options.samples, options);
    } catch (const host::SettingError& error) {
        // A setting that cannot be applied is a usage exit (kExitUsage) through SettingProblem.
        return SettingProblem(error.what());
    } catch (const std::exception& error) {
        Say(error.what());
        return kExitFailed;
    }
    // Reached only when every evaluation above finished without throwing.
    return kExitDone;
}

}  // namespace zar::zarsim
