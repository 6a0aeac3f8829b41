#pragma once
// A result file that a command writes: written whole through a checked
// output file (simulator/OutputFile.h), or reported on standard error and
// removed again. A command that could not write one answers kExitOutput.
#include <functional>
#include <ostream>
#include <string>

namespace zar::zarsim {

// false (reported) when path could not be written; exceptions other than a
// failed write pass through, the partial file removed.
bool WriteResultFile(const std::string& path, const std::function<void(std::ostream&)>& write);

}  // namespace zar::zarsim
