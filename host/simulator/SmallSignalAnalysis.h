#pragma once
// Small-signal analysis of a flattened circuit at an operating point: every
// nonlinear leaf enters with Y = G + jwC from the first derivatives of its
// currents and charges at its branch voltages (evaluated at sweep point 0),
// every linear component with its stamp or admittance at each frequency (a
// floating admittance kept floating exactly, AddFloatingAdmittance).
// The terminals named as ports are kept; the others are held at AC ground
// (a DC voltage source) or left open (a current source, an open terminal).
//
// S comes from the modified nodal system with each port terminated in z0,
// not from Y, so ports joined by ideal shorts or sensors have S where Y
// does not exist; Y from the system with the ports held by ideal voltage
// sources, where that system has a solution.
//
// Noise: the linear components' correlation matrices (built-ins: the
// noise of their stamp's rows, see IKCircuitStamp) and the nonlinear
// leaves' large-signal noise sources at each frequency (branch-current
// spectral densities that the models hand normalised to 4kT0, as the
// framework's noise rows divide by 4kT0) placed on their branches, reduced
// to the ports' short-circuit noise currents (normalised to 4kT0,
// T0 = 290 K).
#include <string>
#include <vector>

#include <Eigen/Dense>

#include "simulator/FlatCircuit.h"
#include "simulator/FloatingNodes.h"
#include "simulator/NetworkParameters.h"

namespace zar::host {

struct SmallSignalPoint {
    double frequency = 0.0;
    ComplexMatrix s;
    ComplexMatrix y;      // empty where Y does not exist
    ComplexMatrix noise;  // empty where it was not computed or Y does not exist
    // Where Y does not exist: the noise waves leaving the ports terminated in
    // z0 (NoiseWaves); empty otherwise.
    ComplexMatrix noiseWaves;
};

class SmallSignalAnalysis {
public:
    // leafVoltages[k]: the branch voltages of the circuit's leaf k at the
    // operating point (empty for leaves that are not nonlinear; an empty
    // list is zero bias). ports: the port terminals in order; grounded: the
    // terminals held at AC ground. Throws AnalysisError when a model fails.
    SmallSignalAnalysis(FlatCircuit& circuit, const std::vector<std::vector<double>>& leafVoltages,
                        std::vector<int> ports, std::vector<int> grounded, double z0, bool noise);

    // At sweep point row of the instance's sweep. Throws AnalysisError when
    // the circuit has no S parameters there, or where its equations are not
    // solved within round-off (InaccurateSolve).
    SmallSignalPoint At(int row);

    // The nodes the operating point tied to ground by gmin (dcTied, numbered
    // from 1: DcAnalysis::GminNodes) are tied by the same gmin here, so that
    // the small-signal circuit is the one linearised and sp answers wherever
    // dc does; so are the other nodes that nothing joins to a terminal or to
    // ground (FloatingNodes.h): TiedNodes names those, each once, in the order found.
    void SetGmin(double gmin, const std::vector<int>& dcTied);
    const std::vector<std::string>& TiedNodes() const { return m_tiedNodes; }

private:
    SmallSignalPoint Point(int row);
    Eigen::MatrixXcd CircuitMatrix(int row, double omega, Eigen::MatrixXcd* noise);
    // The circuit's unknowns, then those of its floating linear components
    // (AddFloatingAdmittance).
    std::string UnknownName(Eigen::Index k) const;
    [[noreturn]] void Fail(const CircuitLeaf& leaf, const std::string& what);

    FlatCircuit& m_circuit;
    std::vector<int> m_ports;
    std::vector<int> m_grounded;
    double m_z0;
    bool m_noise;
    double m_gmin = kDefaultGmin;
    std::vector<Eigen::Index> m_dcTied;  // unknowns
    std::vector<std::string> m_tiedNodes;
    std::vector<std::string> m_extraNames;  // of the unknowns CircuitMatrix appends
    std::vector<Linearisation> m_linearised;  // per leaf
    // Per leaf, per sweep point: the sum of its noise sources' [b][j] densities.
    std::vector<std::vector<std::vector<std::vector<std::complex<double>>>>> m_leafNoise;
};

}  // namespace zar::host
