// A module whose static initialiser faults, as a damaged plug-in does in
// the process that loads it.
#include <csignal>

namespace {

struct FaultWhileLoading {
    FaultWhileLoading() { std::raise(SIGSEGV); }
} g_fault;

}  // namespace
