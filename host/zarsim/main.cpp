// zarsim: the stand-in simulator's command line.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>

#include "ZAR_Common/AssertionLog.h"
#include "platform/loader.h"
#include "platform/text.h"
#include "simulator/PluginProbe.h"
#include "simulator/PluginSet.h"
#include "zarsim/Commands.h"
#include "zarsim/FiniteValues.h"

namespace zar::zarsim {
namespace {

// Each entry pairs the word that main matches with the usage text that PrintHelp lists and the
// function that runs the command. The help lists the entries in this order. A usage text's later
// lines carry their own indentation, because PrintHelp indents only the first.
const Command kCommands[] = {
    {"list", "list                    every registered element: browser path, name, nodes,\n"
             "                          parameters, model type, flags and branch names",
     RunList},
    {"show", "show NAME [P=V ...]     one element's record, operating points and parameter table;\n"
             "                          with settings, the values its model would read",
     RunShow},
    {"ac", "ac NAME [P=V ...] --freq START:STOP:POINTS [--z0 OHM] [--touchstone FILE] [--csv FILE]\n"
           "    [--shells-open] [--gmin S]\n"
           "                          linear analysis: Y, S and noise correlation per frequency;\n"
           "                          S parameters also as a Touchstone file, everything as CSV",
     RunAc},
    {"eval", "eval NAME [P=V ...] --v V1,V2,...[;V1,V2,...] [--order 0|1|2|3] [--noise FREQS]\n"
             "    [--shells-open]\n"
             "                          nonlinear evaluation: branch currents, charges and their\n"
             "                          derivatives per time sample; large-signal noise at FREQS",
     RunEval},
    {"tree", "tree NAME [P=V ...] [--values]\n"
             "                          the leaf components of an aggregate as the simulator walks\n"
             "                          them: path, kind, nodes, control branches, DC guesses; with\n"
             "                          --values each leaf's parameters at the first sweep point",
     RunTree},
    {"netlist", "netlist NAME [P=V ...] [--freq F|START:STOP:POINTS] [--level 0..4] [--aplac]\n"
                "                          the element as an equivalent netlist of its components, with\n"
                "                          the extractors that Extract_map.txt (beside zarsim) names;\n"
                "                          --aplac: for the APLAC engine, through the plug-ins' transform",
     RunNetlist},
    {"dc", "dc NAME [P=V ...] [--bias T=V,...] [--ibias T=I,...] [--open T,...] [--sweep T=START:STOP:N]\n"
           "    [--step T=START:STOP:N] [--csv FILE] [--plot FILE.svg] [--plot-current T] [--gmin S]\n"
           "    [--max-iterations N] [--shells-open]\n"
           "                          DC operating point with every terminal driven against ground\n"
           "                          (0 V unless given): node voltages, terminal currents, the\n"
           "                          nonlinear components' reports; sweeps as CSV and gnuplot SVG",
     RunDc},
    {"sp", "sp NAME [P=V ...] [bias options as dc] --ports T,... --freq START:STOP:POINTS [--z0 OHM]\n"
           "    [--noise] [--touchstone FILE]\n"
           "                          S, Y and noise at the DC operating point; the other terminals\n"
           "                          stay at AC ground (voltage-driven) or open; Touchstone with a\n"
           "                          noise block for two ports",
     RunSp},
};

// Writes to stdout when --help is asked for and to stderr after a usage error.
void PrintHelp(std::FILE* out) {
    std::fputs("usage: zarsim COMMAND [ARGS] [--plugins DIR]\n\n"
               "Loads the plug-in modules of a folder (default: the folder of zarsim) and\n"
               "works on the elements they register.\n\ncommands:\n",
               out);
    for (const Command& command : kCommands) std::fprintf(out, "  %s\n", command.usage);
    std::fputs("  --help                  this text\n\n"
               "Frequencies: a bare number takes the suffixes f p n u m k meg g t (m is milli,\n"
               "meg is mega: 100meg); with the unit, the prefixes of Hz, kHz, MHz, GHz, THz\n"
               "(any letter case; mHz is refused). A sweep START:STOP:POINTS rises from START\n"
               "to STOP in POINTS equal steps; one point is START:START:1 or START alone.\n\n"
               "Shells (elements another engine computes, in every packaged device) are\n"
               "refused by ac, eval, dc and sp unless --shells-open leaves them open circuits.\n"
               "Nodes that nothing joins to ground (dc) or to a terminal or ground (ac, sp:\n"
               "only an open shell or cancelling elements reach them) are tied to ground by\n"
               "gmin (1e-12 S unless --gmin says otherwise) and named in a note; sp ties the\n"
               "nodes its operating point tied in its small-signal circuit too.\n\n"
               "Exit codes: 0 done; 1 the element, its model or the analysis failed; 2 the\n"
               "command line cannot be read; 3 done, but values of the results are not\n"
               "finite (flagged on standard error); 4 an output file or standard output\n"
               "could not be written (a partial file is removed).\n",
               out);
}

// Standard output is written through its close: a failed write turns the
// command's exit code into kExitOutput.
int FinishOutput(int code) {
    // fflush reports a failure while flushing what is still buffered; ferror also catches a write
    // that already failed during an earlier flush.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "zarsim: cannot write standard output: %s\n", std::strerror(errno));
        // This replaces any code the command returned, including a failure code, so a lost output
        // always ends with kExitOutput.
        return kExitOutput;
    }
    return code;
}

}  // namespace

void Say(const std::string& message) {
    zar::host::FlushAssertionRepeats();  // a repeat count belongs before what comes after it
    // Every message goes to stderr with the "zarsim: " prefix, after passing through
    // PrintableText.
    std::fprintf(stderr, "zarsim: %s\n", zar::platform::PrintableText(message).c_str());
}

// Prints the problem, a blank line and the whole help text to stderr, then answers kExitUsage.
int Usage(const std::string& problem) {
    Say(problem);
    std::fputc('\n', stderr);
    PrintHelp(stderr);
    return kExitUsage;
}

// Unlike Usage, this prints only the problem and no help text, but still answers kExitUsage.
int SettingProblem(const std::string& problem) {
    Say(problem);
    return kExitUsage;
}

}  // namespace zar::zarsim

int main(int argc, char** argv) {
    using namespace zar::zarsim;
    using zar::host::PluginProbe;
    // Hidden: run as the child in which the host tries plug-in modules.
    if (argc > 1 && std::strcmp(argv[1], PluginProbe::kOption) == 0) PluginProbe::Serve(argc, argv);
    // The user's file-creation mask, read before any module loads (which may change it).
    const mode_t userMask = ::umask(0);
    ::umask(userMask);
    std::string commandName;
    std::string pluginFolder;
    CommandLine line;
    // The first word that is not --plugins or help becomes the command. Every later word, its
    // options included, goes to the command unread. A --help or -h anywhere prints help at once,
    // unless it is the value taken by --plugins.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintHelp(stdout);
            return FinishOutput(kExitDone);
        }
        if (arg == "--plugins") {
            if (!pluginFolder.empty()) return Usage("--plugins is given twice: it takes one value");
            // This refuses both a --plugins at the end of the line and an empty value such as
            // --plugins "".
            if (i + 1 >= argc || !*argv[i + 1]) return Usage("--plugins needs a folder");
            pluginFolder = argv[++i];
        } else if (commandName.empty()) {
            commandName = arg;
        } else {
            line.arguments.push_back(arg);
        }
    }
    if (commandName.empty()) return Usage("no command given");
    const Command* command = nullptr;
    // Names in kCommands are distinct, so at most one candidate matches.
    for (const Command& candidate : kCommands)
        if (commandName == candidate.name) command = &candidate;
    if (!command) return Usage("unknown command '" + commandName + "'");

    // Each note said as it is made: a module that then crashes zarsim does not take it along.
    zar::host::PluginSet plugins([](const std::string& note) { Say("warning: " + note); });
    // The default is filled in only after parsing, so the check that --plugins was given twice
    // sees only what the user wrote.
    if (pluginFolder.empty()) pluginFolder = zar::platform::ExecutableFolder();
    // Commands call this only once their own arguments check out: tree, for example, reports a
    // usage error without loading anything. The lambda captures plugins, pluginFolder and userMask
    // by reference, which holds because all three outlive command->run.
    line.loadPlugins = [&]() -> std::optional<std::size_t> {
        try {
            // The probe is built on zarsim's own path, so the child it starts comes back into main
            // through the PluginProbe::kOption check at the top.
            plugins.LoadFolder(pluginFolder, PluginProbe(zar::platform::ExecutablePath()));
        } catch (const zar::host::PluginSet::LoadError& error) {
            Say(error.what());
            return std::nullopt;
        }
        // Result files are made with the user's mask, whatever a module set while it loaded.
        ::umask(userMask);
        // Finding no modules is only a warning. The count 0 is still an engaged optional, so a
        // caller testing !loadPlugins() carries on with the built-in elements.
        if (plugins.Paths().empty())
            Say("no plug-in modules found in " + pluginFolder + ": only the built-in elements are registered");
        return plugins.Paths().size();
    };
    const int code = command->run(line);
    // Any assertion repeat count still pending is written before the final flush of standard
    // output.
    zar::host::FlushAssertionRepeats();
    // FlagNotFinite runs first, and FinishOutput can then override its result, so a failed write
    // of standard output outranks a non-finite result.
    return FinishOutput(FlagNotFinite(code));
}
