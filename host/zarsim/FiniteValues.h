#pragma once
// The values a command prints or writes that are not finite (inf, nan):
// counted as they pass, and flagged once on standard error when the command
// ends, with the exit code kExitNotFinite in place of success.
#include <cstddef>

namespace zar::zarsim {

// Counts value when it is not finite; returns it.
double CheckFinite(double value);
// Counts the parts of a complex matrix's entries that are not finite.
template <class Matrix>
void CheckFiniteEntries(const Matrix& m) {
    for (decltype(m.size()) k = 0; k < m.size(); ++k) {
        CheckFinite(m.data()[k].real());
        CheckFinite(m.data()[k].imag());
    }
}
// Counts count values that were found not finite elsewhere.
void NoteNotFinite(std::size_t count);
// After a command: flags the count on standard error, when there is one,
// and answers the exit code to use.
int FlagNotFinite(int exitCode);

}  // namespace zar::zarsim
