#pragma once
// The unknowns that a singular circuit matrix leaves free: those that its
// null direction (the right singular vector of its smallest singular value)
// moves most. The analyses name them when a circuit has no solution: the
// branch currents of a loop of ideal sources or shorts, the nodes that
// nothing holds.
#include <functional>
#include <string>

#include <Eigen/Dense>

namespace zar::host {

// "NAME, NAME, ..." of the unknowns that the null direction moves by more
// than a tenth of its largest move, largest first, at most six, each named
// by name(index of the unknown).
std::string UndeterminedUnknowns(const Eigen::MatrixXd& a, const std::function<std::string(int)>& name);
std::string UndeterminedUnknowns(const Eigen::MatrixXcd& a, const std::function<std::string(int)>& name);

}  // namespace zar::host
