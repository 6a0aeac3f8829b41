#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "simulator/NetworkParameters.h"
#include "simulator/TouchstoneWriter.h"

namespace {

using zar::host::ComplexMatrix;

TEST(NetworkParameters, ScatteringOfClosedFormNetworks) {
    // A shunt conductance g across one port: S11 = (1 - z0 g) / (1 + z0 g).
    ComplexMatrix y(1, 1);
    y << 0.01;
    EXPECT_NEAR(zar::host::AdmittanceToScattering(y, 50.0)(0, 0).real(), (1 - 0.5) / (1 + 0.5), 1e-15);

    // A series resistor R between two ports: S11 = R / (R + 2 z0), S21 = 2 z0 / (R + 2 z0).
    const double r = 30.0, z0 = 50.0, g = 1.0 / r;
    ComplexMatrix series(2, 2);
    series << g, -g, -g, g;
    const ComplexMatrix s = zar::host::AdmittanceToScattering(series, z0);
    EXPECT_NEAR(s(0, 0).real(), r / (r + 2 * z0), 1e-14);
    EXPECT_NEAR(s(1, 0).real(), 2 * z0 / (r + 2 * z0), 1e-14);
    EXPECT_NEAR(std::abs(s(0, 1) - s(1, 0)), 0.0, 1e-15);  // reciprocal
    // A lossless network gives a unitary S: a series capacitor.
    ComplexMatrix cap(2, 2);
    const std::complex<double> yc(0.0, 2e-3);
    cap << yc, -yc, -yc, yc;
    const ComplexMatrix sc = zar::host::AdmittanceToScattering(cap, z0);
    EXPECT_NEAR((sc.adjoint() * sc - ComplexMatrix::Identity(2, 2)).norm(), 0.0, 1e-14);
}

// S of a terminated system as the analyses form it.
ComplexMatrix Scattering(const Eigen::MatrixXcd& terminated, const std::vector<Eigen::Index>& ports) {
    const Eigen::Index n = static_cast<Eigen::Index>(ports.size());
    return zar::host::TerminatedScattering(
        zar::host::EquilibratedLu(terminated, zar::host::PortExcitation(terminated.rows(), n)), ports);
}

// S of a resistor R at every scale against z0 at every scale (r = R / z0):
// series between two ports, S11 = r / (r + 2), S21 = 2 / (r + 2); across
// two ports that share its node, S11 = -1 / (1 + 2r), S21 = 2r / (1 + 2r);
// across one port, S11 = (r - 1) / (r + 1). Each from its admittance and
// from its branch equation (V_a - V_b = R I, as the built-in stamps state
// it), terminated in z0. S stays within round-off of the closed form,
// reciprocal and passive, down to entries of 1e-42.
TEST(NetworkParameters, ScatteringOfAResistorAtEveryScaleFollowsTheClosedForm) {
    using zar::host::TerminatedSystem;
    constexpr double kTolerance = 8 * std::numeric_limits<double>::epsilon();
    for (const double resistance : {1e-30, 1e-20, 1e-10, 1e-3, 1.0, 50.0, 1e3, 1e10, 1e20, 1e30})
        for (const double z0 : {1e-12, 1e-6, 1e-3, 1.0, 50.0, 1e3, 1e6, 1e12}) {
            const double r = resistance / z0, g = 1.0 / resistance;
            struct Case {
                const char* circuit;
                ComplexMatrix s;
                ComplexMatrix expected;
            };
            std::vector<Case> cases;
            ComplexMatrix series(2, 2), shunt(2, 2), one(1, 1);
            series << r / (r + 2), 2 / (r + 2), 2 / (r + 2), r / (r + 2);
            shunt << -1 / (1 + 2 * r), 2 * r / (1 + 2 * r), 2 * r / (1 + 2 * r), -1 / (1 + 2 * r);
            one << (r - 1) / (r + 1);
            // Admittances.
            ComplexMatrix ySeries(2, 2), yOne(1, 1);
            ySeries << g, -g, -g, g;
            yOne << g;
            cases.push_back({"series, from Y", zar::host::AdmittanceToScattering(ySeries, z0), series});
            cases.push_back({"shunt, from Y",
                             Scattering(TerminatedSystem(yOne, {0, 0}, {}, z0), {0, 0}),
                             shunt});
            cases.push_back({"one port, from Y", zar::host::AdmittanceToScattering(yOne, z0), one});
            // Branch equations: unknowns the node voltages, then I.
            Eigen::MatrixXcd branchSeries(3, 3), branchShunt(2, 2);
            branchSeries << 0, 0, 1, 0, 0, -1, 1, -1, -resistance;
            branchShunt << 0, 1, 1, -resistance;
            cases.push_back({"series, from its branch",
                             Scattering(TerminatedSystem(branchSeries, {0, 1}, {}, z0), {0, 1}),
                             series});
            cases.push_back({"shunt, from its branch",
                             Scattering(TerminatedSystem(branchShunt, {0, 0}, {}, z0), {0, 0}),
                             shunt});
            cases.push_back({"one port, from its branch",
                             Scattering(TerminatedSystem(branchShunt, {0}, {}, z0), {0}),
                             one});
            for (const Case& c : cases) {
                const std::string where = std::string(c.circuit) + ", R = " + std::to_string(resistance) +
                                          " ohm, z0 = " + std::to_string(z0) + " ohm";
                for (Eigen::Index i = 0; i < c.s.rows(); ++i)
                    for (Eigen::Index j = 0; j < c.s.cols(); ++j)
                        EXPECT_LE(std::abs(c.s(i, j) - c.expected(i, j)), kTolerance)
                            << where << ": S" << i + 1 << j + 1 << " = " << c.s(i, j) << ", not "
                            << c.expected(i, j);
                EXPECT_LE((c.s - c.s.transpose()).cwiseAbs().maxCoeff(), kTolerance) << where;
                const Eigen::JacobiSVD<ComplexMatrix> svd(c.s);
                EXPECT_LE(svd.singularValues()(0), 1.0 + kTolerance) << where;
                EXPECT_EQ(c.s.imag(), Eigen::MatrixXd::Zero(c.s.rows(), c.s.cols())) << where;
            }
        }
}

// A network without a path to ground keeps that at any scale: n resistors
// in parallel (the admittance of one, counted n times) is a near short of
// the two ports, however the reduction that gave Y rounded its row sums.
TEST(NetworkParameters, AFloatingNetworkStaysFloatingWhenItsAdmittanceIsHuge) {
    using Complex = std::complex<double>;
    // Three terminals, a star of 20, 30 and 70 ohm with 1 pF from the star
    // to terminal 3, reduced as a model would reduce it: rows summing to 0
    // only within round-off.
    const double f = 1e9, w = 2 * 3.141592653589793 * f;
    const Complex y1 = 1.0 / 20.0, y2 = 1.0 / 30.0, y3 = 1.0 / 70.0 + Complex(0.0, w * 1e-12);
    const Complex sum = y1 + y2 + y3;
    const Complex branch[3] = {y1, y2, y3};
    ComplexMatrix star(3, 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) star(i, j) = (i == j ? branch[i] : Complex()) - branch[i] * branch[j] / sum;
    const double z0 = 50.0;
    for (const double count : {1.0, 1e6, 1e12, 1e15, 1e18}) {
        const ComplexMatrix s = zar::host::AdmittanceToScattering(count * star, z0);
        // The same network at z0 * count, and the limit of three joined ports.
        const ComplexMatrix scaled = zar::host::AdmittanceToScattering(star, z0 * count);
        EXPECT_LE((s - scaled).cwiseAbs().maxCoeff(), 1e-12) << count;
        const Eigen::JacobiSVD<ComplexMatrix> svd(s);
        EXPECT_LE(svd.singularValues()(0), 1.0 + 1e-12) << count;
        if (count >= 1e12) {
            const ComplexMatrix joined = ComplexMatrix::Constant(3, 3, 2.0 / 3.0) - ComplexMatrix::Identity(3, 3);
            EXPECT_LE((s - joined).cwiseAbs().maxCoeff(), 1e-9) << count;
        }
    }
}

TEST(NetworkParameters, RefusesANetworkWithoutScatteringParameters) {
    ComplexMatrix y(1, 1);
    y << -1.0 / 50.0;  // I + z0 Y = 0
    EXPECT_THROW(zar::host::AdmittanceToScattering(y, 50.0), std::domain_error);
}

// The noise parameters from S and the noise waves agree with those from Y
// and the noise currents, on two-ports that have both.
// A port behind a series resistor into a hub that two small resistors all
// but short to ground; from the hub a ladder of reactances (branches with
// their currents as unknowns, as the built-in stamps state them) and
// capacitors runs to a node that only reactances and gmin hold, at 9e-18 V
// per volt at the port. A scaling fitted to the port's excitation weighs
// that node by its tiny solution, and the transposed system (the noise
// transfer) solved on it was off by 6e-5 of its largest entry. Every solve
// agrees with a fully pivoted LU of its own system.
TEST(NetworkParameters, EverySolveOfAWeaklyReachedLadderMeetsItsOwnSystem) {
    using Complex = std::complex<double>;
    // Nodes 0 (the port), 1, 2, 3 and the hub 4; branch currents follow.
    Eigen::MatrixXcd a = Eigen::MatrixXcd::Zero(5, 5);
    const auto branch = [&a](Eigen::Index from, Eigen::Index to, Complex z) {
        const Eigen::Index k = a.rows();
        a.conservativeResize(k + 1, k + 1);
        a.row(k).setZero();
        a.col(k).setZero();
        if (from >= 0) a(from, k) += 1.0, a(k, from) += 1.0;
        if (to >= 0) a(to, k) -= 1.0, a(k, to) -= 1.0;
        a(k, k) = -z;
    };
    const auto capacitor = [&a](Eigen::Index p, Eigen::Index q, Complex y) {
        a(p, p) += y, a(q, q) += y, a(p, q) -= y, a(q, p) -= y;
    };
    const Complex j(0.0, 1.0);
    branch(4, 0, 0.2234300695233061);
    branch(4, -1, 0.01704314014572463);
    branch(4, -1, 0.005536648644907044);
    branch(2, 4, -0.007775441817634738 * j);
    branch(-1, 2, -0.0015938198550758723 * j);
    branch(-1, 1, -3.455751918948773e-05 * j);
    branch(-1, 3, -0.00034153282608768694 * j);
    capacitor(1, 2, 5.183627878423159e-04 * j);
    capacitor(1, 3, 5.183627878423159e-04 * j);
    a(3, 3) += 1e-12;

    const auto expectSolved = [](const Eigen::MatrixXcd& x, const Eigen::MatrixXcd& m, const Eigen::MatrixXcd& b,
                                 const char* what) {
        const Eigen::MatrixXcd reference = m.fullPivLu().solve(b);
        EXPECT_LT((x - reference).cwiseAbs().maxCoeff(), 1e-13 * reference.cwiseAbs().maxCoeff()) << what;
    };
    for (const double zs : {0.0, 50.0}) {
        SCOPED_TRACE("port held behind " + std::to_string(zs) + " ohm");
        const Eigen::MatrixXcd m = zar::host::TerminatedSystem(a, {0}, {}, zs);
        const Eigen::MatrixXcd port = zar::host::PortExcitation(m.rows(), 1);
        const zar::host::EquilibratedLu lu(m, port);
        ASSERT_FALSE(lu.Singular());
        expectSolved(lu.Solve(port), m, port, "the port's excitation");
        expectSolved(lu.SolveTransposed(port), m.transpose(), port, "the transposed system");
        Eigen::MatrixXcd node = Eigen::MatrixXcd::Zero(m.rows(), 1);
        node(3, 0) = 1.0;
        expectSolved(lu.Solve(node), m, node, "a current into the far node");
    }
}

// Gaussian elimination with partial pivoting grows Wilkinson's matrix by
// 2^(n-1): at n = 200 no scaling or refinement brings the residual near
// round-off, and the solve says so rather than return its x.
TEST(NetworkParameters, ASolveThatStaysFarFromItsSystemIsRefused) {
    const Eigen::Index n = 200;
    Eigen::MatrixXcd m = Eigen::MatrixXcd::Identity(n, n);
    for (Eigen::Index i = 0; i < n; ++i) {
        for (Eigen::Index k = 0; k < i; ++k) m(i, k) = -1.0;
        m(i, n - 1) = 1.0;
    }
    const zar::host::EquilibratedLu lu(m);
    Eigen::MatrixXcd b(n, 1);
    for (Eigen::Index i = 0; i < n; ++i) b(i, 0) = std::cos(double(i));
    try {
        lu.Solve(b);
        FAIL() << "solved";
    } catch (const zar::host::InaccurateSolve& error) {
        EXPECT_NE(std::string(error.what()).find("the circuit's equations are not solved within round-off (relative residual "), std::string::npos)
            << error.what();
    }
}

TEST(NetworkParameters, NoiseParametersFromWavesAgreeWithThoseFromAdmittance) {
    using Complex = std::complex<double>;
    const double z0 = 50.0;
    ComplexMatrix hfet(2, 2), hfetNoise(2, 2), pi(2, 2);
    // A packaged GaN HFET at 28 V, -2 V and 1 GHz (gate, drain), as zarsim sp prints it.
    hfet << Complex(2.280654756e-03, 3.380001482e-02), Complex(-3.808778918e-05, -7.516821940e-04),
        Complex(3.492269439e-01, -3.784526863e-02), Complex(4.882763610e-04, 6.840944717e-03);
    hfetNoise << Complex(1.585851613e-03, 0.0), Complex(-1.564413943e-03, 8.569446694e-03),
        Complex(-1.564413943e-03, -8.569446694e-03), Complex(5.102301173e-01, 0.0);
    // A lossy pi of 200 ohm shunts, a 30 ohm series resistor and 2 pF across the ports.
    const Complex ys(1.0 / 30.0, 0.0), yp(1.0 / 200.0, 2 * 3.141592653589793 * 1e9 * 2e-12);
    pi << ys + yp, -ys, -ys, ys + yp;
    const ComplexMatrix piNoise = 0.5 * (pi + pi.adjoint());  // thermal at T0
    for (const auto& [y, noise] : {std::pair{hfet, hfetNoise}, std::pair{pi, piNoise}}) {
        const ComplexMatrix s = zar::host::AdmittanceToScattering(y, z0);
        const std::vector<Eigen::Index> ports{0, 1};
        const Eigen::MatrixXcd terminated = zar::host::TerminatedSystem(y, ports, {}, z0);
        const ComplexMatrix waves = zar::host::NoiseWaves(zar::host::EquilibratedLu(terminated), ports, noise, z0);
        const auto fromY = zar::host::TwoPortNoiseParameters(y, noise, z0);
        const auto fromWaves = zar::host::TwoPortNoiseParametersFromWaves(s, waves, z0);
        EXPECT_NEAR(fromWaves.fmin, fromY.fmin, 1e-9 * fromY.fmin);
        EXPECT_NEAR(fromWaves.rn, fromY.rn, 1e-9 * fromY.rn);
        EXPECT_NEAR(std::abs(fromWaves.gammaOpt - fromY.gammaOpt), 0.0, 1e-9);
        EXPECT_GT(fromY.fmin, 1.0);
    }
    // A passive two-port at T0 leaves the waves I - S S^H.
    const ComplexMatrix s = zar::host::AdmittanceToScattering(pi, z0);
    const auto fromWaves =
        zar::host::TwoPortNoiseParametersFromWaves(s, ComplexMatrix::Identity(2, 2) - s * s.adjoint(), z0);
    EXPECT_NEAR(fromWaves.fmin, zar::host::TwoPortNoiseParameters(pi, piNoise, z0).fmin, 1e-9);
    ComplexMatrix open = ComplexMatrix::Zero(2, 2);
    EXPECT_THROW(zar::host::TwoPortNoiseParametersFromWaves(ComplexMatrix::Identity(2, 2), open, z0), std::domain_error);
}

// A forward transfer at the round-off of the matrix's scale is none: no
// noise figures of hundreds of dB; a weak one that is real keeps them.
TEST(NetworkParameters, ATwoPortThatDoesNotTransmitHasNoNoiseParameters) {
    using Complex = std::complex<double>;
    const double z0 = 50.0;
    ComplexMatrix noise(2, 2);
    noise << 1e-3, 0.0, 0.0, 2e-3;
    for (const auto& [y21, transmits] : {std::pair{Complex(2.7e-18, -9.7e-18), false}, std::pair{Complex(), false},
                                         std::pair{Complex(1e-12, 1e-12), true}, std::pair{Complex(0.3, 0.0), true}}) {
        ComplexMatrix y(2, 2), s(2, 2);
        y << Complex(5.6e-4, 9.7e-2), 0.0, y21, Complex(4.9e-4, 6.8e-3);
        s << Complex(-0.9, -0.4), 0.0, 10.0 * y21, Complex(-0.99, 0.02);
        if (transmits) {
            EXPECT_NO_THROW(zar::host::TwoPortNoiseParameters(y, noise, z0)) << y21;
            EXPECT_NO_THROW(zar::host::TwoPortNoiseParametersFromWaves(s, noise, z0)) << y21;
        } else {
            EXPECT_THROW(zar::host::TwoPortNoiseParameters(y, noise, z0), std::domain_error) << y21;
            EXPECT_THROW(zar::host::TwoPortNoiseParametersFromWaves(s, noise, z0), std::domain_error) << y21;
        }
    }
}

TEST(TouchstoneWriter, WritesTheOptionLineAndTwoPortOrder) {
    std::ostringstream out;
    zar::host::TouchstoneWriter writer(out, 2, 50.0, "test");
    ComplexMatrix s(2, 2);
    s << std::complex<double>(0.11, 0.0), std::complex<double>(0.12, 0.0), std::complex<double>(0.21, 0.0),
        std::complex<double>(0.22, 0.0);
    writer.Write(1e9, s);
    std::istringstream in(out.str());
    std::string comment, option;
    std::getline(in, comment);
    std::getline(in, option);
    EXPECT_EQ(comment, "! test");
    EXPECT_EQ(option, "# Hz S RI R  5.000000000000e+01");
    double f, v[8];
    in >> f;
    for (double& x : v) in >> x;
    EXPECT_EQ(f, 1e9);
    EXPECT_EQ((std::vector<double>{v[0], v[2], v[4], v[6]}), (std::vector<double>{0.11, 0.21, 0.12, 0.22}));
}

TEST(TouchstoneWriter, BreaksLargeMatricesIntoRowsOfAtMostFourPairs) {
    std::ostringstream out;
    zar::host::TouchstoneWriter writer(out, 5, 50.0, "");
    ComplexMatrix s = ComplexMatrix::Zero(5, 5);
    writer.Write(2e9, s);
    std::istringstream in(out.str());
    std::string line;
    std::getline(in, line);  // option line
    int lines = 0;
    while (std::getline(in, line)) ++lines;
    EXPECT_EQ(lines, 10);  // five rows, each 4 + 1 pairs
    EXPECT_EQ(zar::host::TouchstoneWriter::Extension(18), ".s18p");
}

}  // namespace
