// zarsim ac: linear analysis of one element over a frequency sweep.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "simulator/LinearAnalysis.h"
#include "simulator/NonlinearEvaluator.h"
#include "simulator/OutputFile.h"
#include "simulator/ParameterValueParser.h"
#include "simulator/Shells.h"
#include "simulator/TouchstoneWriter.h"
#include "zarsim/BiasOptions.h"
#include "zarsim/Commands.h"
#include "zarsim/FiniteValues.h"
#include "zarsim/OptionValues.h"
#include "zarsim/ResultFile.h"

namespace zar::zarsim {
namespace {

// Options of zarsim ac. frequencies keeps the raw --freq text, which is parsed after option
// parsing. ties goes to the analysis and is read back afterwards for the tied-nodes note.
struct AcOptions {
    std::string element;
    std::vector<std::string> settings;
    std::string frequencies;
    double z0 = 50.0;
    std::optional<std::string> touchstone;
    std::optional<std::string> csv;
    bool shellsOpen = false;
    host::GminTies ties;
};

// Options take the next argument as their value; the rest are the element and its settings.
bool ParseOptions(const CommandLine& line, AcOptions& options, std::string& problem) {
    const auto& args = line.arguments;
    OptionValues values;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--freq" || arg == "--z0" || arg == "--touchstone" || arg == "--csv" || arg == "--gmin") {
            // Take consumes the following argument. When none is left it returns null with problem
            // set.
            const std::string* taken = values.Take(args, i, problem);
            if (!taken) return false;
            const std::string& value = *taken;
            try {
                if (arg == "--freq") {
                    options.frequencies = value;
                } else if (arg == "--touchstone") {
                    // OutputPath may throw invalid_argument, which the catch below turns into the
                    // usage problem.
                    options.touchstone = OutputPath(arg, value);
                } else if (arg == "--csv") {
                    options.csv = OutputPath(arg, value);
                } else if (arg == "--gmin") {
                    options.ties.gmin = ParseGmin(value);
                } else {
                    // A text that is not an engineering number and a value of zero or less give
                    // the same refusal.
                    const auto z0 = host::ParseEngineeringNumber(value);
                    if (!z0 || *z0 <= 0)
                        throw std::invalid_argument("--z0 must be a positive number, not '" + value + "'");
                    options.z0 = *z0;
                }
            } catch (const std::invalid_argument& error) {
                problem = error.what();
                return false;
            }
        } else if (arg == "--shells-open") {
            options.shellsOpen = true;
        } else if (arg.rfind("--", 0) == 0) {
            problem = "unknown option '" + arg + "'";
            return false;
        } else if (options.element.empty()) {
            options.element = arg;
        } else {
            options.settings.push_back(arg);
        }
    }
    // Reached only with problem still empty, so these are the only remaining refusals: no element,
    // or no --freq.
    if (options.element.empty()) problem = "ac needs an element name";
    else if (options.frequencies.empty()) problem = "ac needs --freq START:STOP:POINTS";
    return problem.empty();
}

// The files asked for, as (option, name) pairs.
std::vector<std::pair<std::string, std::string>> OutputFiles(const AcOptions& options) {
    // These pairs go to CheckOutputFiles in RunAc, where a throw ends the command as a usage error
    // before plugins load.
    std::vector<std::pair<std::string, std::string>> files;
    if (options.touchstone) files.emplace_back("--touchstone", *options.touchstone);
    if (options.csv) files.emplace_back("--csv", *options.csv);
    return files;
}

// Every value of the results, printed and written, passes the finite check once.
void CheckResults(const std::vector<host::LinearPoint>& points) {
    // Runs before anything is printed or written, and covers all four matrices of every point.
    for (const auto& p : points)
        for (const auto* m : {&p.y, &p.s, &p.noise, &p.noiseWaves}) CheckFiniteEntries(*m);
}

void PrintMatrix(const char* title, const host::ComplexMatrix& m) {
    // Y may not exist and noise may not be computed; an empty matrix prints as "not computed"
    // instead of rows.
    if (m.size() == 0) {
        std::printf("  %s: not computed\n", title);
        return;
    }
    std::printf("  %s\n", title);
    for (int i = 0; i < m.rows(); ++i) {
        std::printf("   ");
        // Each entry prints as the real part, then the imaginary part with its sign, then 'j',
        // e.g. " 1.0e+00-2.0e-01j" at nine decimals.
        for (int j = 0; j < m.cols(); ++j) std::printf("  % .9e%+.9ej", m(i, j).real(), m(i, j).imag());
        std::printf("\n");
    }
}

// A comment line first when shells were left open.
void WriteCsv(std::ostream& out, const std::vector<host::LinearPoint>& points, const std::string& shells) {
    if (!shells.empty()) out << "# shells left open: " << shells << '\n';
    // S has the port count also where Y does not exist.
    const auto n = points.empty() ? 0 : points.front().s.rows();
    // The noise waves (W, kT0) follow where a point gives them instead of C.
    const bool waves = std::any_of(points.begin(), points.end(),
                                   [](const host::LinearPoint& p) { return p.noiseWaves.size() != 0; });
    std::vector<std::string> blocks{"Y", "S", "C"};
    if (waves) blocks.push_back("W");
    // Header example for two ports and blocks Y, S and C: frequency, then Y11_re, Y11_im, Y12_re,
    // and so on in row order. That gives 3 × 2 × 2 × 2 = 24 value columns.
    out << "frequency";
    for (const std::string& block : blocks)
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) out << ',' << block << i << j << "_re," << block << i << j << "_im";
    out << '\n';
    // 17 significant digits are enough for every double to read back unchanged.
    out.precision(17);
    for (const auto& p : points) {
        out << p.frequency;
        std::vector<const host::ComplexMatrix*> matrices{&p.y, &p.s, &p.noise};
        // Once any point has noise waves, every row gets the W columns. Points without them fill
        // those columns with empty fields, so all rows keep the header's width.
        if (waves) matrices.push_back(&p.noiseWaves);
        // A matrix that was not computed (Y of shorted terminals, noise) leaves its columns empty.
        for (const auto* m : matrices)
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j)
                    if (m->size() == 0)
                        out << ",,";
                    else
                        out << ',' << (*m)(i, j).real() << ',' << (*m)(i, j).imag();
        out << '\n';
    }
}

}  // namespace

int RunAc(const CommandLine& line) {
    AcOptions options;
    std::string problem;
    // The steps run in order, and each exits early. Option errors come first, then frequency and
    // output-path errors, then the form of the settings, and then plugin loading. Only then is the
    // element built and analysed.
    if (!ParseOptions(line, options, problem)) return Usage(problem);
    std::vector<double> frequencies;
    try {
        frequencies = host::Sweep::ParseFrequencies(options.frequencies);
        host::CheckOutputFiles(OutputFiles(options));
    } catch (const std::invalid_argument& error) {
        return Usage(error.what());
    }
    if (!SettingsHaveTheirForm(options.settings)) return kExitUsage;
    if (!line.loadPlugins()) return kExitFailed;
    bool written = true;
    try {
        host::PlacedInstance instance(options.element, host::PlacedInstance::ParseSettings(options.settings),
                                      frequencies, {}, "--freq");
        // Shells are looked up only with --shells-open; otherwise the text stays empty, and no
        // file comment or printed line mentions them.
        const std::string shells = options.shellsOpen ? host::JoinShells(host::FindShells(instance)) : "";
        std::vector<host::LinearPoint> points;
        try {
            points = host::RunLinearAnalysis(instance, options.z0, options.shellsOpen, &options.ties);
        } catch (const host::AnalysisError& error) {
            // The error is rethrown to the outer handlers unless the model has a nonlinear entry.
            // In that case the note points the user to sp or eval, and the command fails.
            if (!host::HasNonlinearEntry(instance.Model())) throw;
            Say(error.what());
            Say("note: ac linearises a nonlinear element at zero bias only inside an aggregate; sp (at a DC "
                "operating point) or eval serve '" + options.element + "'");
            return kExitFailed;
        }
        WarnOpenShells(shells);
        NoteTiedNodes(options.ties.nodes, options.ties.gmin);
        // The port count comes from S of the first point; with no points it is 0.
        const int ports = points.empty() ? 0 : static_cast<int>(points.front().s.rows());
        CheckResults(points);
        std::printf("%s: %d port(s), z0 = %g ohm\n", options.element.c_str(), ports, options.z0);
        if (!shells.empty()) std::printf("shells left open: %s\n", shells.c_str());
        for (const auto& p : points) {
            std::printf("f = %.9e Hz\n", p.frequency);
            PrintMatrix("Y (S)", p.y);
            PrintMatrix("S", p.s);
            // Where Y does not exist, the noise as waves of the terminated circuit.
            if (p.noiseWaves.size() != 0)
                PrintMatrix("noise waves leaving the ports terminated in z0 (kT0, T0 = 290 K)", p.noiseWaves);
            else
                PrintMatrix("noise correlation (4kT0, T0 = 290 K)", p.noise);
        }
        if (options.touchstone) {
            // written records whether the Touchstone file was written.
            written = WriteResultFile(*options.touchstone, [&](std::ostream& out) {
                host::TouchstoneWriter writer(
                    out, ports, options.z0,
                    "zarsim ac " + options.element + (shells.empty() ? "" : "; shells left open: " + shells));
                for (const auto& p : points) writer.Write(p.frequency, p.s);
            });
        }
        if (options.csv)
            written = WriteResultFile(*options.csv, [&](std::ostream& out) { WriteCsv(out, points, shells); }) && written;
    } catch (const host::SettingError& error) {
        return SettingProblem(error.what());
    } catch (const std::exception& error) {
        Say(error.what());
        return kExitFailed;
    }
    return written ? kExitDone : kExitOutput;
}

}  // namespace zar::zarsim
