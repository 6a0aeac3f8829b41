// The noise parameters of passive two-ports whose noise is known in closed
// form, from the routines and as zarsim sp prints them.
//
// A T network: Z1 from port 1 to node m, G3 from m to ground, Z2 from m to
// port 2, its resistances at t T0. Fed from a source Zs = Rs + jXs at T0
// with port 2 shorted (F does not depend on the load), the current into the
// short is, up to a common factor, es + e1 - i3 (Zs + Z1) - e2 (1 + G3 (Zs + Z1))
// (es, e1, e2 the resistances' noise voltages, i3 G3's noise current), so
//   F = 1 + t [R1 + G3 |Zs + Z1|^2 + R2 |1 + G3 (Zs + Z1)|^2] / Rs.
// Both reactance terms are least at Xs = -X1. With S = Rs + R1 the bracket
// is c0 + c1 S + c2 S^2 (c0 = R1 + R2, c1 = 2 R2 G3, c2 = G3 (1 + R2 G3)),
// and bracket / Rs is least where c2 S^2 - 2 R1 c2 S - (R1 c1 + c0) = 0:
//   Zopt = sqrt(R1^2 + (R1 c1 + c0) / c2) - j X1,  Fmin = F(Zopt).
// In Ys = 1 / Zs the bracket over Rs is
//   [R1 |Ys|^2 + G3 |1 + Z1 Ys|^2 + R2 |G3 + (1 + G3 Z1) Ys|^2] / Gs,
// and Rn, the coefficient of |Ys|^2 / Gs, is t (R1 + G3 |Z1|^2 + R2 |1 + G3 Z1|^2).
// ngspice's noise analysis of the same networks checks that F.
// A series resistor alone (G3 = 0): F = 1 + t R / Rs, Fmin = 1 from an
// open source (Gamma_opt = 1), Rn = t R. A pad matched to z0: F = 1 + t (L - 1)
// for its power loss L from a matched source, the least (Gamma_opt = 0).
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include <Eigen/Dense>

#include "simulator/NetworkParameters.h"
#include "support/NgspiceAc.h"
#include "support/NgspiceDeck.h"
#include "support/SpOutput.h"
#include "support/ZarsimRun.h"

namespace {

using Complex = std::complex<double>;
using zar::host::ComplexMatrix;

struct TNetwork {
    Complex z1;
    double g3 = 0.0;  // 0: a series impedance z1 alone
    Complex z2;
    double t = 1.0;  // noise temperature / T0
};

struct Expected {
    double fmin;
    double rn;
    Complex gammaOpt;
};

Expected ClosedForm(const TNetwork& n, double z0) {
    const double r1 = n.z1.real(), x1 = n.z1.imag(), r2 = n.z2.real(), g3 = n.g3;
    if (g3 == 0.0) return {1.0, n.t * r1, 1.0};
    const double c0 = r1 + r2, c1 = 2 * r2 * g3, c2 = g3 * (1 + r2 * g3);
    const Complex zOpt(std::sqrt(r1 * r1 + (r1 * c1 + c0) / c2), -x1);
    const Complex w = zOpt + n.z1;
    const double f = 1 + n.t * (r1 + g3 * std::norm(w) + r2 * std::norm(1.0 + g3 * w)) / zOpt.real();
    const double rn = n.t * (r1 + g3 * std::norm(n.z1) + r2 * std::norm(1.0 + g3 * n.z1));
    return {f, rn, (zOpt - z0) / (zOpt + z0)};
}

ComplexMatrix Admittance(const TNetwork& n) {
    ComplexMatrix z(2, 2), y(2, 2);
    if (n.g3 == 0.0) {
        const Complex g = 1.0 / n.z1;
        y << g, -g, -g, g;
        return y;
    }
    const Complex z3 = 1.0 / n.g3;
    z << n.z1 + z3, z3, z3, n.z2 + z3;
    return z.inverse();
}

// A 50 ohm T pad of voltage ratio k: loss k^2.
TNetwork MatchedPad(double k, double t) {
    const double z0 = 50.0, ra = z0 * (k - 1) / (k + 1), rb = 2 * z0 * k / (k * k - 1);
    return {ra, 1.0 / rb, ra, t};
}

void ExpectParameters(const zar::host::NoiseParameters& got, const Expected& want, double tolerance) {
    EXPECT_NEAR(got.fmin, want.fmin, tolerance * want.fmin);
    EXPECT_NEAR(got.rn, want.rn, tolerance * want.rn);
    EXPECT_NEAR(std::abs(got.gammaOpt - want.gammaOpt), 0.0, tolerance) << got.gammaOpt << " vs " << want.gammaOpt;
}

TEST(NoiseParametersTest, PassiveTwoPortsHaveTheirClosedForms) {
    const double z0 = 50.0, room = 300.15 / 290.0;
    const struct {
        const char* network;
        TNetwork n;
    } kCases[] = {
        {"series R", {30.0, 0.0, 0.0, room}},
        {"series RL, shunt G", {{20.0, 35.0}, 1.0 / 150, 0.0, 1.0}},
        {"series RC, shunt G", {{20.0, -60.0}, 1.0 / 80, 0.0, room}},
        {"T of RL, G, RC", {{10.0, 25.0}, 1.0 / 300, {40.0, -15.0}, 2.0}},
        {"6 dB pad", MatchedPad(2.0, 1.0)},
        {"20 dB pad", MatchedPad(10.0, room)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.network);
        const Expected want = ClosedForm(c.n, z0);
        const ComplexMatrix y = Admittance(c.n), s = zar::host::AdmittanceToScattering(y, z0);
        // Thermal noise at t T0: the short-circuit currents' correlation is
        // t Re(Y) (4kT0), the waves' t (I - S S^H) (kT0).
        const ComplexMatrix noise = c.n.t * 0.5 * (y + y.adjoint());
        const ComplexMatrix waves = c.n.t * (ComplexMatrix::Identity(2, 2) - s * s.adjoint());
        ExpectParameters(zar::host::TwoPortNoiseParameters(y, noise, z0), want, 1e-11);
        ExpectParameters(zar::host::TwoPortNoiseParametersFromWaves(s, waves, z0), want, 1e-11);
    }
    // The pads: F is 1 + t (L - 1) from a matched source, the best one.
    for (const auto& [k, t] : {std::pair{2.0, 1.0}, std::pair{10.0, room}}) {
        const Expected pad = ClosedForm(MatchedPad(k, t), z0);
        EXPECT_NEAR(pad.fmin, 1 + t * (k * k - 1), 1e-12 * k * k);
        EXPECT_NEAR(std::abs(pad.gammaOpt), 0.0, 1e-12);
    }
}

// sp on networks of the simulator's resistors (at its 300.15 K) against
// the closed forms, at the precision it prints: a series RES, and
// TEST_AGG_NESTED, a T of TEST_RES R in series with TEST_CAP C on each
// side and TEST_RES 2 R to ground (Bopt not 0), at two reference impedances.
TEST(NoiseParametersTest, SpPrintsTheClosedFormsOfPassiveNetworks) {
    const double t = 300.15 / 290.0;
    const struct {
        std::string arguments;
        double z0;
        double r, c;  // c = 0: a series resistor r
    } kCases[] = {
        {"RES R=30 --ports 1,2 --freq 1G", 50.0, 30.0, 0.0},
        {"TEST_AGG_NESTED R=20 C=2e-12 --ports 1,2 --freq 1G:3G:2", 50.0, 20.0, 2e-12},
        {"TEST_AGG_NESTED R=20 C=2e-12 --ports 1,2 --freq 1G:3G:2 --z0 75", 75.0, 20.0, 2e-12},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.arguments);
        const auto run = zar::test::RunZarsim("sp " + c.arguments + " --noise");
        ASSERT_EQ(run.status, 0) << run.errors;
        const auto points = zar::test::ReadSpOutput(run.output, 2);
        ASSERT_FALSE(points.empty()) << run.output;
        for (const zar::test::SpPoint& p : points) {
            ASSERT_TRUE(p.noise.has_value()) << run.output;
            const double omega = 2 * std::numbers::pi * p.frequency;
            const Complex arm = c.c == 0.0 ? Complex(c.r) : Complex(c.r, -1.0 / (omega * c.c));
            const Expected want = ClosedForm(c.c == 0.0 ? TNetwork{arm, 0.0, 0.0, t} : TNetwork{arm, 0.5 / c.r, arm, t}, c.z0);
            EXPECT_NEAR(p.noise->nfminDb, 10 * std::log10(want.fmin), 1e-6) << p.frequency;
            EXPECT_NEAR(p.noise->rn, want.rn, 1e-5 * want.rn) << p.frequency;
            EXPECT_NEAR(p.noise->gammaMagnitude, std::abs(want.gammaOpt), 1e-6) << p.frequency;
            EXPECT_NEAR(p.noise->gammaDegrees, std::arg(want.gammaOpt) * 180 / std::numbers::pi, 1e-3) << p.frequency;
        }
    }
}

// F from a source of impedance Zs at T0, as the noise parameters sp prints
// give it, F = Fmin + Rn |Ys - Yopt|^2 / Gs, against ngspice's noise
// analysis of the same network with the source resistor, F - 1 scaled by
// T / T0 (ngspice holds every resistor at one temperature; TEST_RES is at
// 300.15 K): the total output noise over the source's, the load's left out.
TEST(NoiseParametersTest, SpNoiseParametersGiveNgspiceNoiseFigures) {
    if (!zar::test::NgspiceAvailable()) GTEST_SKIP() << "ngspice is not installed";
    const double z0 = 50.0, t = 300.15 / 290.0;
    const auto run = zar::test::RunZarsim("sp TEST_AGG_NESTED R=20 C=2e-12 --ports 1,2 --freq 1G:2G:2 --noise");
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto points = zar::test::ReadSpOutput(run.output, 2);
    ASSERT_EQ(points.size(), 2u) << run.output;
    const std::string network = "C1 1 21 2p\nR1 21 11 20\nR2 11 0 40\nC2 11 22 2p\nR3 22 2 20\nRload 2 0 1e12";
    const struct {
        const char* source;  // from node in to node 1
        double r, l, c;      // the source's series R, L and C (0: none)
    } kSources[] = {
        {"Rsource in 1 50", 50.0, 0.0, 0.0},
        {"Rsource in s 20\nLsource s 1 4n", 20.0, 4e-9, 0.0},
        {"Rsource in s 80\nCsource s 1 1.5p", 80.0, 0.0, 1.5e-12},
    };
    for (const auto& source : kSources) {
        SCOPED_TRACE(source.source);
        const auto rows = zar::test::NgspiceRows(
            "V1 in 0 dc 0 ac 1\n" + std::string(source.source) + "\n" + network,
            "noise v(2) V1 lin 2 1e9 2e9 1\nsetplot noise1\nwrdata DATA onoise_spectrum onoise_rsource onoise_rload");
        ASSERT_EQ(rows.size(), points.size());
        for (std::size_t k = 0; k < rows.size(); ++k) {
            ASSERT_EQ(rows[k].size(), 4u);
            const zar::test::SpPoint& p = points[k];
            ASSERT_NEAR(rows[k][0], p.frequency, 1e-6 * p.frequency);
            ASSERT_TRUE(p.noise.has_value()) << run.output;
            const double total = rows[k][1], fromSource = rows[k][2], fromLoad = rows[k][3];
            const double ngspice = 1 + t * ((total * total - fromLoad * fromLoad) / (fromSource * fromSource) - 1);

            const double omega = 2 * std::numbers::pi * p.frequency;
            const Complex zs(source.r, omega * source.l - (source.c > 0 ? 1 / (omega * source.c) : 0.0));
            const Complex ys = 1.0 / zs;
            const Complex gamma = std::polar(p.noise->gammaMagnitude, p.noise->gammaDegrees * std::numbers::pi / 180);
            const Complex yOpt = (1.0 - gamma) / (z0 * (1.0 + gamma));
            const double f = std::pow(10.0, p.noise->nfminDb / 10) + p.noise->rn * std::norm(ys - yOpt) / ys.real();
            EXPECT_NEAR(f, ngspice, 2e-5 * ngspice) << p.frequency;
        }
    }
}

}  // namespace
