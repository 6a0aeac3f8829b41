/*
 * Parses the text that zarsim sp prints into one SpPoint per frequency line. Each "f = ... Hz"
 * line opens a point whose S, Y and C are zeroed ports×ports matrices. The entry lines and the
 * noise-parameter line that follow fill only the latest point, and lines that match neither form
 * are skipped.
 */
#pragma once
// What zarsim sp prints per frequency, read back: S, Y and the noise
// currents' correlation C (entries absent from the output stay 0), and the
// noise-parameter line of a two-port.
#include <complex>
#include <cstdio>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <Eigen/Dense>

namespace zar::test {

struct SpNoiseLine {
    double nfminDb = 0.0;
    double rn = 0.0;  // ohm
    double gammaMagnitude = 0.0;
    double gammaDegrees = 0.0;
};

struct SpPoint {
    double frequency = 0.0;
    Eigen::MatrixXcd s, y, c;
    std::optional<SpNoiseLine> noise;
};

inline std::vector<SpPoint> ReadSpOutput(const std::string& text, int ports) {
    std::vector<SpPoint> points;
    // Two leading spaces, the matrix letter, a one-digit row and column, then the real and
    // imaginary parts. For example, "  S21 = 0.5 -0.25j" sets s(1,0) to (0.5, -0.25).
    const std::regex entry(R"(^  ([SYC])(\d)(\d) = +(\S+) (\S+)j.*$)");
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        double f = 0.0;
        if (std::sscanf(line.c_str(), "f = %lf Hz", &f) == 1) {
            const Eigen::MatrixXcd zero = Eigen::MatrixXcd::Zero(ports, ports);
            points.push_back({f, zero, zero, zero, std::nullopt});
            continue;
        }
        // Lines before the first frequency line have no point to fill, so they are dropped.
        if (points.empty()) continue;
        SpNoiseLine n;
        if (std::sscanf(line.c_str(), "  NFmin = %lf dB  Rn = %lf ohm  Gamma_opt = %lf at %lf deg", &n.nfminDb, &n.rn,
                        &n.gammaMagnitude, &n.gammaDegrees) == 4) {
            points.back().noise = n;
            continue;
        }
        std::smatch m;
        if (!std::regex_match(line, m, entry)) continue;
        const int i = std::stoi(m[2]) - 1, j = std::stoi(m[3]) - 1;
        // Entries whose row or column lies beyond the port count are skipped, so a larger matrix
        // in the output cannot write outside the zeroed one.
        if (i >= ports || j >= ports) continue;
        // Any letter other than S or Y can only be C here, because the pattern allows just these
        // three.
        Eigen::MatrixXcd& target = m[1] == "S" ? points.back().s : m[1] == "Y" ? points.back().y : points.back().c;
        target(i, j) = {std::stod(m[4]), std::stod(m[5])};
    }
    return points;
}

}  // namespace zar::test
