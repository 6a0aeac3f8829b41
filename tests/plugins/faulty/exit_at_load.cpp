// A module whose static initialiser ends the process with a message, as a
// runtime does that finds itself loaded where it cannot work; the message
// holds a terminal's control sequence, as a damaged module's text may.
#include <cstdio>
#include <cstdlib>

namespace {

struct ExitWhileLoading {
    ExitWhileLoading() {
        std::fputs("exit_at_load: cannot work in this process\x1b[2J\n", stderr);
        std::_Exit(3);
    }
} g_exit;

}  // namespace
