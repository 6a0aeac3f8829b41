// A module whose static initialiser starts a thread that faults a little
// later (ZAR_FAULT_DELAY_MS), while the process goes on with other work.
// Built with ZAR_FAULT_ONCE, it faults on its first run only, as a module
// may that builds a cache on first use: that run leaves a mark in the folder
// ZAR_FAULT_MARK_FOLDER names (without one, it never faults).
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

bool FaultsThisRun() {
#ifdef ZAR_FAULT_ONCE
    const char* folder = std::getenv("ZAR_FAULT_MARK_FOLDER");
    if (!folder) return false;
    const int mark = ::open((std::string(folder) + "/faulted").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (mark < 0) return false;  // made by an earlier run
    ::close(mark);
#endif
    return true;
}

struct FaultLater {
    FaultLater() {
        if (!FaultsThisRun()) return;
        std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ZAR_FAULT_DELAY_MS));
            std::raise(SIGSEGV);
        }).detach();
    }
} g_fault;

}  // namespace
