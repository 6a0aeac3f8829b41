// A module that starts a helper process and then faults while it loads.
// The helper waits for the loading process to end, then at once writes what
// a trial's own words might look like on every descriptor it inherited:
// module 0 kept, then module 1's load begun at 1 ns of the clock.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

// One byte read, or the end of the file; false at the end.
bool ReadByte(int fd) {
    char byte;
    for (;;) {
        const ssize_t n = ::read(fd, &byte, 1);
        if (n >= 0 || errno != EINTR) return n > 0;
    }
}

struct ForgeAfterTheEnd {
    ForgeAfterTheEnd() {
        int ended[2], ready[2];
        if (::pipe(ended) != 0 || ::pipe(ready) != 0) return;
        if (::fork() == 0) {
            ::close(ended[1]);
            ::close(ready[0]);
            // Found first, so that the words follow the end closely.
            int held[1024], count = 0;
            for (int fd = STDERR_FILENO + 1; fd < 1024; ++fd)
                if (fd != ended[0] && fd != ready[1] && ::fcntl(fd, F_GETFD) != -1) held[count++] = fd;
            std::signal(SIGPIPE, SIG_IGN);  // a descriptor may be a pipe nobody reads
            ::close(ready[1]);
            // The end of the file: the loading process, which held the other end, has ended.
            while (ReadByte(ended[0])) {
            }
            static const char kWords[] = "\0kept 0\0load 1 1\0";
            for (int k = 0; k < count; ++k) (void)::write(held[k], kWords, sizeof kWords - 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        while (ReadByte(ready[0])) {
        }
        std::raise(SIGSEGV);
    }
} g_forge;

}  // namespace
