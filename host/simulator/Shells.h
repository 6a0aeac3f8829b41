#pragma once
// Shells: elements whose models another engine computes. An analysis
// refuses an element that is or holds one unless the user leaves the shells
// open; then each is an open circuit (no admittance, current or noise),
// named in a warning and in every output file.
#include <string>
#include <vector>

#include "simulator/PlacedInstance.h"

namespace zar::host {

// The shells of a placed element: the paths of an aggregate's shell leaves,
// or the element's own name when it is a shell itself.
std::vector<std::string> FindShells(PlacedInstance& instance);

// Throws AnalysisError naming every shell unless shellsOpen; nothing for none.
void RequireShellsOpen(const std::vector<std::string>& shells, bool shellsOpen);

// "A, B".
std::string JoinShells(const std::vector<std::string>& shells);

}  // namespace zar::host
