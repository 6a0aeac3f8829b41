// A module whose static initialiser starts a thread that faults a little
// later (ZAR_FAULT_DELAY_MS), while the process goes on with other work.
#include <chrono>
#include <csignal>
#include <thread>

namespace {

struct FaultLater {
    FaultLater() {
        std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ZAR_FAULT_DELAY_MS));
            std::raise(SIGSEGV);
        }).detach();
    }
} g_fault;

}  // namespace
