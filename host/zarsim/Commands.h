#pragma once
// The commands of zarsim. Each one runs with the plug-ins of the chosen
// folder loaded, and answers the process exit code: 0 done, 1 failed (with a
// message on standard error), 2 bad usage.
#include <string>
#include <vector>

namespace zar::zarsim {

struct CommandLine {
    std::vector<std::string> arguments;  // after the command name, options removed
};

struct Command {
    const char* name;
    const char* usage;       // one line per form, for --help
    int (*run)(const CommandLine&);
};

int RunList(const CommandLine& line);
int RunShow(const CommandLine& line);
int RunAc(const CommandLine& line);
int RunEval(const CommandLine& line);
int RunTree(const CommandLine& line);
int RunNetlist(const CommandLine& line);
int RunDc(const CommandLine& line);
int RunSp(const CommandLine& line);

// Usage error: prints the problem and the help text, returns 2.
int Usage(const std::string& problem);

}  // namespace zar::zarsim
