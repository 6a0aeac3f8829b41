// zarsim dc: the DC operating point of one element with its terminals
// driven against ground, or a sweep and a family of sweeps of one terminal's
// drive, written as CSV and plotted.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "simulator/CurvePlot.h"
#include "simulator/OperatingPoint.h"
#include "simulator/OperatingPointReport.h"
#include "simulator/Shells.h"
#include "zarsim/BiasOptions.h"
#include "simulator/OutputFile.h"
#include "zarsim/Commands.h"
#include "zarsim/FiniteValues.h"
#include "zarsim/OperatingPointText.h"
#include "zarsim/ResultFile.h"

namespace zar::zarsim {
namespace {

// Everything the dc command line sets. The element name is the first bare word and every later
// bare word is a parameter setting. An empty csv or plot path means that file is not written. With
// neither sweep nor step, dc solves a single point.
struct DcCommandOptions {
    std::string element;
    std::vector<std::string> settings;
    BiasOptions bias;
    std::optional<TerminalSweep> sweep;
    std::optional<TerminalSweep> step;
    std::string csv;
    std::string plot;
    int plotCurrent = 0;  // the terminal whose current the plot shows; 0: the swept one
};

// Walks the arguments once and stops at the first problem, since the loop tests problem. Bias
// options go to TakeBiasOption first, the first word not starting with "--" becomes the element,
// and the rest become settings. Cross-option rules are checked only after the whole line has been
// read. Answers true when no problem was set.
bool ParseOptions(const CommandLine& line, DcCommandOptions& options, std::string& problem) {
    const auto& args = line.arguments;
    OptionValues values;
    for (std::size_t i = 0; i < args.size() && problem.empty(); ++i) {
        const std::string& arg = args[i];
        if (TakeBiasOption(args, i, values, options.bias, problem)) continue;
        if (arg == "--sweep" || arg == "--step" || arg == "--csv" || arg == "--plot" || arg == "--plot-current") {
            // A null answer from Take ends the walk at once.
            const std::string* taken = values.Take(args, i, problem);
            if (!taken) break;
            const std::string& value = *taken;
            try {
                // The parsers report a bad value by throwing std::invalid_argument, which the
                // catch below turns into problem so that it stops the loop like any other usage
                // error.
                if (arg == "--sweep") options.sweep = ParseTerminalSweep(arg, value);
                else if (arg == "--step") options.step = ParseTerminalSweep(arg, value);
                else if (arg == "--csv") options.csv = OutputPath(arg, value);
                else if (arg == "--plot") options.plot = OutputPath(arg, value);
                else options.plotCurrent = ParseTerminal(arg, value);
            } catch (const std::invalid_argument& error) {
                problem = error.what();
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
    // Only the first broken rule is reported. The check that step and sweep use the same terminal
    // may dereference sweep, because the branch before it has already ensured a sweep exists
    // whenever a step does.
    if (options.element.empty()) problem = "dc needs an element name";
    else if (options.step && !options.sweep) problem = "--step needs a --sweep";
    else if (options.step && options.step->terminal == options.sweep->terminal)
        problem = "--step and --sweep must drive different terminals";
    else if (!options.plot.empty() && !options.sweep) problem = "--plot needs a --sweep";
    else if (!options.csv.empty() && !options.sweep) problem = "--csv needs a --sweep";
    else if (options.plotCurrent && options.plot.empty()) problem = "--plot-current needs a --plot";
    return problem.empty();
}

// Only current drives give amperes; every other kind, open included, is labelled in volts.
std::string Unit(host::DriveKind kind) { return kind == host::DriveKind::Current ? "A" : "V"; }
// The driven quantity of a terminal, for example "V(2)" for a voltage source or "I(2)" for a
// current source.
std::string Quantity(int terminal, host::DriveKind kind) {
    return (kind == host::DriveKind::Current ? "I(" : "V(") + std::to_string(terminal) + ")";
}

// Node voltages are read from solution.x by zero-based unknown index, so node n is x[n - 1]. Each
// terminal current is printed beside the drive that produced it, and the operating-point report
// comes last.
void PrintPoint(host::DcAnalysis& dc, const host::DcSolution& solution) {
    host::FlatCircuit& circuit = dc.Circuit();
    std::printf("converged: %s, %d iteration(s)\n", solution.method.c_str(), solution.iterations);
    std::printf("node voltages (V):\n");
    for (int n = 1; n <= circuit.Nodes(); ++n)
        std::printf("  %-12s % .9e\n", circuit.UnknownName(n - 1).c_str(), CheckFinite(solution.x[n - 1]));
    std::printf("terminal currents, into the element (A):\n");
    for (int t = 1; t <= circuit.Terminals(); ++t)
        std::printf("  terminal %-3d % .9e   (%s)\n", t, CheckFinite(solution.terminalCurrents[std::size_t(t - 1)]),
                    DescribeDrive(t, dc.Drives()[std::size_t(t - 1)]).c_str());
    PrintOperatingPointReport(host::ReportOperatingPoint(dc, solution));
}

// One converged point. Without --step, step is the 0.0 placeholder that RunSweep loops over.
struct Row {
    double step = 0.0;
    double sweep = 0.0;
    host::DcSolution solution;
    std::vector<host::LeafReport> reports;  // kept for the CSV only
};

// Column layout, counted from 1: an optional step column, then the sweep value, V(1..T), I(1..T),
// the iteration count and the report fields. Plot depends on this order. The report header is
// taken from the first row alone.
void WriteCsv(std::ostream& out, const DcCommandOptions& options, const host::DcAnalysis& dc,
              const std::vector<Row>& rows) {
    const auto& drives = dc.Drives();
    const int terminals = static_cast<int>(drives.size());
    const auto label = [&](const TerminalSweep& s, const char* role) {
        const auto kind = drives[std::size_t(s.terminal - 1)].kind;
        return std::string(role) + " " + Quantity(s.terminal, kind) + " [" + Unit(kind) + "]";
    };
    if (options.step) out << label(*options.step, "step") << ',';
    out << label(*options.sweep, "sweep");
    for (int t = 1; t <= terminals; ++t) out << ",V(" << t << ") [V]";
    for (int t = 1; t <= terminals; ++t) out << ",I(" << t << ") [A]";
    out << ",iterations";
    if (!rows.empty()) WriteReportHeader(out, rows.front().reports);
    out << '\n';
    // Seventeen significant digits are enough for any double to read back unchanged.
    out.precision(17);
    for (const Row& r : rows) {
        if (options.step) out << r.step << ',';
        out << r.sweep;
        for (double v : r.solution.terminalVoltages) out << ',' << v;
        for (double i : r.solution.terminalCurrents) out << ',' << i;
        out << ',' << r.solution.iterations;
        WriteReportFields(out, r.reports);
        out << '\n';
    }
    // Last, so that the plot's "skip 1" still skips the header alone.
    const std::string shells = host::JoinShells(dc.Circuit().OpenShells());
    if (!shells.empty()) out << "# shells left open: " << shells << '\n';
}

// Column numbers match WriteCsv. For example, with --step, 3 terminals and the sweep on terminal
// 2: offset is 1 and xColumn is 2. yColumn is 1 + 1 + 3 + 2 = 7, which is I(2), after step (1),
// sweep (2), V(1..3) (3 to 5) and I(1) (6).
void Plot(const DcCommandOptions& options, const host::DcAnalysis& dc, const std::vector<Row>& rows) {
    const auto& drives = dc.Drives();
    const int terminals = static_cast<int>(drives.size());
    const int offset = options.step ? 1 : 0;  // the step column comes first
    const int swept = options.sweep->terminal;
    const int shown = options.plotCurrent ? options.plotCurrent : swept;
    host::CurvePlot plot;
    plot.svgPath = options.plot;
    plot.title = options.element;
    const auto sweptKind = drives[std::size_t(swept - 1)].kind;
    plot.xColumn = offset + 1;
    plot.xLabel = Quantity(swept, sweptKind) + " [" + Unit(sweptKind) + "]";
    plot.yColumn = offset + 1 + terminals + shown;
    plot.yLabel = "I(" + std::to_string(shown) + ") [A]";
    // RunSweep emits rows one step value at a time, so each run of consecutive rows with equal
    // step becomes one curve. Without --step every row has step 0, giving a single curve. Points
    // that failed are simply absent from their curve.
    for (std::size_t first = 0; first < rows.size();) {
        std::size_t last = first;
        while (last + 1 < rows.size() && rows[last + 1].step == rows[first].step) ++last;
        std::string title;
        if (options.step) {
            const auto kind = drives[std::size_t(options.step->terminal - 1)].kind;
            char value[32];
            std::snprintf(value, sizeof value, "%g", rows[first].step);
            title = Quantity(options.step->terminal, kind) + " = " + value + " " + Unit(kind);
        }
        // A curve is a title and the inclusive first and last row indices.
        plot.curves.push_back({title, int(first), int(last)});
        first = last + 1;
    }
    // The plot is drawn from data produced by WriteCsv, so its column numbers refer to the same
    // layout.
    host::DrawCurves(plot, [&](std::ostream& out) { WriteCsv(out, options, dc, rows); });
}

// Every point of the family, with its operating-point report when the CSV
// is written; a point that fails is reported and left out. Answers whether
// every point converged.
bool RunSweep(host::DcAnalysis& dc, const DcCommandOptions& options, std::vector<Row>& rows) {
    // Without --step the outer loop runs once, on a step value that is never applied.
    const std::vector<double> steps = options.step ? options.step->values : std::vector<double>{0.0};
    // Holds the first converged point of the latest curve. It seeds the first point of the next
    // curve, while each later point in a curve starts from the last point that converged.
    std::optional<host::DcSolution> curveStart;
    bool all = true;
    for (double step : steps) {
        if (options.step) dc.SetDrive(options.step->terminal, step);
        std::optional<host::DcSolution> previous = curveStart;
        bool first = true;
        for (double value : options.sweep->values) {
            dc.SetDrive(options.sweep->terminal, value);
            try {
                // Without any earlier solution, the very first point starts with no initial guess
                // (null).
                host::DcSolution solution = dc.Solve(previous ? &*previous : nullptr);
                previous = solution;
                if (first) curveStart = solution;
                rows.push_back({step, value, std::move(solution), {}});
                // The report is taken right away, while dc still holds this point's drives and
                // before the next SetDrive changes them.
                if (!options.csv.empty()) rows.back().reports = host::ReportOperatingPoint(dc, rows.back().solution);
            } catch (const host::ConvergenceError& error) {
                all = false;
                char at[32];
                std::snprintf(at, sizeof at, " = %g: ", value);
                // Example message: "no result at step 1.000000, V(2) = 0.5: …". std::to_string
                // prints the step with six decimals, while the swept value uses %g.
                Say("no result at " + (options.step ? "step " + std::to_string(step) + ", " : std::string()) +
                    Quantity(options.sweep->terminal, dc.Drives()[std::size_t(options.sweep->terminal - 1)].kind) +
                    at + error.what());
            }
            // Cleared even after a failure, so a curve whose first point fails never replaces
            // curveStart.
            first = false;
        }
    }
    return all;
}

}  // namespace

// Order matters. Options, output paths and setting forms are checked before plug-ins load. Drive
// and terminal checks wait for the element, because only it knows how many terminals there are.
// All notes and the drive header are printed before any solve.
int RunDc(const CommandLine& line) {
    DcCommandOptions options;
    std::string problem;
    if (!ParseOptions(line, options, problem)) return Usage(problem);
    try {
        std::vector<std::pair<std::string, std::string>> files;
        if (!options.csv.empty()) files.emplace_back("--csv", options.csv);
        if (!options.plot.empty()) files.emplace_back("--plot", options.plot);
        // A path that CheckOutputFiles refuses is treated as a usage error, not an output failure.
        host::CheckOutputFiles(files);
    } catch (const std::invalid_argument& error) {
        return Usage(error.what());
    }
    if (!SettingsHaveTheirForm(options.settings)) return kExitUsage;
    // Answers kExitFailed when the plug-in folder cannot be read.
    if (!line.loadPlugins()) return kExitFailed;
    try {
        host::PlacedInstance instance(options.element, host::PlacedInstance::ParseSettings(options.settings), {0.0});
        const int terminals = instance.NodeCount();
        std::vector<host::TerminalDrive> drives;
        try {
            drives = MakeDrives(options.bias, terminals);
            // Parsing already ensured --plot-current is at least 1; the upper bound needs the
            // element's terminal count.
            if (options.plotCurrent > terminals)
                throw std::invalid_argument("--plot-current: terminal " + std::to_string(options.plotCurrent) +
                                            " does not exist: the element has " + std::to_string(terminals) +
                                            " terminal(s)");
            // Checks the sweep terminal and then the step terminal, skipping whichever is absent;
            // an open terminal has no drive to vary.
            for (const auto* s : {options.sweep ? &*options.sweep : nullptr, options.step ? &*options.step : nullptr}) {
                if (!s) continue;
                if (s->terminal > terminals)
                    throw std::invalid_argument("terminal " + std::to_string(s->terminal) +
                                                " does not exist: the element has " + std::to_string(terminals) +
                                                " terminal(s)");
                if (drives[std::size_t(s->terminal - 1)].kind == host::DriveKind::Open)
                    throw std::invalid_argument("terminal " + std::to_string(s->terminal) + " is open: nothing to sweep");
                drives[std::size_t(s->terminal - 1)].implied = false;  // swept: the user drives it
            }
        } catch (const std::invalid_argument& error) {
            return Usage(error.what());
        }
        // The drawing replaces its file whole: never a folder or a device.
        try {
            // Only the plot needs a regular file here. An OutputError is an output failure
            // (kExitOutput), not a usage error.
            if (!options.plot.empty()) host::RequireRegularFile(options.plot);
        } catch (const host::OutputError& error) {
            Say(error.what());
            return kExitOutput;
        }
        host::FlatCircuit circuit(instance, options.bias.shellsOpen);
        WarnOpenShells(circuit);
        host::DcAnalysis dc(circuit, drives, options.bias.solver);
        NoteJoinedTerminals(dc);
        // false: this note is for DC alone, not for the small-signal circuit.
        NoteGminNodes(dc, options.bias.solver.gmin, false);
        std::printf("%s: DC operating point\n", options.element.c_str());
        for (int t = 1; t <= terminals; ++t)
            std::printf("  %s\n", DescribeDrive(t, dc.Drives()[std::size_t(t - 1)]).c_str());
        if (!circuit.OpenShells().empty()) std::printf("  shells left open: %zu\n", circuit.OpenShells().size());
        if (!options.sweep) {
            // Solved from no initial guess. A failure here is not caught locally and goes to the
            // handlers at the end.
            const host::DcSolution solution = dc.Solve();
            WeakTerminalNote weak;
            weak.Add(solution);
            weak.Say(dc);
            PrintPoint(dc, solution);
            return kExitDone;
        }
        std::vector<Row> rows;
        const bool all = RunSweep(dc, options, rows);
        // Gathered over every converged row, so each weak terminal is named once for the whole
        // sweep.
        WeakTerminalNote weak;
        for (const Row& r : rows) weak.Add(r.solution);
        weak.Say(dc);
        long iterations = 0;
        for (const Row& r : rows) {
            iterations += r.solution.iterations;
            if (options.step) std::printf("%-14.6g ", r.step);
            std::printf("%-14.6g", r.sweep);
            for (std::size_t t = 0; t < drives.size(); ++t)
                std::printf("  V(%zu) % .6e  I(%zu) % .6e", t + 1, CheckFinite(r.solution.terminalVoltages[t]), t + 1,
                            CheckFinite(r.solution.terminalCurrents[t]));
            std::printf("  (%d)\n", r.solution.iterations);
        }
        // The total counts every point attempted: for example, 11 sweep values with 3 step values
        // gives 33. The iteration average covers converged rows only.
        std::printf("%zu of %zu point(s) converged, %.2f Newton iteration(s) per point\n", rows.size(),
                    options.sweep->values.size() * (options.step ? options.step->values.size() : 1),
                    rows.empty() ? 0.0 : double(iterations) / double(rows.size()));
        // Files are written only when at least one point converged. The CSV comes first, so if it
        // cannot be written the plot is not drawn either.
        if (!options.csv.empty() && !rows.empty() &&
            !WriteResultFile(options.csv, [&](std::ostream& out) { WriteCsv(out, options, dc, rows); }))
            return kExitOutput;
        if (!options.plot.empty() && !rows.empty()) {
            try {
                Plot(options, dc, rows);
            } catch (const std::runtime_error& error) {
                Say(error.what());
                return kExitOutput;
            }
        }
        // Reached only after every requested file was written.
        for (const std::string* written : {&options.csv, &options.plot})
            if (!written->empty() && !rows.empty()) std::printf("wrote %s\n", written->c_str());
        // Files are still written when some points failed, but the exit code then reports the
        // failure.
        return all ? kExitDone : kExitFailed;
    } catch (const host::SettingError& error) {
        return SettingProblem(error.what());
    } catch (const std::exception& error) {
        Say(error.what());
        return kExitFailed;
    }
}

}  // namespace zar::zarsim
