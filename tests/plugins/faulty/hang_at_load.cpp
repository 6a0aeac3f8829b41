// A module whose static initialiser never returns.
#include <unistd.h>

namespace {

struct WaitWhileLoading {
    WaitWhileLoading() {
        for (;;) ::pause();
    }
} g_wait;

}  // namespace
