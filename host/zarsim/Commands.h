#pragma once
// The commands of zarsim. Each one reads its arguments, loads the plug-ins
// of the chosen folder, works on what they register, and answers the
// process exit code (ExitCode).
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zar::zarsim {

// One exit code per kind of failure, each with a message on standard error;
// --help lists them.
enum ExitCode : int {
    kExitDone = 0,
    kExitFailed = 1,     // the element, its model or the analysis failed
    kExitUsage = 2,      // the command line cannot be read: command, option, value or sweep
    kExitNotFinite = 3,  // done, but some values printed or written are not finite
    kExitOutput = 4,     // an output file or standard output could not be written
};

struct CommandLine {
    std::vector<std::string> arguments;  // after the command name, options removed
    // Loads the plug-in modules, saying what it leaves out, and answers how
    // many it loaded; nothing when the folder cannot be read (said). Called
    // once the command has read its options, so that a line that cannot be
    // read is refused before any module is tried.
    std::function<std::optional<std::size_t>()> loadPlugins;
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

// Writes "zarsim: " and message as one line on standard error, with the
// control characters of any path or name it quotes escaped (\xHH).
void Say(const std::string& message);
// Usage error: prints the problem and the help text, returns kExitUsage.
int Usage(const std::string& problem);
// A parameter setting that cannot be taken (no NAME=VALUE, a name unknown
// or given twice, a value that does not read): prints the problem alone,
// returns kExitUsage.
int SettingProblem(const std::string& problem);

}  // namespace zar::zarsim
