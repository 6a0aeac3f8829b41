#pragma once
// An independent reference for nonlinear circuits: a deck run by the ngspice
// program in batch mode, tight tolerances, the rows of numbers that its
// control block writes with "wrdata DATA ..." read back (DATA stands for the
// data file).
#include <string>
#include <vector>

namespace zar::test {

// Throws std::runtime_error when ngspice writes no data.
std::vector<std::vector<double>> NgspiceRows(const std::string& netlist, const std::string& control);

}  // namespace zar::test
