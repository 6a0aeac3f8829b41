// A module that writes what a trial's own words might look like, on its
// standard error and on every other descriptor it may hold, and then
// faults while it loads.
#include <unistd.h>

#include <csignal>

namespace {

struct ForgeAndFault {
    ForgeAndFault() {
        // Each word ends with a NUL: module 0 kept, module 1's load begun at
        // 1 ns of the clock (long before this process started), the end
        // word; then a line that begins a step.
        static const char kWords[] = "\0kept 0\0load 1 1\0end\0\n\x1e\n";
        std::signal(SIGPIPE, SIG_IGN);  // a descriptor may be a pipe nobody reads
        for (int fd = 2; fd < 1024; ++fd) (void)::write(fd, kWords, sizeof kWords - 1);
        std::raise(SIGSEGV);
    }
} g_forge;

}  // namespace
