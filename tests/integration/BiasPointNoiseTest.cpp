// The noise of the GaN core at a bias, as zarsim sp reports it, against a
// nodal computation of our own from what zarsim eval prints of the core at
// the same branch voltages: its partials and its eight noise sources placed
// on the node pairs of its branches, the element's noiseless 1 S on the two
// noise nodes, the other terminals held at AC ground, the ports shorted.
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

// The Y and C entries that sp prints, per frequency.
std::vector<PortMatrices> SpMatrices(const std::string& sp) {
    std::vector<PortMatrices> result;
    const std::regex entry(R"(^  ([YC])([12])([12]) = +(\S+) (\S+)j.*$)");
    std::istringstream lines(sp);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("f = ", 0) == 0) result.push_back({Eigen::MatrixXcd::Zero(2, 2), Eigen::MatrixXcd::Zero(2, 2)});
        std::smatch m;
        if (result.empty() || !std::regex_match(line, m, entry)) continue;
        (m[1] == "Y" ? result.back().y : result.back().c)(std::stoi(m[2]) - 1, std::stoi(m[3]) - 1) =
            Complex(std::stod(m[4]), std::stod(m[5]));
    }
    return result;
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
        const auto printed = SpMatrices(sp.output);
        ASSERT_EQ(printed.size(), reference.size()) << sp.output;
        for (std::size_t k = 0; k < reference.size(); ++k)
            for (const auto& [name, got, want] : {std::tuple{"Y", printed[k].y, reference[k].y},
                                                  std::tuple{"C", printed[k].c, reference[k].c}})
                for (int i = 0; i < 2; ++i)
                    for (int j = 0; j < 2; ++j)
                        EXPECT_LE(std::abs(got(i, j) - want(i, j)), 1e-6 * std::abs(want(i, j)) + 1e-12 * want.norm())
                            << name << i + 1 << j + 1 << " at " << frequencies[k] << " Hz: " << got(i, j) << " vs "
                            << want(i, j);
    }
}

}  // namespace
