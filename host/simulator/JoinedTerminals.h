#pragma once
// Terminals that zero-impedance paths join (0 V current sensors, inductors
// at DC, 0 H inductors, ideal shorts and voltage sources, controlled ones
// included, and near shorts): driven all by voltage sources they close a
// loop in which no equation fixes the current, and the circuit matrix is
// singular.
//
// The search takes the circuit with every terminal open, a modified-nodal
// matrix over the node voltages (terminal t's at index t - 1) and the
// branch currents. From the last terminal in order to the first, t gives
// up its source when the impedance it sees, with the sources still held
// driving the others, is 0 (below 1e-9 ohm counts as 0): its source would
// close a loop. The others are held through 1e-12 ohm each, so that a
// loop among them leaves the system solvable; t is then joined to the
// terminals whose voltage it follows (none: to ground). Going from the last, a source that depends on others is given up
// before they are, and a terminal that only joins others while some are
// open (a gyrator's port, short while its other port is open) keeps its
// source.
#include <Eigen/Dense>
#include <vector>

namespace zar::host {

struct JoinedTerminals {
    // Per terminal (from 0): whether a voltage source there is kept.
    std::vector<bool> kept;
    // Per terminal: the kept terminals (from 1) that it is joined to; empty
    // for a kept terminal. A terminal that is not kept and joined to none
    // is joined to ground.
    std::vector<std::vector<int>> joinedTo;
};

// order: the terminals (from 1) in the order in which they claim a source.
// A terminal whose test system cannot be solved keeps its source (the
// solve then names what nothing fixes).
JoinedTerminals FindJoinedTerminals(const Eigen::MatrixXd& open, const std::vector<int>& order);

}  // namespace zar::host
