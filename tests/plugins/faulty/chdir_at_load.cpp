// A module whose static initialiser changes the working folder of the
// process that loads it.
#include <unistd.h>

namespace {

struct ChangeFolderWhileLoading {
    ChangeFolderWhileLoading() { [[maybe_unused]] const int changed = ::chdir("/"); }
} g_change;

}  // namespace
