#include <gtest/gtest.h>

#include <sstream>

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

TEST(NetworkParameters, RefusesANetworkWithoutScatteringParameters) {
    ComplexMatrix y(1, 1);
    y << -1.0 / 50.0;  // I + z0 Y = 0
    EXPECT_THROW(zar::host::AdmittanceToScattering(y, 50.0), std::domain_error);
}

// The noise parameters from S and the noise waves agree with those from Y
// and the noise currents, on two-ports that have both.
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
        const ComplexMatrix waves = zar::host::NoiseWaves(
            Eigen::PartialPivLU<Eigen::MatrixXcd>(zar::host::TerminatedSystem(y, ports, {}, z0)), ports, noise, z0);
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
