#pragma once
// Terminals that zero-impedance paths join (0 V current sensors, inductors
// at DC, 0 H inductors, ideal shorts and voltage sources): driven all by
// voltage sources they close a loop in which no equation fixes the
// current, and the circuit matrix is singular.
//
// A modified-nodal matrix a over the node voltages (terminals 1..n first)
// and the branch currents: a loop of such paths is a set of branch currents
// and terminal-source currents, not all 0, that satisfies every row of a
// with every node voltage 0. Terminal t's source (its current drawn out of
// the node) is joined to what its column depends on in the span of a's
// branch-current columns and the sources kept before it.
#include <Eigen/Dense>
#include <vector>

namespace zar::host {

struct JoinedTerminals {
    // Per terminal (from 0): whether a voltage source there is kept
    // (independent of the branch currents and of the sources kept before).
    std::vector<bool> kept;
    // Per terminal: the kept terminals (from 1) that its source depends on;
    // empty for a kept terminal. A terminal that is not kept and depends on
    // none is joined to ground.
    std::vector<std::vector<int>> joinedTo;
};

// order: the terminals (from 1) in the order in which they claim a source.
// nodes: the count of node-voltage unknowns (the others are branch currents).
JoinedTerminals FindJoinedTerminals(const Eigen::MatrixXd& a, int nodes, const std::vector<int>& order);

}  // namespace zar::host
