// zarsim: the stand-in simulator's command line.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/loader.h"
#include "simulator/PluginSet.h"
#include "zarsim/Commands.h"

namespace zar::zarsim {
namespace {

const Command kCommands[] = {
    {"list", "list                    every registered element: browser path, name, nodes,\n"
             "                          parameters, model type, flags and branch names",
     RunList},
    {"show", "show NAME [P=V ...]     one element's record, operating points and parameter table;\n"
             "                          with settings, the values its model would read",
     RunShow},
    {"ac", "ac NAME [P=V ...] --freq START:STOP:POINTS [--z0 OHM] [--touchstone FILE] [--csv FILE]\n"
           "                          linear analysis: Y, S and noise correlation per frequency;\n"
           "                          S parameters also as a Touchstone file, everything as CSV",
     RunAc},
    {"eval", "eval NAME [P=V ...] --v V1,V2,...[;V1,V2,...] [--order 0|1|2|3] [--noise FREQS]\n"
             "                          nonlinear evaluation: branch currents, charges and their\n"
             "                          derivatives per time sample; large-signal noise at FREQS",
     RunEval},
    {"tree", "tree NAME [P=V ...]     the leaf components of an aggregate as the simulator walks\n"
             "                          them: path, kind, nodes, control branches, DC guesses",
     RunTree},
    {"netlist", "netlist NAME [P=V ...] [--freq F|START:STOP:POINTS] [--level 0..4] [--aplac]\n"
                "                          the element as an equivalent netlist of its components, with\n"
                "                          the extractors that Extract_map.txt (beside zarsim) names;\n"
                "                          --aplac: for the APLAC engine, through the plug-ins' transform",
     RunNetlist},
};

void PrintHelp(std::FILE* out) {
    std::fputs("usage: zarsim COMMAND [ARGS] [--plugins DIR]\n\n"
               "Loads the plug-in modules of a folder (default: the folder of zarsim) and\n"
               "works on the elements they register.\n\ncommands:\n",
               out);
    for (const Command& command : kCommands) std::fprintf(out, "  %s\n", command.usage);
    std::fputs("  --help                  this text\n", out);
}

}  // namespace

int Usage(const std::string& problem) {
    std::fprintf(stderr, "zarsim: %s\n\n", problem.c_str());
    PrintHelp(stderr);
    return 2;
}

}  // namespace zar::zarsim

int main(int argc, char** argv) {
    using namespace zar::zarsim;
    std::string commandName;
    std::string pluginFolder;
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintHelp(stdout);
            return 0;
        }
        if (arg == "--plugins") {
            if (i + 1 >= argc) return Usage("--plugins needs a folder");
            pluginFolder = argv[++i];
        } else if (commandName.empty()) {
            commandName = arg;
        } else {
            line.arguments.push_back(arg);
        }
    }
    if (commandName.empty()) return Usage("no command given");
    const Command* command = nullptr;
    for (const Command& candidate : kCommands)
        if (commandName == candidate.name) command = &candidate;
    if (!command) return Usage("unknown command '" + commandName + "'");

    zar::host::PluginSet plugins;
    try {
        plugins.LoadFolder(pluginFolder.empty() ? zar::platform::ExecutableFolder() : pluginFolder);
    } catch (const zar::host::PluginSet::LoadError& error) {
        std::fprintf(stderr, "zarsim: %s\n", error.what());
        return 1;
    }
    return command->run(line);
}
