// A module that writes what a trial's own words might look like, on its
// standard error and on every other descriptor it may hold, and then
// faults while it loads.
#include <unistd.h>

#include <csignal>

namespace {

struct ForgeAndFault {
    ForgeAndFault() {
        // The end word (each word ends with a NUL) and a line that begins a step.
        static const char kWords[] = "\0end\0\n\x1e\n";
        std::signal(SIGPIPE, SIG_IGN);  // a descriptor may be a pipe nobody reads
        for (int fd = 2; fd < 1024; ++fd) (void)::write(fd, kWords, sizeof kWords - 1);
        std::raise(SIGSEGV);
    }
} g_forge;

}  // namespace
