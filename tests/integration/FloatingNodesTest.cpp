// Nodes of a small-signal circuit matrix that nothing joins to a terminal or
// to ground: found through chains of non-zero entries, tied by gmin, and
// without effect on what the terminals see.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <complex>
#include <vector>

#include "simulator/FloatingNodes.h"

namespace {

using zar::host::TieUnreachedNodes;
using Complex = std::complex<double>;

// Adds admittance y between nodes a and b (1-based; 0 is ground).
void Admittance(Eigen::MatrixXcd& m, int a, int b, Complex y) {
    if (a > 0) m(a - 1, a - 1) += y;
    if (b > 0) m(b - 1, b - 1) += y;
    if (a > 0 && b > 0) {
        m(a - 1, b - 1) -= y;
        m(b - 1, a - 1) -= y;
    }
}

// Terminal 1; node 2 on it through 1 S; node 3 only through a cancelling
// pair from node 2; nodes 4 and 5 an island joined by 1 S; node 6 on ground
// only; node 7 touched by nothing; node 8 joined to terminal 1 through the
// branch current (unknown 9) of an ideal short.
Eigen::MatrixXcd Circuit() {
    Eigen::MatrixXcd m = Eigen::MatrixXcd::Zero(9, 9);
    Admittance(m, 1, 0, 0.02);
    Admittance(m, 1, 2, 1.0);
    Admittance(m, 2, 3, Complex(0, 1e-3));
    Admittance(m, 2, 3, Complex(0, -1e-3));
    Admittance(m, 4, 5, 1.0);
    Admittance(m, 6, 0, 0.5);
    m(0, 8) = 1.0;
    m(7, 8) = -1.0;
    m(8, 0) = 1.0;
    m(8, 7) = -1.0;
    return m;
}

TEST(FloatingNodesTest, TiesWhatNothingJoinsToATerminalOrToGround) {
    Eigen::MatrixXcd m = Circuit();
    const Eigen::MatrixXcd before = m;
    EXPECT_EQ(TieUnreachedNodes(m, 1, 8, 1e-12), (std::vector<Eigen::Index>{2, 3, 4, 6}));
    for (const Eigen::Index k : {2, 3, 4, 6}) {
        EXPECT_EQ(m(k, k), before(k, k) + 1e-12) << k;
        m(k, k) = before(k, k);
    }
    EXPECT_EQ(m, before) << "only the tied diagonals change";
}

// The island of nodes 4 and 5 as a device's thermal nodes: terminal 1's
// current depends on node 4's voltage, so a chain reaches the island, yet
// nothing carries its own current anywhere and the matrix stays singular.
// Tied as the operating point tied them, they get gmin and are not
// returned; the nodes nothing reaches are tied as before.
TEST(FloatingNodesTest, TiesTheNodesGivenWhateverReachesThem) {
    Eigen::MatrixXcd m = Circuit();
    m(0, 3) = 0.01;
    Eigen::MatrixXcd untied = m;
    EXPECT_EQ(TieUnreachedNodes(untied, 1, 8, 1e-12), (std::vector<Eigen::Index>{2, 6}));
    EXPECT_EQ(untied.fullPivLu().rank(), 8);
    const Eigen::MatrixXcd before = m;
    EXPECT_EQ(TieUnreachedNodes(m, 1, 8, 1e-12, {3, 4}), (std::vector<Eigen::Index>{2, 6}));
    for (const Eigen::Index k : {2, 3, 4, 6}) EXPECT_EQ(m(k, k), before(k, k) + 1e-12) << k;
    EXPECT_EQ(m.fullPivLu().rank(), 9);
}

// A tie is a conductance at the circuit's temperature: its thermal noise,
// 4kTg, is g T / T0 in units of 4kT0 on its node, and nothing else.
TEST(FloatingNodesTest, EveryTieCarriesItsThermalNoise) {
    Eigen::MatrixXcd m = Circuit();
    m(0, 3) = 0.01;
    Eigen::MatrixXcd noise = Eigen::MatrixXcd::Zero(9, 9);
    noise(0, 0) = 0.02;
    Eigen::MatrixXcd expected = noise;
    TieUnreachedNodes(m, 1, 8, 1e-12, {3, 4}, &noise, 300.15);
    for (const Eigen::Index k : {2, 3, 4, 6}) expected(k, k) += 1e-12 * 300.15 / 290.0;
    EXPECT_EQ(noise, expected);
}

TEST(FloatingNodesTest, TheTerminalsSeeTheSameWhateverGmin) {
    const auto reduced = [](double gmin) {
        Eigen::MatrixXcd m = Circuit();
        TieUnreachedNodes(m, 1, 8, gmin);
        const Eigen::MatrixXcd inner = m.bottomRightCorner(8, 8);
        return (m.topLeftCorner(1, 1) - m.topRightCorner(1, 8) * inner.partialPivLu().solve(m.bottomLeftCorner(8, 1)))
            .eval();
    };
    const Eigen::MatrixXcd y = reduced(1e-12);
    EXPECT_NEAR(std::abs(y(0, 0) - 0.02), 0.0, 1e-15);
    EXPECT_EQ(y, reduced(1e-9));
}

}  // namespace
