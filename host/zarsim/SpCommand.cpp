// zarsim sp: S parameters, admittance and noise of one element at its DC
// operating point, with a Touchstone file whose two-ports carry a noise block.
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <string>

#include "simulator/OperatingPoint.h"
#include "simulator/OperatingPointReport.h"
#include "simulator/ParameterValueParser.h"
#include "simulator/SmallSignalAnalysis.h"
#include "simulator/TouchstoneWriter.h"
#include "simulator/Shells.h"
#include "zarsim/BiasOptions.h"
#include "simulator/OutputFile.h"
#include "zarsim/Commands.h"
#include "zarsim/FiniteValues.h"
#include "zarsim/OperatingPointText.h"
#include "zarsim/ResultFile.h"

namespace zar::zarsim {
namespace {

// Everything the sp command line gives: ports are 1-based terminal numbers, z0 defaults to 50 ohm,
// and touchstone stays empty unless --touchstone gives a path, which is made absolute.
struct SpOptions {
    std::string element;
    std::vector<std::string> settings;
    BiasOptions bias;
    std::vector<int> ports;
    std::string frequencies;
    double z0 = 50.0;
    bool noise = false;
    std::string touchstone;
};

// Bias options are tried first; any problem ends the loop, and after it the element, --ports and
// --freq are required, checked in that order.
bool ParseOptions(const CommandLine& line, SpOptions& options, std::string& problem) {
    const auto& args = line.arguments;
    OptionValues values;
    for (std::size_t i = 0; i < args.size() && problem.empty(); ++i) {
        const std::string& arg = args[i];
        if (TakeBiasOption(args, i, values, options.bias, problem)) continue;
        if (arg == "--noise") {
            options.noise = true;
        } else if (arg == "--ports" || arg == "--freq" || arg == "--z0" || arg == "--touchstone") {
            const std::string* taken = values.Take(args, i, problem);
            if (!taken) break;
            const std::string& value = *taken;
            if (arg == "--freq") {
                options.frequencies = value;
            } else if (arg == "--touchstone") {
                try {
                    options.touchstone = OutputPath(arg, value);
                } catch (const std::invalid_argument& error) {
                    problem = error.what();
                }
            } else if (arg == "--z0") {
                // Engineering notation is accepted; zero, negative or unparsable values are
                // refused.
                const auto z0 = host::ParseEngineeringNumber(value);
                if (!z0 || *z0 <= 0) problem = "--z0 must be a positive number, not '" + value + "'";
                else options.z0 = *z0;
            } else {
                // Ports as --open lists terminals.
                BiasOptions parsed;
                OptionValues once;
                std::vector<std::string> open{"--open", value};
                std::size_t k = 0;
                TakeBiasOption(open, k, once, parsed, problem);
                for (const auto& s : parsed.settings) options.ports.push_back(s.terminal);
                // The first six characters, the length of "--open", are replaced so that the
                // message names --ports.
                if (!problem.empty()) problem.replace(0, 6, "--ports");
            }
        } else if (arg.rfind("--", 0) == 0) {
            problem = "unknown option '" + arg + "'";
        } else if (options.element.empty()) {
            options.element = arg;
        } else {
            options.settings.push_back(arg);
        }
    }
    if (!problem.empty()) return false;
    if (options.element.empty()) problem = "sp needs an element name";
    else if (options.ports.empty()) problem = "sp needs --ports T,...";
    else if (options.frequencies.empty()) problem = "sp needs --freq START:STOP:POINTS";
    return problem.empty();
}

// Indices are shown 1-based: ('S', 0, 1) gives "S12".
std::string Name(char block, std::size_t i, std::size_t j) {
    // Appended in place: GCC 12 at -O3 warns (-Wrestrict) on the chained +.
    std::string name(1, block);
    name += std::to_string(i + 1);
    name += std::to_string(j + 1);
    return name;
}

// Noise is present as either the noise-current matrix or the noise-wave matrix.
bool HasNoise(const host::SmallSignalPoint& p) { return p.noise.size() != 0 || p.noiseWaves.size() != 0; }

// A two-port's noise parameters at one frequency, from Y and the noise
// currents or, where Y does not exist, from S and the noise waves; or why
// there are none.
struct PointNoise {
    std::optional<host::NoiseParameters> parameters;
    std::string why;
};

PointNoise NoiseParametersOf(const host::SmallSignalPoint& p, double z0) {
    PointNoise noise;
    // Only a two-port with noise gets parameters; noise currents are used when present and the
    // waves otherwise, and a domain_error is kept as the reason instead of failing the command.
    if (p.s.rows() != 2 || !HasNoise(p)) return noise;
    try {
        noise.parameters = p.noise.size() != 0 ? host::TwoPortNoiseParameters(p.y, p.noise, z0)
                                                : host::TwoPortNoiseParametersFromWaves(p.s, p.noiseWaves, z0);
    } catch (const std::domain_error& error) {
        noise.why = error.what();
    }
    return noise;
}

void PrintPoint(const host::SmallSignalPoint& p, bool noise, const PointNoise& parameters) {
    std::printf("f = %.9e Hz\n", p.frequency);
    for (Eigen::Index i = 0; i < p.s.rows(); ++i)
        for (Eigen::Index j = 0; j < p.s.cols(); ++j) {
            const auto s = p.s(i, j);
            // Magnitude in dB is 20 log10|s| and the angle is in degrees; e.g. s = 0.5 gives
            // -6.0206 dB at 0 deg.
            std::printf("  %s = % .9e %+.9ej  (%.4f dB, %.3f deg)\n", Name('S', i, j).c_str(), s.real(), s.imag(),
                        20.0 * std::log10(std::abs(s)), std::arg(s) * 180.0 / std::numbers::pi);
        }
    // An empty Y means it was not computed, and the loops below then print nothing.
    if (p.y.size() == 0) std::printf("  Y: not computed (ports joined by ideal shorts)\n");
    for (Eigen::Index i = 0; i < p.y.rows(); ++i)
        for (Eigen::Index j = 0; j < p.y.cols(); ++j)
            std::printf("  %s = % .9e %+.9ej S\n", Name('Y', i, j).c_str(), p.y(i, j).real(), p.y(i, j).imag());
    if (!noise) return;
    // Without Y, the noise waves leaving the ports terminated in z0.
    for (Eigen::Index i = 0; i < p.noiseWaves.rows(); ++i)
        for (Eigen::Index j = 0; j < p.noiseWaves.cols(); ++j)
            std::printf("  %s = % .9e %+.9ej (kT0, noise waves)\n", Name('W', i, j).c_str(), p.noiseWaves(i, j).real(),
                        p.noiseWaves(i, j).imag());
    if (!HasNoise(p)) {
        std::printf("  noise: not computed\n");
        return;
    }
    for (Eigen::Index i = 0; i < p.noise.rows(); ++i)
        for (Eigen::Index j = 0; j < p.noise.cols(); ++j)
            std::printf("  %s = % .9e %+.9ej (4kT0)\n", Name('C', i, j).c_str(), p.noise(i, j).real(),
                        p.noise(i, j).imag());
    // NFmin is 10 log10 of fmin, e.g. an fmin of 1.26 gives about 1.00 dB.
    if (const auto& n = parameters.parameters)
        std::printf("  NFmin = %.6f dB  Rn = %.6g ohm  Gamma_opt = %.6f at %.3f deg\n", 10.0 * std::log10(n->fmin),
                    n->rn, std::abs(n->gammaOpt), std::arg(n->gammaOpt) * 180.0 / std::numbers::pi);
    else if (!parameters.why.empty())
        std::printf("  noise parameters: %s\n", parameters.why.c_str());
}

}  // namespace

int RunSp(const CommandLine& line) {
    SpOptions options;
    std::string problem;
    if (!ParseOptions(line, options, problem)) return Usage(problem);
    // Row 0 is 0 Hz for the DC operating point, and the swept frequencies follow from row 1, which
    // is why the small-signal loop starts at 1.
    std::vector<double> frequencies{0.0};  // sweep point 0 is the operating point's
    try {
        // The Touchstone path and the frequencies are checked before any plug-in loads; both
        // failures are usage errors.
        if (!options.touchstone.empty()) host::CheckOutputFiles({{"--touchstone", options.touchstone}});
        const auto swept = host::Sweep::ParseFrequencies(options.frequencies);
        frequencies.insert(frequencies.end(), swept.begin(), swept.end());
    } catch (const std::invalid_argument& error) {
        return Usage(error.what());
    }
    if (!SettingsHaveTheirForm(options.settings)) return kExitUsage;
    if (!line.loadPlugins()) return kExitFailed;
    try {
        host::PlacedInstance instance(options.element, host::PlacedInstance::ParseSettings(options.settings),
                                      frequencies, {}, "the operating point and --freq");
        const int terminals = instance.NodeCount();
        std::vector<host::TerminalDrive> drives;
        std::vector<int> grounded;
        try {
            drives = MakeDrives(options.bias, terminals);
            std::vector<bool> isPort(drives.size(), false);
            // Each port must name an existing terminal and stand only once; ports are 1-based, so
            // port p marks isPort at p - 1.
            for (int p : options.ports) {
                if (p > terminals)
                    throw std::invalid_argument("port terminal " + std::to_string(p) +
                                                " does not exist: the element has " + std::to_string(terminals) +
                                                " terminal(s)");
                if (isPort[std::size_t(p - 1)]) throw std::invalid_argument("terminal " + std::to_string(p) + " is a port twice");
                isPort[std::size_t(p - 1)] = true;
            }
        } catch (const std::invalid_argument& error) {
            return Usage(error.what());
        }
        // The circuit is built with the shell choice from the bias options, and the DC analysis
        // uses the drives and solver settings.
        host::FlatCircuit circuit(instance, options.bias.shellsOpen);
        WarnOpenShells(circuit);
        host::DcAnalysis dc(circuit, drives, options.bias.solver);
        NoteJoinedTerminals(dc);
        NoteGminNodes(dc, options.bias.solver.gmin, true);
        // The terminals held at AC ground: the voltage-driven ones that are
        // not ports, once a joined group's other sources are left open.
        drives = dc.Drives();
        // isPort is rebuilt against the analysis's drives; the ports were checked above, so they
        // all exist and none repeats.
        std::vector<bool> isPort(drives.size(), false);
        for (int p : options.ports) isPort[std::size_t(p - 1)] = true;
        // E.g. with three terminals, port 1, and terminals 2 and 3 voltage-driven, grounded
        // becomes {2, 3}.
        for (int t = 1; t <= terminals; ++t)
            if (!isPort[std::size_t(t - 1)] && drives[std::size_t(t - 1)].kind == host::DriveKind::Voltage)
                grounded.push_back(t);
        const host::DcSolution solution = dc.Solve();
        WeakTerminalNote weak;
        // The weak-terminal note gathers from the solution and is said through the analysis.
        weak.Add(solution);
        weak.Say(dc);
        std::string bias;
        // Each terminal's drive is joined with "; "; the text heads both the printed output and
        // the Touchstone comment.
        for (int t = 1; t <= terminals; ++t)
            bias += (t > 1 ? "; " : "") + DescribeDrive(t, drives[std::size_t(t - 1)]);
        const std::string shells = host::JoinShells(circuit.OpenShells());
        std::printf("%s at %s\n", options.element.c_str(), bias.c_str());
        if (!shells.empty()) std::printf("shells left open: %s\n", shells.c_str());
        std::printf("operating point: %s, %d iteration(s)\n", solution.method.c_str(), solution.iterations);
        // Terminal voltages and currents are counted by CheckFinite as they are printed.
        for (int t = 1; t <= terminals; ++t)
            std::printf("  terminal %d: V = % .9e V  I = % .9e A\n", t,
                        CheckFinite(solution.terminalVoltages[std::size_t(t - 1)]),
                        CheckFinite(solution.terminalCurrents[std::size_t(t - 1)]));
        PrintOperatingPointReport(host::ReportOperatingPoint(dc, solution));
        std::printf("%zu port(s), z0 = %g ohm\n", options.ports.size(), options.z0);

        // The small-signal analysis starts from the DC solution's leaf voltages, with the ports,
        // AC-grounded terminals, z0 and the noise choice.
        host::SmallSignalAnalysis analysis(circuit, dc.LeafVoltages(solution), options.ports, grounded, options.z0,
                                           options.noise);
        // It uses the same gmin and gmin nodes as the DC solve.
        analysis.SetGmin(options.bias.solver.gmin, dc.GminNodes());
        std::vector<host::SmallSignalPoint> points;
        std::vector<PointNoise> noise;
        // At(row) takes the instance's frequency row; row 0, the operating point, is skipped.
        for (int row = 1; row < static_cast<int>(frequencies.size()); ++row) {
            points.push_back(analysis.At(row));
            const host::SmallSignalPoint& p = points.back();
            // All four matrices are counted, including ones left empty.
            for (const auto* m : {&p.s, &p.y, &p.noise, &p.noiseWaves}) CheckFiniteEntries(*m);
            // Without --noise, each point gets an empty PointNoise, so noise stays index-aligned
            // with points for the Touchstone writer.
            noise.push_back(options.noise ? NoiseParametersOf(p, options.z0) : PointNoise{});
            // Printed and written as they are, and flagged with the other results.
            if (const auto& n = noise.back().parameters)
                for (const double v : {10.0 * std::log10(n->fmin), n->rn, n->gammaOpt.real(), n->gammaOpt.imag()})
                    CheckFinite(v);
            PrintPoint(p, options.noise, noise.back());
        }
        NoteTiedNodes(analysis.TiedNodes(), options.bias.solver.gmin);
        if (!options.touchstone.empty()) {
            std::string comment = "zarsim sp " + options.element + " at " + bias;
            if (!shells.empty()) comment += "; shells left open: " + shells;
            // The file is written only after every point is computed: the S data of all points
            // first, then noise lines for the points that have parameters.
            const bool written = WriteResultFile(options.touchstone, [&](std::ostream& out) {
                host::TouchstoneWriter writer(out, static_cast<int>(options.ports.size()), options.z0, comment);
                for (const auto& p : points) writer.Write(p.frequency, p.s);
                // A frequency without noise parameters (said above) has no noise line.
                for (std::size_t k = 0; k < points.size(); ++k)
                    if (noise[k].parameters) writer.WriteNoise(points[k].frequency, *noise[k].parameters);
            });
            // A failed write answers kExitOutput after the results have already been printed.
            if (!written) return kExitOutput;
            std::printf("wrote %s\n", options.touchstone.c_str());
        }
    } catch (const host::SettingError& error) {
        return SettingProblem(error.what());
    } catch (const std::exception& error) {
        Say(error.what());
        return kExitFailed;
    }
    return kExitDone;
}

}  // namespace zar::zarsim
