// The GaN core's large-signal noise: the eight source values of the
// derivative instance against the currents and noise-node couplings they are
// made of, the limits of the correlation factor, and EvalNoise's rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Math/KCmplx3DArray.h"
#include "Math/KReal3DArray.h"
#include "Math/KRealMatrix.h"
#include "Math/KRealVector.h"
#include "VADaziz/K_VADaziz_VA.h"
#include "support/GaNCoreTableDefaults.h"

namespace {

enum : int { BG = 1, NOI2Ground, NOIGround, TINTGND, GS, DS, SB, DB, GD };
constexpr double kQ2 = 3.204384e-19;

std::vector<double> DeviceBias(double vgs, double vds, double vsb) {
    return {0.0, -(vgs + vsb), 0.01, 0.02, 0.0, vgs, vds, vsb, vds + vsb, vgs - vds};
}

class GaNCoreNoiseTest : public ::testing::Test {
protected:
    GaNCoreNoiseTest() {
        zar::test::SetGaNCoreTableDefaults(p);
        p.LEVEL = 303;
    }

    // One evaluation with unseeded voltages, as EvalNoise runs it; the
    // currents with their partials and the source values.
    struct Result {
        KNLVar i[10];
        double noise[8];
        double exponents[8];
    };
    Result Evaluate(const std::vector<double>& v) {
        PrepareJunction(p, p.junction);
        KNLVar voltages[10], charges[10];
        Result r;
        for (int b = 1; b <= 9; ++b) voltages[b] = KNLVar(v[b], 0, 1);
        p.KNLNBranchIQT_K_VADaziz_VA<K_VADaziz_VA_Imp, KNLVar>::Evaluate(voltages, r.i, charges);
        std::copy(std::begin(p.noiseValues), std::end(p.noiseValues), r.noise);
        std::copy(std::begin(p.noiseExponents), std::end(p.noiseExponents), r.exponents);
        return r;
    }

    K_VADaziz_VA p;
};

// Gate and junction currents on; thermal4/5 follow the gate-source and
// gate-drain currents and shot6/7 the junction currents (no impact
// ionisation, no leakage), also with source and drain interchanged.
TEST_F(GaNCoreNoiseTest, ShotSourcesFollowTheirCurrents) {
    p.SWIGATE = p.SWJUNCAP = 1;
    p.IGINV = 1e-3;
    p.IGOV = 1e-4;
    for (const auto& v : {DeviceBias(1.0, 5.0, -0.3), DeviceBias(0.5, -1.0, 1.0)}) {
        const Result r = Evaluate(v);
        EXPECT_NE(r.i[GS].GetValue(), 0.0);
        EXPECT_NE(r.i[SB].GetValue(), 0.0);
        EXPECT_DOUBLE_EQ(r.noise[4], kQ2 * std::fabs(r.i[GS].GetValue()));
        EXPECT_DOUBLE_EQ(r.noise[5], kQ2 * std::fabs(r.i[GD].GetValue()));
        EXPECT_DOUBLE_EQ(r.noise[6], -kQ2 * std::fabs(r.i[SB].GetValue()));
        EXPECT_DOUBLE_EQ(r.noise[7], -kQ2 * std::fabs(r.i[DB].GetValue()));
        for (int k = 0; k < 8; ++k) EXPECT_EQ(r.exponents[k], k == 2 ? 1.0 : 0.0);
    }
}

// Impact ionisation adds |IIMPACT| (M - 1 + 1) q2 with M - 1 = IIMPACT /
// IDSCH to the shot noise of the drain junction, or of the source junction
// when the two are interchanged.
TEST_F(GaNCoreNoiseTest, ImpactIonisationShotNoiseMovesWithTheDrain) {
    p.SWJUNCAP = 1;
    for (const auto& [v, drainSource] : {std::pair{DeviceBias(1.0, 5.0, -0.3), 7}, {DeviceBias(0.5, -4.0, 4.3), 6}}) {
        p.SWIMPACT = 0;
        const Result without = Evaluate(v);
        p.SWIMPACT = 1;
        const Result with = Evaluate(v);
        const int junctionBranch = drainSource == 7 ? DB : SB;
        const int otherSource = drainSource == 7 ? 6 : 7;
        // The impact current is what it adds to the junction branch current.
        const double impact = with.i[junctionBranch].GetValue() - without.i[junctionBranch].GetValue();
        const double channel = std::fabs(with.i[DS].GetValue() - with.i[DS].GetDiffValue(NOI2Ground - 1, 1) * v[2]);
        ASSERT_GT(std::fabs(impact), 0.0);
        const double expected = without.noise[drainSource] - std::fabs(impact) * ((std::fabs(impact) / channel + 1) * kQ2);
        EXPECT_NEAR(with.noise[drainSource] / expected, 1.0, 1e-9);
        EXPECT_EQ(with.noise[otherSource], without.noise[otherSource]);
    }
}

// thermal3 = (1 - NCOR) GDSN^2 and thermal1 = (1 - NCOR) GNOI^2 with the
// couplings of the NOI2Ground voltage into I(DS) and I(NOIGround), NCOR =
// thermal0 in [0, 1]; without drain bias the correlation vanishes.
TEST_F(GaNCoreNoiseTest, ChannelThermalNoiseSplitsByTheCorrelationFactor) {
    for (double vds : {0.0, 0.05, 1.0, 5.0}) {
        SCOPED_TRACE(vds);
        const Result r = Evaluate(DeviceBias(1.0, vds, 0.0));
        const double GDSN = r.i[DS].GetDiffValue(NOI2Ground - 1, 1);
        const double GNOI = -r.i[NOIGround].GetDiffValue(NOI2Ground - 1, 1);
        ASSERT_GT(GDSN, 0.0);
        const double NCOR = r.noise[0];
        EXPECT_GE(NCOR, 0.0);
        EXPECT_LE(NCOR, 1.0);
        if (vds == 0.0) {
            EXPECT_EQ(NCOR, 0.0);
        }
        EXPECT_DOUBLE_EQ(r.noise[1], (1 - NCOR) * GNOI * GNOI);
        EXPECT_DOUBLE_EQ(r.noise[3], (1 - NCOR) * GDSN * GDSN);
    }
}

// The channel sources vanish with the channel off or no thermal noise
// factor; with MULT = 0 every source does.
TEST_F(GaNCoreNoiseTest, ChannelSourcesVanishWithoutChannel) {
    p.SWIGATE = p.SWJUNCAP = 1;
    p.IGINV = 1e-3;
    p.IGOV = 1e-4;
    const Result off = Evaluate(DeviceBias(-10.0, 5.0, -0.3));
    for (int k = 0; k < 4; ++k) EXPECT_EQ(off.noise[k], 0.0) << k;
    EXPECT_NE(off.noise[7], 0.0);
    p.MULT = 0;
    const Result none = Evaluate(DeviceBias(1.0, 5.0, -0.3));
    for (int k = 0; k < 8; ++k) EXPECT_EQ(std::fabs(none.noise[k]), 0.0) << k;
}

// The flicker value is linear in NFA alone, 0 without drain current and
// without any flicker coefficient (a negative one counts as 0).
TEST_F(GaNCoreNoiseTest, FlickerIsLinearInItsCoefficients) {
    p.NFB = p.NFC = 0;
    const double base = Evaluate(DeviceBias(1.0, 2.0, 0.0)).noise[2];
    EXPECT_GT(base, 0.0);
    p.NFA *= 2;
    EXPECT_DOUBLE_EQ(Evaluate(DeviceBias(1.0, 2.0, 0.0)).noise[2], 2 * base);
    EXPECT_EQ(Evaluate(DeviceBias(1.0, 0.0, 0.0)).noise[2], 0.0);
    p.NFA = -1;
    EXPECT_EQ(Evaluate(DeviceBias(1.0, 2.0, 0.0)).noise[2], 0.0);
}

// EvalNoise puts one source on its branch's diagonal: the mean magnitude
// over the samples as a 1/f^e spectrum and each sample's share as the
// modulation; other sources and numbers outside 1 .. 8 leave zeros.
TEST_F(GaNCoreNoiseTest, EvalNoiseFillsTheDiagonalOfTheSourceBranch) {
    PrepareJunction(p, p.junction);
    const std::vector<std::vector<double>> samples = {DeviceBias(1.0, 2.0, 0.0), DeviceBias(1.2, 3.0, 0.0)};
    const int nTime = 2;
    KRealMatrix V(9, nTime), I(9, nTime), Q(9, nTime);
    KReal3DArray dI(9, 9, nTime), dQ(9, 9, nTime), perSample(9, 9, nTime);
    for (int t = 1; t <= nTime; ++t)
        for (int b = 1; b <= 9; ++b) V(b, t) = samples[t - 1][b];
    KRealVector f(3);
    f(1) = 0.0;
    f(2) = 10.0;
    f(3) = 1e6;
    KCmplx3DArray perFrequency(9, 9, 3);

    struct Case {
        int source, branch;
        double exponent;
    };
    for (const Case c : {Case{1, NOI2Ground, 0}, {3, DS, 1}, {4, DS, 0}, {5, GS, 0}}) {
        SCOPED_TRACE(c.source);
        double values[2];
        for (int t = 0; t < nTime; ++t) values[t] = Evaluate(samples[t]).noise[c.source - 1];
        const double mean = (std::fabs(values[0]) + std::fabs(values[1])) / 2;
        p.EvalNoise(c.source, I, Q, dI, dQ, V, f, perFrequency, perSample);
        for (int r = 1; r <= 9; ++r)
            for (int k = 1; k <= 9; ++k) {
                if (r == c.branch && k == c.branch) continue;
                for (int t = 1; t <= nTime; ++t) EXPECT_EQ(perSample(r, k, t), 0.0);
                for (int n = 1; n <= 3; ++n) EXPECT_EQ(perFrequency(r, k, n).re, 0.0);
            }
        for (int n = 1; n <= 3; ++n) {
            const double expected = std::pow(std::max(f(n), 1e-6), -c.exponent) * mean / 1.6015656e-20;
            EXPECT_DOUBLE_EQ(perFrequency(c.branch, c.branch, n).re, expected);
            EXPECT_EQ(perFrequency(c.branch, c.branch, n).im, 0.0);
        }
        for (int t = 1; t <= nTime; ++t)
            EXPECT_DOUBLE_EQ(perSample(c.branch, c.branch, t),
                             mean == 0 ? 1.0 : std::sqrt(std::fabs(values[t - 1]) / mean));
    }
    for (int source : {0, 9}) {
        p.EvalNoise(source, I, Q, dI, dQ, V, f, perFrequency, perSample);
        for (int b = 1; b <= 9; ++b) {
            EXPECT_EQ(perSample(b, b, 1), 0.0);
            EXPECT_EQ(perFrequency(b, b, 1).re, 0.0);
        }
    }
}

}  // namespace
