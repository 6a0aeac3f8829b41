// A module whose static initialiser ends the process with a message, as a
// runtime does that finds itself loaded where it cannot work.
#include <cstdio>
#include <cstdlib>

namespace {

struct ExitWhileLoading {
    ExitWhileLoading() {
        std::fputs("exit_at_load: cannot work in this process\n", stderr);
        std::_Exit(3);
    }
} g_exit;

}  // namespace
