#pragma once
// Plug-in modules tried in a child process before the host maps them: a
// module whose loading or unloading crashes, aborts, ends the process or
// hangs takes the child down, not the host, and is named with what ended it.
//
// The child is a fresh run of the simulator (its executable given kOption),
// started with posix_spawn: between fork and exec only the system's own
// spawn code runs. A bare fork that went on to dlopen would be unsound in a
// host that may already run threads (the loader's and the allocator's locks
// may be held by a thread that does not exist in the child).
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace zar::host {

class PluginProbe {
public:
    // The hidden first argument that makes the simulator serve as the child.
    static constexpr const char* kOption = "--probe-plugin-modules";

    struct Outcome {
        enum Kind {
            kPassed,        // every module loaded and unloaded
            kModuleFailed,  // the child ended or hung while loading or unloading one module
            kNotRun,        // the child could not be started, or ended before it loaded anything
        } kind = kNotRun;
        std::size_t module = 0;  // kModuleFailed: the index of that module
        std::string why;         // kModuleFailed, kNotRun: what happened, for a note
    };

    // executable serves as the child; patience bounds each of its steps (one
    // module's load or unload), after which the child is killed.
    explicit PluginProbe(std::string executable = DefaultExecutable(),
                         std::chrono::milliseconds patience = std::chrono::seconds(10));

    // Loads the modules in one child, in order, then unloads them in reverse
    // order, as the host does. The child's standard output is discarded and
    // its standard error read: only a failed module's last message is kept.
    Outcome Run(const std::vector<std::string>& modules) const;

    // The child's side: the steps, each announced on standard error before it
    // is taken; ends the process.
    [[noreturn]] static void Serve(int count, char* const* modules);

    // zarsim in the folder of the running program.
    static std::string DefaultExecutable();

private:
    std::string m_executable;
    std::chrono::milliseconds m_patience;
};

}  // namespace zar::host
