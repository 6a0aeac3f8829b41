// The noise of the GaN core at a bias, as zarsim sp reports it, against a
// nodal computation of our own from what zarsim eval prints of the core at
// the same branch voltages: its partials and its eight noise sources placed
// on the node pairs of its branches, the element's noiseless 1 S on the two
// noise nodes, the other terminals held at AC ground, the ports shorted;
// and the noise parameters it prints against those of that Y and C.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <map>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <Eigen/Dense>

#include "support/BiasedCircuit.h"
#include "support/ElementLibrary.h"
#include "support/SpOutput.h"
#include "support/ZarsimRun.h"

namespace {

using Complex = std::complex<double>;
using zar::host::DriveKind;

// The core's branches and their node pairs in the element (drain 1, gate 2,
// source 3, bulk 4, thermal 5, noise nodes 6 and 7; 0 is ground).
struct Branch {
    const char* name;
    int plus, minus;
};
constexpr Branch kBranches[] = {{"BG", 4, 2},  {"NOI2Ground", 6, 0}, {"NOIGround", 7, 0},
                                {"TINTGND", 5, 0}, {"GS", 2, 3},     {"DS", 1, 3},
                                {"SB", 3, 4},  {"DB", 1, 4},         {"GD", 2, 1}};
constexpr int kNodes = 7;

int BranchIndex(const std::string& name) {
    for (int b = 0; b < 9; ++b)
        if (name == kBranches[b].name) return b;
    ADD_FAILURE() << "unknown branch " << name;
    return 0;
}

// value from the voltage of branch j to the current of branch o, on the nodes.
void AddTransfer(Eigen::MatrixXcd& m, int o, int j, Complex value) {
    for (const auto& [row, rs] : {std::pair{kBranches[o].plus, 1.0}, std::pair{kBranches[o].minus, -1.0}})
        for (const auto& [col, cs] : {std::pair{kBranches[j].plus, 1.0}, std::pair{kBranches[j].minus, -1.0}})
            if (row > 0 && col > 0) m(row - 1, col - 1) += rs * cs * value;
}

std::string Text(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

struct PortMatrices {
    Eigen::MatrixXcd y, c;
};

// Y and C of the two ports (gate, drain) at each frequency from eval's output.
std::vector<PortMatrices> NodalReference(const std::string& eval, const std::vector<double>& frequencies) {
    Eigen::MatrixXd dI = Eigen::MatrixXd::Zero(9, 9), dQ = Eigen::MatrixXd::Zero(9, 9);
    std::vector<Eigen::MatrixXcd> noise(frequencies.size(), Eigen::MatrixXcd::Zero(9, 9));
    const std::regex partial(R"(^  d([IQ])\((\w+)\)/dV\((\w+)\) = (\S+)$)");
    const std::regex density(R"(^  f = (\S+) Hz: N\((\w+),(\w+)\) = (-?[0-9.]+(?:e[+-][0-9]+)?)([+-][0-9.]+(?:e[+-][0-9]+)?)j$)");
    std::istringstream lines(eval);
    int densities = 0;
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_match(line, m, partial)) {
            if (m[4] == "absent") continue;
            (m[1] == "I" ? dI : dQ)(BranchIndex(m[2]), BranchIndex(m[3])) = std::stod(m[4]);
        } else if (std::regex_match(line, m, density)) {
            const double f = std::stod(m[1]);
            for (std::size_t k = 0; k < frequencies.size(); ++k)
                if (std::fabs(f - frequencies[k]) <= 1e-9 * frequencies[k])
                    noise[k](BranchIndex(m[2]), BranchIndex(m[3])) += Complex(std::stod(m[4]), std::stod(m[5]));
            ++densities;
        }
    }
    EXPECT_EQ(densities, 8 * 81 * int(frequencies.size())) << "eight sources, 9 x 9 entries per frequency";

    std::vector<PortMatrices> result;
    for (std::size_t k = 0; k < frequencies.size(); ++k) {
        const double omega = 2 * std::numbers::pi * frequencies[k];
        Eigen::MatrixXcd y = Eigen::MatrixXcd::Zero(kNodes, kNodes), c = Eigen::MatrixXcd::Zero(kNodes, kNodes);
        for (int o = 0; o < 9; ++o)
            for (int j = 0; j < 9; ++j) {
                AddTransfer(y, o, j, Complex(dI(o, j), omega * dQ(o, j)));
                AddTransfer(c, o, j, noise[k](o, j));
            }
        y(5, 5) += 1.0;  // the noiseless 1 S on each noise node
        y(6, 6) += 1.0;
        // Ports gate and drain (in that order), noise nodes inside; source,
        // bulk and thermal node at AC ground.
        const int ports[] = {1, 0}, inner[] = {5, 6};
        Eigen::MatrixXcd ypp(2, 2), ypi(2, 2), yip(2, 2), yii(2, 2), all(4, 4);
        const int order[] = {1, 0, 5, 6};
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j) {
                ypp(i, j) = y(ports[i], ports[j]);
                ypi(i, j) = y(ports[i], inner[j]);
                yip(i, j) = y(inner[i], ports[j]);
                yii(i, j) = y(inner[i], inner[j]);
            }
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) all(i, j) = c(order[i], order[j]);
        const Eigen::MatrixXcd gain = ypi * yii.inverse();
        Eigen::MatrixXcd transfer(2, 4);
        transfer << Eigen::MatrixXcd::Identity(2, 2), -gain;
        result.push_back({ypp - gain * yip, transfer * all * transfer.adjoint()});
    }
    return result;
}

// The noise parameters from Y and the correlation C = <n n^H> of the
// short-circuit noise currents (4kT0), written out from the circuit: a
// source Ys (noise current of density Gs) at port 1 and port 2 shorted
// give the short the current y21 (is - n1) / (Ys + y11) + n2, so
//   F(Ys) = 1 + <|n2 (Ys + y11) - y21 n1|^2> / (|y21|^2 Gs)
//         = 1 + [Rn |Ys|^2 + 2 Re(K Ys) + c] / Gs,
//   Rn = C22 / |y21|^2,  K = (conj(y11) C22 - conj(y21) C21) / |y21|^2,
//   c = (|y11|^2 C22 + |y21|^2 C11 - 2 Re(y11 conj(y21) C21)) / |y21|^2;
// least at Bs = Im K / Rn, Gs = sqrt(c / Rn - Bs^2): Fmin = 1 + 2 (Re K + Rn Gs).
zar::test::SpNoiseLine NoiseParameters(const PortMatrices& m, double z0) {
    const Complex y11 = m.y(0, 0), y21 = m.y(1, 0), c21 = m.c(1, 0);
    const double c11 = m.c(0, 0).real(), c22 = m.c(1, 1).real(), a = std::norm(y21);
    const double rn = c22 / a;
    const Complex k = (std::conj(y11) * c22 - std::conj(y21) * c21) / a;
    const double c = (std::norm(y11) * c22 + a * c11 - 2 * (y11 * std::conj(y21) * c21).real()) / a;
    const double b = k.imag() / rn, g = std::sqrt(c / rn - b * b);
    const Complex gamma = (1.0 - z0 * Complex(g, b)) / (1.0 + z0 * Complex(g, b));
    return {10 * std::log10(1 + 2 * (k.real() + rn * g)), rn, std::abs(gamma), std::arg(gamma) * 180 / std::numbers::pi};
}

class BiasPointNoiseTest : public zar::test::ElementLibraryTest {};

TEST_F(BiasPointNoiseTest, SpNoiseOfTheGaNCoreIsItsNodalNoise) {
    const std::vector<double> frequencies = {1e6, 1e9};
    const std::string bin = std::string(ZAR_BIN_DIR);
    for (const auto& [drain, gate] : {std::pair{10.0, 1.0}, std::pair{28.0, -0.5}, std::pair{5.0, 2.0}}) {
        SCOPED_TRACE("drain " + Text(drain) + " V, gate " + Text(gate) + " V");
        // The core's branch voltages at the operating point that sp solves.
        zar::test::BiasedCircuit b("VA:VADaziz", {},
                                   {{DriveKind::Voltage, drain}, {DriveKind::Voltage, gate}, {}, {}, {}});
        const auto voltages = b.dc.LeafVoltages(b.dc.Solve());
        std::string v;
        for (const auto& leaf : voltages)
            for (double x : leaf) v += (v.empty() ? "" : ",") + Text(x);
        const auto eval = zar::test::RunZarsim("eval VA:VADaziz --v " + v + " --order 1 --noise 1meg,1G --plugins " + bin);
        ASSERT_EQ(eval.status, 0) << eval.errors;
        const auto sp = zar::test::RunZarsim("sp VA:VADaziz --bias 1=" + Text(drain) + ",2=" + Text(gate) +
                                             " --ports 2,1 --freq 1meg:1G:2 --noise --plugins " + bin);
        ASSERT_EQ(sp.status, 0) << sp.errors;
        const auto reference = NodalReference(eval.output, {1e6, 1e9});
        const auto printed = zar::test::ReadSpOutput(sp.output, 2);
        ASSERT_EQ(printed.size(), reference.size()) << sp.output;
        for (std::size_t k = 0; k < reference.size(); ++k) {
            for (const auto& [name, got, want] : {std::tuple{"Y", printed[k].y, reference[k].y},
                                                  std::tuple{"C", printed[k].c, reference[k].c}})
                for (int i = 0; i < 2; ++i)
                    for (int j = 0; j < 2; ++j)
                        EXPECT_LE(std::abs(got(i, j) - want(i, j)), 1e-6 * std::abs(want(i, j)) + 1e-12 * want.norm())
                            << name << i + 1 << j + 1 << " at " << frequencies[k] << " Hz: " << got(i, j) << " vs "
                            << want(i, j);
            // The noise parameters it prints, against those of the nodal Y and C.
            ASSERT_TRUE(printed[k].noise.has_value()) << sp.output;
            const zar::test::SpNoiseLine got = *printed[k].noise, want = NoiseParameters(reference[k], 50.0);
            const std::string at = " at " + Text(frequencies[k]) + " Hz";
            EXPECT_NEAR(got.nfminDb, want.nfminDb, 2e-6) << at;
            EXPECT_NEAR(got.rn, want.rn, 1e-5 * want.rn) << at;
            EXPECT_NEAR(got.gammaMagnitude, want.gammaMagnitude, 2e-6) << at;
            EXPECT_NEAR(got.gammaDegrees, want.gammaDegrees, 1e-3) << at;
        }
    }
}

}  // namespace
