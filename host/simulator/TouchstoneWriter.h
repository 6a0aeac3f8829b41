#pragma once
// Touchstone (version 1) files of S parameters: an option line
// "# Hz S RI R <z0>", then one block per frequency. A two-port block lists
// S11 S21 S12 S22 on one line, as the format orders it; larger networks list
// the matrix row by row, at most four pairs per line, continuation lines
// indented.
#include <ostream>
#include <string>
#include <vector>

#include "simulator/NetworkParameters.h"

namespace zar::host {

class TouchstoneWriter {
public:
    TouchstoneWriter(std::ostream& out, int numbPorts, double z0, const std::string& comment);
    void Write(double frequency, const ComplexMatrix& s);
    // A line of the noise block of a two-port, after all its S lines: the
    // minimum noise figure in dB, the optimum source reflection coefficient
    // (magnitude and angle in degrees, whatever the S format) and the noise
    // resistance normalised to z0.
    void WriteNoise(double frequency, const NoiseParameters& noise);

    // ".s2p" for two ports.
    static std::string Extension(int numbPorts);

private:
    std::ostream& m_out;
    int m_numbPorts;
    double m_z0;
};

}  // namespace zar::host
