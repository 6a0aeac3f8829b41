// A module whose static initialiser takes 10 ms, as a plug-in does that
// reads its data while it loads; it registers no element.
#include <chrono>
#include <thread>

namespace {

struct SlowWhileLoading {
    SlowWhileLoading() { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }
} g_slow;

}  // namespace
