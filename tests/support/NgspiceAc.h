#pragma once
// An independent reference for linear networks: the ngspice program's AC
// analysis. Ports are the nodes 1..numbPorts against ground (node 0); the
// netlist's own nodes may be any other names or numbers.
#include <complex>
#include <string>
#include <vector>

#include <Eigen/Dense>

namespace zar::test {

using ComplexMatrix = Eigen::Matrix<std::complex<double>, Eigen::Dynamic, Eigen::Dynamic>;

struct NgspiceSweep {
    std::vector<double> frequencies;
    std::vector<ComplexMatrix> impedance;  // one numbPorts x numbPorts Z per frequency
};

// Drives each port in turn with a 1 A AC current and reads every port
// voltage; frequencies are a linear sweep of points from start to stop.
// Throws std::runtime_error when ngspice is missing or fails.
NgspiceSweep NgspiceImpedance(const std::string& elements, int numbPorts, double start, double stop, int points);

bool NgspiceAvailable();

}  // namespace zar::test
