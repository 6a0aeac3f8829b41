#pragma once
// Nodes of a small-signal circuit that nothing joins to a terminal or to
// ground (only cancelling pairs reach them, only an open shell, or nothing
// at all): they cannot change what the terminals see, but they leave the
// circuit matrix singular. The analyses tie them to ground by gmin and name them.
#include <Eigen/Dense>
#include <string>
#include <vector>

namespace zar::host {

// The default conductance of such ties, in dc and sp as in ac (siemens).
inline constexpr double kDefaultGmin = 1e-12;

// Unknowns 0 .. terminals - 1 of a are the terminals' voltages, the others
// up to nodes those of the other nodes, the rest branch currents. An unknown
// is joined to ground when the entries of its row over the node voltages do
// not sum to zero (an admittance to ground, a source equation that refers
// to ground). The nodes in tied (those the operating point tied) get gmin
// added to their diagonal and count as joined to ground, whatever else
// reaches them: a thermal island that a device's heat reaches, with nothing
// to carry it away, stays singular at every frequency. Then the nodes that
// no chain of non-zero entries of a, in either direction, joins to a
// terminal or to ground get gmin too; those are returned in order.
// Given noise (the correlation of the sources on a's rows, normalised to
// 4kT0), each tie adds its thermal noise there, gmin kelvin / T0 (T0 =
// 290 K), as any conductance of the circuit at that temperature does.
std::vector<Eigen::Index> TieUnreachedNodes(Eigen::MatrixXcd& a, Eigen::Index terminals, Eigen::Index nodes,
                                            double gmin, const std::vector<Eigen::Index>& tied = {},
                                            Eigen::MatrixXcd* noise = nullptr, double kelvin = 0.0);

// Adds a tied node's name to the list of a sweep unless it is there.
void NoteTiedNode(std::vector<std::string>& names, std::string name);

}  // namespace zar::host
