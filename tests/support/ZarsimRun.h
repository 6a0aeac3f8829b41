#pragma once
// zarsim run as a user runs it, from the folder of the test program, with
// its standard output, standard error and exit code kept apart.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/loader.h"

namespace zar::test {

struct ZarsimRun {
    int status = -1;  // the exit code; -1 when zarsim did not exit normally
    std::string output;
    std::string errors;
};

// arguments: shell words, quoted as a shell needs them (redirections
// included); the plug-ins come from pluginFolder unless arguments name a
// folder of their own; shellPrefix runs before zarsim in the same shell
// ("ulimit -f 8; ").
inline ZarsimRun RunZarsim(const std::string& arguments, const std::string& pluginFolder = ZAR_TEST_PLUGIN_DIR,
                           const std::string& shellPrefix = "") {
    ZarsimRun run;
    char errorsPath[] = "/tmp/zar_zarsim_stderr_XXXXXX";
    const int errorsFile = ::mkstemp(errorsPath);
    if (errorsFile < 0) return run;
    ::close(errorsFile);
    std::string command = shellPrefix + zar::platform::ExecutableFolder() + "/zarsim " + arguments;
    if (arguments.find("--plugins") == std::string::npos) command += " --plugins " + pluginFolder;
    command += std::string(" 2>") + errorsPath;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
        const int status = ::pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::ifstream errors(errorsPath);
    std::ostringstream text;
    text << errors.rdbuf();
    run.errors = text.str();
    std::remove(errorsPath);
    return run;
}

}  // namespace zar::test
