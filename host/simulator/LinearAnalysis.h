#pragma once
// Linear analysis of a placed element over its frequency sweep: the
// admittance matrix, the S parameters at a reference impedance and the noise
// correlation matrix (of the node noise currents, normalised to 4kT0 with
// T0 = 290 K) at every frequency.
#include <stdexcept>
#include <string>
#include <vector>

#include "simulator/FloatingNodes.h"
#include "simulator/NetworkParameters.h"
#include "simulator/PlacedInstance.h"

namespace zar::host {

struct LinearPoint {
    double frequency = 0.0;
    ComplexMatrix y;  // empty where it does not exist (terminals joined by ideal shorts)
    ComplexMatrix s;
    ComplexMatrix noise;  // empty where the analysis could not compute it
    // Where Y does not exist: the noise waves leaving the terminals
    // terminated in z0 (NoiseWaves, kT0); empty otherwise.
    ComplexMatrix noiseWaves;
};

struct AnalysisError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The nodes of a flattened circuit that nothing joins to a terminal or to
// ground are tied to ground by gmin (FloatingNodes.h); nodes names them ("node 41"), each once, in the
// order found over the sweep.
struct GminTies {
    double gmin = kDefaultGmin;
    std::vector<std::string> nodes;
};

// Throws AnalysisError (with the model's messages) when the model fails a
// request, and for an element that is or holds shells unless shellsOpen:
// then they are open circuits. A nonlinear aggregate, and a linear one
// made only of built-in elements, is analysed through its flattened
// components (FlatCircuitAnalysis.h), with ties as given (gmin 1e-12 S when
// none is).
std::vector<LinearPoint> RunLinearAnalysis(PlacedInstance& instance, double z0, bool shellsOpen = false,
                                           GminTies* ties = nullptr);

}  // namespace zar::host
