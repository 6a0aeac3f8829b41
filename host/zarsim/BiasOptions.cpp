/*
 * Shared helpers for commands that bias an element at DC. They parse terminal numbers, gmin,
 * iteration limits, bias/current/open lists and terminal sweeps into BiasOptions, and turn those
 * settings into one drive per terminal. They also compose the warnings and notes printed after an
 * analysis. WeakTerminalNote collects weak terminals over every solved point through Add, then
 * reports them once through Say, which needs the DcAnalysis for the drives and the weak-hold
 * limit.
 */
#include "zarsim/BiasOptions.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "simulator/ParameterValueParser.h"
#include "simulator/Shells.h"
#include "simulator/Sweep.h"
#include "zarsim/Commands.h"

namespace zar::zarsim {
namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);) parts.push_back(part);
    // getline drops an empty last part, so it is added back: "1,2," gives {"1", "2", ""}. The
    // empty item is then refused instead of ignored. An empty text gives no parts.
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

double ParseValue(const std::string& option, const std::string& text) {
    const auto value = host::ParseEngineeringNumber(text);
    if (!value) throw std::invalid_argument(option + ": '" + text + "' is not a number");
    return *value;
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// "terminal 4, node 11": nodes numbered from 1.
std::string NodeList(const host::DcAnalysis& dc, const std::vector<int>& nodes) {
    std::string list;
    for (int n : nodes) list += (list.empty() ? "" : ", ") + dc.Circuit().UnknownName(n - 1);
    return list;
}

}  // namespace

int ParseTerminal(const std::string& option, const std::string& text) {
    // Only digits, at most 8 of them, so stoi cannot overflow and signs and spaces are refused.
    // "0" passes the digit test and fails the lower bound.
    const bool digits = !text.empty() && text.size() < 9 && text.find_first_not_of("0123456789") == std::string::npos;
    if (!digits || std::stoi(text) < 1)
        throw std::invalid_argument(option + ": '" + text + "' is not a terminal (terminals are numbered from 1)");
    return std::stoi(text);
}

double ParseGmin(const std::string& text) {
    const double gmin = ParseValue("--gmin", text);
    // The negated test also refuses NaN.
    if (!(gmin > 0.0)) throw std::invalid_argument("--gmin must be positive");
    return gmin;
}

// Returns false only when arg is not one of these options, so the caller can try its own. A taken
// option returns true even when it failed, leaving the fault in problem for the caller to check.
bool TakeBiasOption(const std::vector<std::string>& args, std::size_t& i, OptionValues& values, BiasOptions& options,
                    std::string& problem) {
    const std::string& arg = args[i];
    if (arg == "--shells-open") {
        options.shellsOpen = true;
        return true;
    }
    const bool list = arg == "--bias" || arg == "--ibias" || arg == "--open";
    if (!list && arg != "--gmin" && arg != "--max-iterations") return false;
    const std::string* taken = values.Take(args, i, problem, list ? OptionValues::kList : OptionValues::kSingle);
    if (!taken) return true;
    const std::string& value = *taken;
    try {
        if (arg == "--gmin") {
            options.solver.gmin = ParseGmin(value);
        } else if (arg == "--max-iterations") {
            const double n = ParseValue(arg, value);
            // The range test comes first and short-circuits, so the cast runs only on values
            // between 1 and 1e6. A fraction such as 2.5 fails the comparison with its cast.
            if (n < 1 || n > 1e6 || n != static_cast<int>(n))
                throw std::invalid_argument("--max-iterations must be a whole number from 1");
            options.solver.maxIterations = static_cast<int>(n);
        } else {
            // Each comma item is handled alone. "--bias 1=2,3=0.5" gives voltage drives of 2 on
            // terminal 1 and 0.5 on terminal 3, while --ibias makes them current drives.
            for (const std::string& item : Split(value, ',')) {
                if (arg == "--open") {
                    // An --open item is a bare terminal number, and its value is 0.
                    options.settings.push_back({ParseTerminal(arg, item), host::DriveKind::Open, 0.0});
                    continue;
                }
                const auto equals = item.find('=');
                if (equals == std::string::npos) throw std::invalid_argument(arg + ": '" + item + "' is not T=VALUE");
                options.settings.push_back({ParseTerminal(arg, item.substr(0, equals)),
                                            arg == "--bias" ? host::DriveKind::Voltage : host::DriveKind::Current,
                                            ParseValue(arg, item.substr(equals + 1))});
            }
        }
    } catch (const std::invalid_argument& error) {
        problem = error.what();
    }
    return true;
}

std::vector<host::TerminalDrive> MakeDrives(const BiasOptions& options, int terminals) {
    // Every terminal starts as a 0 V voltage drive built with its third member true. A given
    // setting replaces the whole drive with a two-member form, which leaves the third member at
    // TerminalDrive's default. A count of zero or less gives no drives, so any setting is then
    // refused.
    std::vector<host::TerminalDrive> drives(std::size_t(terminals > 0 ? terminals : 0),
                                            host::TerminalDrive{host::DriveKind::Voltage, 0.0, true});
    std::vector<bool> given(drives.size(), false);
    for (const auto& s : options.settings) {
        if (s.terminal > terminals)
            throw std::invalid_argument("terminal " + std::to_string(s.terminal) + " does not exist: the element has " +
                                        std::to_string(terminals) + " terminal(s)");
        // Terminals are at least 1 from ParseTerminal. A terminal named twice, even across options
        // as in "--bias 1=1 --open 1", is refused.
        if (given[std::size_t(s.terminal - 1)])
            throw std::invalid_argument("terminal " + std::to_string(s.terminal) + " is driven twice");
        given[std::size_t(s.terminal - 1)] = true;
        drives[std::size_t(s.terminal - 1)] = {s.kind, s.value};
    }
    return drives;
}

TerminalSweep ParseTerminalSweep(const std::string& option, const std::string& text) {
    const auto equals = text.find('=');
    if (equals == std::string::npos) throw std::invalid_argument(option + ": '" + text + "' is not T=START:STOP:N");
    TerminalSweep sweep;
    sweep.terminal = ParseTerminal(option, text.substr(0, equals));
    // "2=0:5:11" gives terminal 2 with start 0, stop 5 and 11 points. Exactly three parts are
    // required; a trailing colon yields an empty fourth part and is refused.
    const auto parts = Split(text.substr(equals + 1), ':');
    if (parts.size() != 3) throw std::invalid_argument(option + ": '" + text + "' is not T=START:STOP:N");
    const double start = ParseValue(option, parts[0]), stop = ParseValue(option, parts[1]);
    const double n = ParseValue(option, parts[2]);
    if (n < 1 || n > 1e7 || n != static_cast<int>(n))
        throw std::invalid_argument(option + ": the number of points must be a whole number from 1");
    sweep.values = host::Sweep::LinearPoints(start, stop, static_cast<long>(n));
    return sweep;
}

void WarnOpenShells(const host::FlatCircuit& circuit) { WarnOpenShells(host::JoinShells(circuit.OpenShells())); }

void WarnOpenShells(const std::string& shells) {
    if (shells.empty()) return;
    Say("warning: shells left open (their models are computed by another engine): " + shells);
}

void NoteGminNodes(const host::DcAnalysis& dc, double gmin, bool smallSignal) {
    if (dc.GminNodes().empty()) return;
    const std::string list = NodeList(dc, dc.GminNodes());
    // With smallSignal the note says the gmin tie also holds for small signals.
    Say("note: nothing holds these nodes at DC; tied to ground by gmin (" + Number(gmin) + " S)" +
        (smallSignal ? " at DC and for small signals" : "") + ": " + list);
}

void WeakTerminalNote::Add(const host::DcSolution& solution) {
    ++m_points;
    for (const auto& weak : solution.weakTerminals) {
        // m_seen stays sorted by terminal. The search finds the first entry at or above the weak
        // terminal, and a new entry is inserted there when that terminal is absent.
        auto at = std::find_if(m_seen.begin(), m_seen.end(), [&](const Seen& s) { return s.terminal >= weak.terminal; });
        if (at == m_seen.end() || at->terminal != weak.terminal) at = m_seen.insert(at, Seen{weak.terminal});
        // A resolved conductance widens the least-to-most range. An unresolved one only raises the
        // round-off bound.
        if (weak.Resolved()) {
            at->least = std::min(at->least, weak.conductance);
            at->most = std::max(at->most, weak.conductance);
        } else {
            at->bound = std::max(at->bound, weak.resolution);
        }
        // Each terminal counts its own points, while m_points counts every Add, so Say can report
        // "at 3 of 10 points".
        ++at->points;
    }
}

void WeakTerminalNote::Say(const host::DcAnalysis& dc) const {
    if (m_seen.empty()) return;
    const auto siemens = [](double g) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2g", g);
        return std::string(text);
    };
    std::string list;
    for (const Seen& s : m_seen) {
        // Any drive other than Open is labelled current-driven; the drive list is indexed from 0,
        // hence terminal - 1.
        const bool open = dc.Drives()[std::size_t(s.terminal - 1)].kind == host::DriveKind::Open;
        list += (list.empty() ? "" : "; ") + ("terminal " + std::to_string(s.terminal)) +
                (open ? " (open): " : " (current-driven): ");
        // least <= most marks that some resolved conductance was recorded.
        const bool resolved = s.least <= s.most;
        const std::string least = siemens(s.least), most = siemens(s.most);
        // Values are printed with two significant digits. When least and most print the same, one
        // value is shown, e.g. "1.2e-12 S" rather than a range.
        if (resolved) list += least + (most != least ? " to " + most : "") + " S";
        // A terminal may show both a resolved range and a bound, joined by "or".
        if (s.bound > 0.0) list += (resolved ? " or " : "") + ("0 within round-off (below " + siemens(s.bound) + " S)");
        if (m_points > 1) list += " at " + std::to_string(s.points) + " of " + std::to_string(m_points) + " points";
    }
    zarsim::Say(std::string("note: ") + (m_points > 1 ? "at some points" : "at the operating point") +
                " only the element's own conductances, below " + Number(host::DcAnalysis::kWeakHold) +
                " S in all, hold these terminals to ground, so that their values rest on them" +
                (m_points > 1 ? " there" : "") + " (driving-point conductance): " + list);
}

void NoteJoinedTerminals(const host::DcAnalysis& dc) {
    if (dc.JoinedGroups().empty()) return;
    std::string list;
    for (const host::JoinedGroup& g : dc.JoinedGroups()) {
        std::string terminals;
        for (int t : g.terminals) terminals += (terminals.empty() ? "" : ", ") + std::to_string(t);
        // A group lists its terminals and the one it is biased at, e.g. "1, 3 (biased at 1)". A
        // biased value of 0 marks a group left open with ground.
        list += (list.empty() ? "" : "; ") + terminals +
                (g.biased ? " (biased at " + std::to_string(g.biased) + ")" : " with ground (all open)");
    }
    Say("note: terminals joined by ideal shorts or sources at DC are biased through one terminal each, the others "
        "left open: " + list);
}

void NoteTiedNodes(const std::vector<std::string>& nodes, double gmin) {
    if (nodes.empty()) return;
    std::string list;
    for (const std::string& node : nodes) list += (list.empty() ? "" : ", ") + node;
    Say("note: nothing joins these nodes to a terminal or to ground for small signals; tied to ground by gmin (" +
        Number(gmin) + " S): " + list);
}

std::string DescribeDrive(int terminal, const host::TerminalDrive& drive) {
    const std::string t = "terminal " + std::to_string(terminal) + ": ";
    // Voltage and Current return at once. Open leaves the switch and reaches the final return, as
    // does any value outside the listed kinds.
    switch (drive.kind) {
        case host::DriveKind::Voltage: return t + "voltage source " + Number(drive.value) + " V";
        case host::DriveKind::Current: return t + "current source " + Number(drive.value) + " A";
        case host::DriveKind::Open: break;
    }
    return t + "open";
}

}  // namespace zar::zarsim
