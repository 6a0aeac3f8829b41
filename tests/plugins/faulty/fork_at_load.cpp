// A module whose static initialiser starts a process that keeps the
// descriptors it inherited, as a helper daemon does: it lingers until
// nobody reads its standard error any more, 30 s at most.
#include <poll.h>
#include <unistd.h>

namespace {

struct LingerWhileLoading {
    LingerWhileLoading() {
        if (::fork() != 0) return;
        pollfd standardError = {STDERR_FILENO, 0, 0};  // reports only that its reader has gone
        ::poll(&standardError, 1, 30000);
        ::_exit(0);
    }
} g_linger;

}  // namespace
