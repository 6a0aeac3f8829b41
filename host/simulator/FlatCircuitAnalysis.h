#pragma once
// Small-signal analysis of an aggregate through its flattened components
// (AssembledAggregate: a nonlinear aggregate, or a linear one made only of
// built-in elements), as the simulator assembles the circuit itself: a modified
// nodal system over the aggregate's nodes and the internal branch currents
// of the elements that need them, reduced to the terminals.
//
// - Elements with a circuit stamp (the built-in elements) enter through it,
//   so ideal shorts, sensors and sources are held exactly; so do those of a
//   linear aggregate made only of them (InlineStampedAggregates).
// - Other linear components enter through their admittance matrices.
// - Nonlinear components are linearised at zero bias: every branch voltage
//   0. Aggregate branch k lies on the node pair of the first nonlinear
//   component that has a node pair for a branch with control branch +-k
//   (pair i of a component is its nodes 2i-1 and 2i); a branch's voltage
//   is that of its control branch's pair and its current flows through that
//   pair, a negative control branch turning the orientation. A one-current
//   model's current flows through the pair of its first branch. The first
//   derivatives of the currents (conductances) and charges (capacitances)
//   at zero bias form the admittance.
// - Zero bias is only taken when it is the operating point: every
//   nonlinear current must vanish there and every DC source be 0; otherwise
//   the analysis refuses (it solves no operating point).
// - Shells (left open by the caller) and components with multiplier 0 (open
//   circuits) are not part of the circuit.
// - Nodes that nothing joins to a terminal (a sensor's open reference
//   terminal, a node that only an open shell or only cancelling elements
//   reach) are tied to ground by gmin: they leave the terminals' view as it
//   is. Unknowns that nothing touches after that are left out.
// - S comes from the system with every terminal terminated in z0
//   (NetworkParameters.h), not from Y, so that it stays accurate where Y
//   is huge or tiny. Terminals joined by ideal shorts (0 V sensors, 0 H
//   inductors) have no Y: then the noise is the waves that leave that
//   system (NoiseWaves), and Y and the noise currents stay empty. A system
//   without solution names what nothing fixes in it.
//
// Noise: the thermal noise of the passive components at the simulator's
// temperature (of the built-in elements as sources of their stamp's rows,
// see IKCircuitStamp), reduced with the admittance. When a nonlinear component has
// noise sources of its own, the noise is not computed (the result's noise
// matrix stays empty).
#include <vector>

#include "simulator/AggregateWalk.h"
#include "simulator/LinearAnalysis.h"

namespace zar::host {

// flat: as AssembledAggregate gives it. Throws AnalysisError. ties gives
// gmin and receives the tied nodes.
std::vector<LinearPoint> RunFlatLinearAnalysis(PlacedInstance& instance, const FlatAggregate& flat, int terminals,
                                               double z0, GminTies& ties);

}  // namespace zar::host
