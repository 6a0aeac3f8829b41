// A module whose static destructor faults when it is unloaded.
#include <csignal>

namespace {

struct FaultWhileUnloading {
    ~FaultWhileUnloading() { std::raise(SIGSEGV); }
} g_fault;

}  // namespace
