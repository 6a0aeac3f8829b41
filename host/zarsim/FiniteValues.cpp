/*
 * One file-wide counter, raised by CheckFinite and NoteNotFinite and read by FlagNotFinite when a
 * command ends.
 */
#include "zarsim/FiniteValues.h"

#include <cmath>
#include <cstdio>

#include "zarsim/Commands.h"

namespace zar::zarsim {
namespace {
std::size_t g_notFinite = 0;
}  // namespace

double CheckFinite(double value) {
    if (!std::isfinite(value)) ++g_notFinite;
    return value;
}

void NoteNotFinite(std::size_t count) { g_notFinite += count; }

int FlagNotFinite(int exitCode) {
    if (g_notFinite == 0) return exitCode;
    std::fprintf(stderr, "zarsim: %zu value(s) of the results are not finite (inf or nan)\n", g_notFinite);
    // Only success is replaced; a failing exit code is kept as it is.
    return exitCode == kExitDone ? kExitNotFinite : exitCode;
}

}  // namespace zar::zarsim
