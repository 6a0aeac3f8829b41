#pragma once
// The options that bias an element for zarsim dc and sp: how each terminal
// is driven against ground (terminals by number, from 1), what to do with
// shells, and the DC solver's settings.
//   --bias T=V[,T=V...]    an ideal DC voltage source (the default, 0 V)
//   --ibias T=I[,T=I...]   a DC current source, the current flowing into the terminal
//   --open T[,T...]        nothing
//   --gmin S               the conductance that ties otherwise floating nodes to ground
//   --max-iterations N     Newton iterations per solve (100)
//   --shells-open          shells are open circuits instead of refused
#include <cmath>
#include <string>
#include <vector>

#include "simulator/OperatingPoint.h"
#include "zarsim/OptionValues.h"

namespace zar::zarsim {

struct BiasOptions {
    struct Setting {
        int terminal;
        host::DriveKind kind;
        double value;
    };
    std::vector<Setting> settings;
    bool shellsOpen = false;
    host::DcOptions solver;
};

// Takes the bias option at args[i] and its value through values (advancing
// i): true when args[i] is one. A malformed value sets problem.
bool TakeBiasOption(const std::vector<std::string>& args, std::size_t& i, OptionValues& values, BiasOptions& options,
                    std::string& problem);

// A terminal number: digits only, at least 1. Throws std::invalid_argument
// naming option and quoting text.
int ParseTerminal(const std::string& option, const std::string& text);

// The value of --gmin: a positive number. Throws std::invalid_argument.
double ParseGmin(const std::string& text);

// The drive of every terminal of an element with that many terminals (an
// implied 0 V source where none is set).
// Throws std::invalid_argument for a terminal the element does not have or
// one given twice.
std::vector<host::TerminalDrive> MakeDrives(const BiasOptions& options, int terminals);

// "T=START:STOP:N" (N >= 1): the terminal and its values. Throws std::invalid_argument.
struct TerminalSweep {
    int terminal = 0;
    std::vector<double> values;
};
TerminalSweep ParseTerminalSweep(const std::string& option, const std::string& text);

// The warning that names the shells left open; nothing when there are none.
void WarnOpenShells(const host::FlatCircuit& circuit);
void WarnOpenShells(const std::string& shells);
// The note that lists the nodes tied to ground by gmin, saying so when the
// small-signal circuit ties them too (sp); nothing when there are none.
void NoteGminNodes(const host::DcAnalysis& dc, double gmin, bool smallSignal);

// The terminals that only the element's own tiny conductances hold
// (DcSolution::weakTerminals), gathered over the points solved, and the note
// that names each once, with its driving-point conductance to ground (over
// a sweep, its range and the points where it was weakly held).
class WeakTerminalNote {
public:
    void Add(const host::DcSolution& solution);
    // Nothing when no terminal was weakly held.
    void Say(const host::DcAnalysis& dc) const;

private:
    struct Seen {
        int terminal;
        // The range of its resolved conductances (none while least > most)
        // and the largest bound of those that round-off leaves unresolved (siemens).
        double least = HUGE_VAL, most = -HUGE_VAL, bound = 0.0;
        std::size_t points = 0;
    };
    std::vector<Seen> m_seen;  // by terminal
    std::size_t m_points = 0;
};

// The note that names the groups of terminals joined by ideal shorts whose
// 0 V sources were left open; nothing when there are none.
void NoteJoinedTerminals(const host::DcAnalysis& dc);

// The note that lists the nodes the small-signal analysis tied to ground by
// gmin (ac, sp); nothing when there are none.
void NoteTiedNodes(const std::vector<std::string>& nodes, double gmin);

// "terminal 2: current source 1e-3 A", for headers and file comments.
std::string DescribeDrive(int terminal, const host::TerminalDrive& drive);

}  // namespace zar::zarsim
