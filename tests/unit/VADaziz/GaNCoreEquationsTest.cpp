// The bias-dependent GaN core equations stage by stage: the limited
// exponentials at their thresholds, the surface potentials of the channel
// ends and of the overlaps against the implicit equations they solve, the
// partition of the gate-to-channel current across its two forms, the
// junction against the ideal diode, and the derivative instance against the
// plain one.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "VADaziz/GaNCoreOutputs.h"
#include "VADaziz/K_VADaziz_VA.h"
#include "support/GaNCoreTableDefaults.h"

namespace {

// Branch numbers of the core.
enum : int { BG = 1, NOI2Ground, NOIGround, TINTGND, GS, DS, SB, DB, GD };

// The core's nine branch voltages of a device (one-based, element 0 unused).
std::vector<double> DeviceBias(double vgs, double vds, double vsb, double rise = 0.0) {
    // Element 1 is the gate-to-bulk voltage, -(V(GS) + V(SB)). DB and GD follow from the other
    // three device voltages. The noise nodes get fixed small values, and TINTGND gets the thermal
    // rise. For example, vgs = 1, vds = 2 and vsb = 0.5 give BG = -1.5, DB = 2.5 and GD = -1.
    return {0.0, -(vgs + vsb), 0.01, 0.02, rise, vgs, vds, vsb, vds + vsb, vgs - vds};
}

// Each test starts from the table defaults at LEVEL 303. q is shared with Bias, so after a call to
// Bias, q holds the preparation for that call's thermal rise.
class GaNCoreEquationsTest : public ::testing::Test {
protected:
    GaNCoreEquationsTest() {
        zar::test::SetGaNCoreTableDefaults(p);
        p.LEVEL = 303;
    }

    // PrepareCore has to run before ConditionBias because ConditionBias reads q. The thermal rise
    // in the bias vector feeds the preparation, so q and the returned quantities always belong to
    // the same bias.
    GaNCoreBiasQuantities<double> Bias(const std::vector<double>& v) {
        PrepareCore(p, v[TINTGND], q);
        GaNCoreBiasQuantities<double> b;
        ConditionBias(p, q, v.data(), b);
        return b;
    }

    K_VADaziz_VA p;
    GaNCoreQuantities<double> q;
};

TEST(GaNCoreLimitedExponentials, ThresholdsAndContinuations) {
    // The expected values repeat the function's own expressions, so EXPECT_EQ compares bit for
    // bit. At ±230.2585 the continuation starts from 1e±100 times Cub of a zero excess, and at
    // ±300 the excess is 69.7415.
    EXPECT_EQ(LimExpBoth(230.2585), 1e+100 * Cub(0.0));
    EXPECT_EQ(LimExpBoth(-230.2585), 1e-100 / Cub(0.0));
    EXPECT_EQ(LimExpBoth(300.0), 1e+100 * Cub(300.0 - 230.2585));
    EXPECT_EQ(LimExpBoth(-300.0), 1e-100 / Cub(-230.2585 + 300.0));
    EXPECT_EQ(LimExpBoth(1.0), std::exp(1.0));
    // A positive argument takes the third-order series in nested form, 1 + x(1 + x/2 (1 +
    // 0.3333333 x)). Zero gives exactly 1, and a negative argument gives the exact exponential.
    EXPECT_EQ(LimExpCub(1.0), 1 + 1 * (1 + 0.5 * 1 * (1 + 0.3333333 * 1)));
    EXPECT_EQ(LimExpCub(0.0), 1.0);
    EXPECT_EQ(LimExpCub(-2.0), std::exp(-2.0));
    EXPECT_EQ(LimExpLow(-230.2585), 1e-100);
    EXPECT_EQ(LimExpUp(230.2585), 1e+100);
    EXPECT_EQ(LimExpNeg200(460.517), 1e-200);
    EXPECT_EQ(LimExpNeg200(2.0), std::exp(-2.0));
    // Continuous at the thresholds to the precision of the constants
    // (230.2585 and 460.517 are ln 1e100 and ln 1e200 to 1e-5 and 2e-5).
    const double step = 1e-9;
    EXPECT_NEAR(LimExpLow(-230.2585 + step) / LimExpLow(-230.2585 - step), 1.0, 2e-5);
    EXPECT_NEAR(LimExpUp(230.2585 - step) / LimExpUp(230.2585 + step), 1.0, 2e-5);
    EXPECT_NEAR(LimExpNeg200(460.517 - step) / LimExpNeg200(460.517 + step), 1.0, 2e-4);
    // With a third argument of 0, Smin returns the smaller of the two values: (0, 2) gives 0 and
    // (3, -1) gives -1.
    EXPECT_EQ(Smin(0.0, 2.0, 0.0), 0.0);
    EXPECT_EQ(Smin(3.0, -1.0, 0.0), -1.0);
}

// The residual of the surface-potential equation of a channel end,
// (XG - x)^2 = KOEFF^2 (e^-x + x - 1 + e^-XBPOT (e^x - 1 - x - x^2/(2 + x^2))),
// relative to its largest term.
double SurfaceResidual(const GaNCoreBiasQuantities<double>& b, double x, double xbpot) {
    const double expnxb = LimExpNeg200(xbpot);
    const double depletion = std::exp(-x) + x - 1;
    const double inversion = expnxb * (std::exp(x) - 1 - x - x * x / (2 + x * x));
    const double lhs = (b.XG - x) * (b.XG - x);
    const double rhs = b.KOEFFSQ * (depletion + inversion);
    // The 1e-300 in the denominator gives 0 rather than NaN when every term is zero, as when x =
    // XG = 0.
    return std::fabs(lhs - rhs) / (std::fabs(lhs) + b.KOEFFSQ * (std::fabs(depletion) + std::fabs(inversion)) + 1e-300);
}

TEST_F(GaNCoreEquationsTest, SourceSurfacePotentialSolvesItsEquationInEveryCase) {
    // Counting the skipped and checked points by the sign of XG makes the test fail if a bias
    // range covers only one regime. Each regime needs more than 20 points out of the roughly 241
    // gate steps for each of the two V(SB) values.
    int accumulation = 0, inversion = 0;
    for (double vsb : {0.0, 0.5})
        for (double vgs = -6.0; vgs <= 6.0; vgs += 0.05) {
            const auto b = Bias(DeviceBias(vgs, 0.0, vsb));
            if (std::fabs(b.XG) <= b.XGEPS) continue;  // the small-XG series is an approximation
            (b.XG < 0 ? accumulation : inversion)++;
            EXPECT_LT(SurfaceResidual(b, b.XSURFS, b.XBPOT), 1e-9) << vgs << " XG " << b.XG;
        }
    EXPECT_GT(accumulation, 20);
    EXPECT_GT(inversion, 20);
}

TEST_F(GaNCoreEquationsTest, SmallGateVoltageTakesTheSeriesAndZeroGivesZero) {
    // XG = 0 exactly: V(GS) that cancels the flat-band voltage.
    auto b = Bias(DeviceBias(0.0, 0.0, 0.0));
    // This assumes that XG changes with V(GS) at the rate INVVTHERMCT. The ASSERT below then
    // confirms that the new bias falls within XGEPS.
    const double vgsZero = -(b.XG / q.INVVTHERMCT);
    b = Bias(DeviceBias(vgsZero, 0.0, 0.0));
    ASSERT_LE(std::fabs(b.XG), b.XGEPS);
    EXPECT_NEAR(b.XSURFS, 0.0, 1e-12);
    // Near zero, the series gives XSURFS as XG / KOEFFFACT to first order. This is checked more
    // tightly than the plain closeness to zero above.
    EXPECT_NEAR(b.XSURFS, b.XG / b.KOEFFFACT, 1e-15);
}

TEST_F(GaNCoreEquationsTest, DrainSurfacePotentialSolvesItsEquationAndEqualsTheSourceAtZeroDrainBias) {
    for (double vgs : {0.5, 1.5, 3.0}) {
        GaNCoreChannel<double> c;
        auto b = Bias(DeviceBias(vgs, 0.0, 0.0));
        // SourceChargesAndSaturation fills the channel that DrainSurfacePotential reads, so it
        // must succeed first. A fresh channel is used for each bias so that no value carries over.
        ASSERT_TRUE(SourceChargesAndSaturation(q, b, c));
        DrainSurfacePotential(b, c);
        EXPECT_EQ(c.XSURFD, b.XSURFS) << vgs;
        for (double vds : {0.1, 1.0, 10.0}) {
            GaNCoreChannel<double> d;
            b = Bias(DeviceBias(vgs, vds, 0.0));
            ASSERT_TRUE(SourceChargesAndSaturation(q, b, d));
            DrainSurfacePotential(b, d);
            EXPECT_GT(d.XSURFD, b.XSURFS) << vgs << " " << vds;
            // The residual uses the drain's own XBPOTD rather than the source's XBPOT.
            EXPECT_LT(SurfaceResidual(b, d.XSURFD, d.XBPOTD), 1e-9) << vgs << " " << vds;
        }
    }
}

TEST_F(GaNCoreEquationsTest, ChannelOffLeavesTheStartingValues) {
    // At V(GS) = -3 V the test asserts that XG is negative, and ChannelCurrent then keeps the
    // starting values at the source potential.
    const auto b = Bias(DeviceBias(-3.0, 2.0, 0.0));
    ASSERT_LT(b.XG, 0.0);
    GaNCoreChannel<double> c;
    ChannelCurrent(p, q, b, c);
    EXPECT_EQ(c.IDSCH, 0.0);
    EXPECT_EQ(c.DXSURF, 0.0);
    EXPECT_EQ(c.XMID, b.XSURFS);
    EXPECT_EQ(c.VOXMID, (b.XG - b.XSURFS) * q.VTHERMCT);
    EXPECT_EQ(c.EEFFM, c.VOXMID);
    EXPECT_EQ(c.HPOLY, 1.0);
    EXPECT_EQ(c.GDEN, 1.0);
    EXPECT_EQ(c.DPSIV, 0.0);
}

// Every case of the overlap potential solves
// (XN + XOV)^2 = KOV^2 (e^XOV - XOV - 1).
TEST_F(GaNCoreEquationsTest, OverlapPotentialSolvesItsEquation) {
    PrepareCore(p, 0.0, q);
    // The 0.37 step runs from -200 to 200 and never lands on zero. Both signs of XN are covered,
    // and the equality is relative with a tiny absolute floor.
    for (double xn = -200.0; xn <= 200.0; xn += 0.37) {
        const double x = OverlapPotential(q, xn);
        const double lhs = (xn + x) * (xn + x);
        const double rhs = q.KOVSQ * (std::exp(x) - x - 1);
        EXPECT_LE(std::fabs(lhs - rhs), 1e-9 * (std::fabs(lhs) + std::fabs(rhs)) + 1e-300) << xn;
    }
    // EXPECT_EQ treats -0.0 and 0.0 as equal, so this line checks only that the value is zero and
    // not its sign.
    EXPECT_EQ(OverlapPotential(q, 0.0), -0.0);
}

TEST_F(GaNCoreEquationsTest, OverlapPotentialsOnlyWhenSomethingUsesThem) {
    const auto v = DeviceBias(1.0, 2.0, 0.0);
    struct Case {
        double swigate, igov, swgidl, agidl, cgov;
        bool computed;
    };
    // A gate mechanism needs both its switch and its coefficient: IGOV alone or SWIGATE alone
    // computes nothing. GIDL likewise needs SWGIDL together with AGIDL, while a nonzero CGOV is
    // enough on its own. A nonzero VOVS is the sign that the potentials were computed.
    for (const Case& k : {Case{0, 1e-4, 0, 1e-3, 0, false}, Case{1, 0, 0, 0, 0, false}, Case{1, 1e-4, 0, 0, 0, true},
                          Case{0, 0, 1, 1e-3, 0, true}, Case{0, 0, 0, 0, 1e-15, true}}) {
        p.SWIGATE = k.swigate;
        p.IGOV = k.igov;
        p.SWGIDL = k.swgidl;
        p.AGIDL = k.agidl;
        p.CGOV = k.cgov;
        const auto b = Bias(v);
        GaNCoreOverlap<double> o;
        OverlapPotentials(p, q, b, o);
        EXPECT_EQ(o.VOVS != 0.0, k.computed) << k.swigate << k.igov << k.swgidl << k.agidl << k.cgov;
        if (k.computed) {
            EXPECT_EQ(o.VOVS, -((b.XGSN + o.XOVS) * q.VTHERM));
        }
    }
}

TEST_F(GaNCoreEquationsTest, GateChannelPartitionIsContinuousBetweenItsTwoForms) {
    zar::test::SwitchOnEveryGaNCoreMechanism(p);
    PrepareCore(p, 0.0, q);
    GaNCoreChannel<double> c;
    // HCHAN is set by hand so that the partition can be called without ChannelCurrent.
    c.HCHAN = 1.3;
    const double xtc = 0.4;
    const double dgc = q.CHIB / ((q.GC2 + (q.GC3 + q.GC3) * xtc) * q.BTUN);
    GaNCoreGateCurrents<double> below, above;
    // The two calls lie a relative 1e-12 below and above DPSIV = 2·dgc·0.001, where the partition
    // switches form. FGC and PGC must then agree to 1e-10 and 1e-9.
    c.DPSIV = 2 * dgc * 0.001 * (1 - 1e-12);
    PartitionGateChannelCurrent(q, c, xtc, below);
    c.DPSIV = 2 * dgc * 0.001 * (1 + 1e-12);
    PartitionGateChannelCurrent(q, c, xtc, above);
    EXPECT_NEAR(below.FGC, above.FGC, 1e-10 * above.FGC);
    EXPECT_NEAR(below.PGC, above.PGC, 1e-9 * std::fabs(above.PGC));
}

TEST_F(GaNCoreEquationsTest, GateChannelCurrentSplitsIntoSourceDrainAndBulkParts) {
    zar::test::SwitchOnEveryGaNCoreMechanism(p);
    // -2 V is meant to give XG ≤ 0, the case checked below in which FGC is 1 and PGC is 0.5.
    for (double vgs : {-2.0, 0.5, 2.0, 4.0}) {
        const auto v = DeviceBias(vgs, 1.5, 0.2);
        const auto b = Bias(v);
        GaNCoreChannel<double> c;
        ChannelCurrent(p, q, b, c);
        GaNCoreOverlap<double> o;
        OverlapPotentials(p, q, b, o);
        GaNCoreGateCurrents<double> g;
        GateTunnellingCurrents(p, q, b, c, o, g);
        EXPECT_NE(g.IGC, 0.0);
        // The source, drain and bulk parts of the gate-to-channel current add up to IGC scaled by
        // FGC.
        EXPECT_NEAR(g.IGCS + g.IGCD + g.IGB, g.IGC * g.FGC, 1e-12 * std::fabs(g.IGC)) << vgs;
        EXPECT_EQ(g.IGS, g.IGCS + g.IGOVS);
        EXPECT_EQ(g.IGD, g.IGCD + g.IGOVD);
        if (b.XG <= 0) {
            EXPECT_EQ(g.FGC, 1.0);
            EXPECT_EQ(g.PGC, 0.5);
        }
    }
}

// Without generation, tunnelling and breakdown a junction component is an
// ideal diode, continued linearly in the exponential beyond its limit.
TEST_F(GaNCoreEquationsTest, JunctionWithoutSecondaryTermsIsTheIdealDiode) {
    p.SWJUNCAP = 1;
    // Setting the SRH, trap-assisted and band-to-band coefficients to zero, with the breakdown
    // voltages far beyond the tested range, leaves only the diffusion term.
    p.CSRHBOT = p.CSRHSTI = p.CSRHGAT = 0;
    p.CTATBOT = p.CTATSTI = p.CTATGAT = 0;
    p.CBBTBOT = p.CBBTSTI = p.CBBTGAT = 0;
    p.VBRBOT = p.VBRSTI = p.VBRGAT = 2000;
    GaNJunctionQuantities& j = p.junction;
    PrepareJunction(p, j);
    const GaNJunctionComponents components(j);
    const GaNJunctionSide side = SourceJunctionSide(j);
    // The saturation current is the sum of the three components, each scaled by its side's edge
    // length or area.
    const double isat = j.ISATSTI * side.LS + j.ISATBOT * side.AB + j.ISATGAT * side.LG;
    for (double vj : {-5.0, -0.3, 0.0, 0.2, 0.5}) {
        const auto r = SideJunction(j, components, side, vj);
        EXPECT_NEAR(r.I, isat * (std::exp(vj * j.INVVTHERMJ) - 1), 1e-12 * isat * std::exp(vj * j.INVVTHERMJ)) << vj;
    }
    // Half a volt past VJLIM, the exponential continues linearly with slope
    // e^(VJLIM/VTHERMJ)/VTHERMJ.
    const double beyond = side.VJLIM + 0.5;
    const auto r = SideJunction(j, components, side, beyond);
    const double exj = std::exp(j.INVVTHERMJ * side.VJLIM) * (1 + (beyond - side.VJLIM) * j.INVVTHERMJ);
    EXPECT_NEAR(r.I, isat * (exj - 1), 1e-12 * isat * exj);
    EXPECT_TRUE(std::isfinite(r.Q));

    const auto zero = SideJunction(j, components, side, 0.0);
    // At zero junction bias both the current and the charge must be exactly zero, not merely
    // small.
    EXPECT_EQ(zero.I, 0.0);
    EXPECT_EQ(zero.Q, 0.0);
}

TEST_F(GaNCoreEquationsTest, WithoutGeometryTheJunctionsCarryNothing) {
    zar::test::SwitchOnEveryGaNCoreMechanism(p);
    // With SWJUNCAP 0 the geometry is zero, so every junction component carries nothing at any
    // bias, even with every mechanism switched on.
    p.SWJUNCAP = 0;
    PrepareJunction(p, p.junction);
    const GaNJunctionComponents components(p.junction);
    for (double vj : {-20.0, -1.0, 0.6}) {
        const auto r = SideJunction(p.junction, components, DrainJunctionSide(p.junction), vj);
        EXPECT_EQ(r.I, 0.0);
        EXPECT_EQ(r.Q, 0.0);
    }
}

// The derivative instance computes its values by the same operations as the
// plain one, so they agree to the last bit at any bias.
TEST_F(GaNCoreEquationsTest, DerivativeInstanceGivesThePlainValuesToTheLastBit) {
    zar::test::SwitchOnEveryGaNCoreMechanism(p);
    // The fixed seed makes the 300 random biases, each tried with both TYPE signs, the same on
    // every run.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> gate(-8, 8), drain(-40, 40), bulk(-3, 3), rise(-100, 300);
    for (int n = 0; n < 300; ++n) {
        for (double type : {1.0, -1.0}) {
            p.TYPE = type;
            const auto v = DeviceBias(gate(random), drain(random), bulk(random), rise(random));
            PrepareCore(p, v[TINTGND], q);
            // Entries 1 to 9 are the branches, and element 0 is unused.
            double i[10] = {}, c[10] = {};
            EvaluateGaNCoreEquations(p, p.junction, q, v.data(), i, c);
            GaNCoreBranchDual di[10], dc[10];
            EvaluateGaNCoreWithPartials(p, v.data(), di, dc);
            // NOI2Ground is not compared for either currents or charges, and TINTGND is not
            // compared for charges.
            for (int b : {BG, NOIGround, TINTGND, GS, DS, SB, DB, GD}) {
                EXPECT_EQ(di[b].Value(), i[b]) << "I" << b << " at " << n;
                if (b != TINTGND) {
                    EXPECT_EQ(dc[b].Value(), c[b]) << "Q" << b << " at " << n;
                }
            }
        }
    }
}

}  // namespace
