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
//
// The trial speaks on a channel of its own, a socket at a descriptor of the
// child given it as an argument: the host hands the module list over on it,
// and the child announces its steps and its findings there; a step is heard
// only in the order the child takes them (a module writing there while it
// loads does not move the trial on), only from the child itself (the system
// names the process that wrote each part: what a process that a module
// started writes there, before or after the child's end, is dropped), and a
// load is heard only with a time within the child's life. What the modules
// write on standard error is only quoted, never read as the trial's words,
// and the trial passes only when the child also exits with status 0 after
// its last word. The trial ends when the child does, whoever else holds its
// channel or its standard error (a process that a module started).
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace zar::host {

class PluginProbe {
public:
    // The hidden first argument that makes the simulator serve as the child.
    static constexpr const char* kOption = "--probe-plugin-modules";
    // The channel's descriptor in the child: far above those a process opens
    // as it starts, so that a module does not write there by chance; under a
    // lower limit on open files, the highest the limit allows.
    static constexpr int kChannel = 243;
    // How long the child stays after its last load, so that a thread a
    // module started and that faults soon after shows itself in the trial.
    static constexpr std::chrono::milliseconds kStay{50};

    struct Outcome {
        enum Kind {
            kPassed,        // every module loaded and unloaded
            kModuleFailed,  // the child ended or hung while loading or unloading, or while it stayed
            kNotRun,        // the child could not be started, or ended before it loaded anything
        } kind = kNotRun;
        // kModuleFailed: the module whose load or unload was under way, else
        // the last one loaded.
        std::size_t module = 0;
        // kModuleFailed: per module loaded by then (any of them may have
        // started a thread that faulted), from module 0 on, how long it had
        // been loaded (from the start of its load) when the child was seen
        // to end, or, when it hung, when its last step began.
        std::vector<std::chrono::milliseconds> loadedFor;
        std::string why;  // kModuleFailed, kNotRun: what happened, for a note
        // kModuleFailed: how the child ended ("was killed by signal 11
        // (Segmentation fault)", "did not finish within 10 s"), whatever the
        // module wrote, so that two failures can be told alike.
        std::string ended;
        // kPassed: per module, empty when it registers elements, else the
        // note that says why it is left out.
        std::vector<std::string> leftOut;
    };

    // executable serves as the child; patience bounds each of its steps (one
    // module's load or unload), after which the child is killed.
    explicit PluginProbe(std::string executable = DefaultExecutable(),
                         std::chrono::milliseconds patience = std::chrono::seconds(10));

    // Loads the modules in one child, in order, as the host loads a folder
    // (so that a module registering no element is unloaded at once), stays
    // (kStay, or longer for a retry, but never longer than patience), then
    // unloads the others in reverse order. The child's standard output is discarded and its standard error
    // read: only a failed module's last message is kept.
    Outcome Run(const std::vector<std::string>& modules, std::chrono::milliseconds stay = kStay) const;

    // The child's side, run with the arguments kOption, the channel's
    // descriptor and the stay in milliseconds: takes the list, then the
    // steps, each announced before it is taken; ends the process.
    [[noreturn]] static void Serve(int argc, char** argv);

    // zarsim in the folder of the running program.
    static std::string DefaultExecutable();

private:
    std::string m_executable;
    std::chrono::milliseconds m_patience;
};

}  // namespace zar::host
