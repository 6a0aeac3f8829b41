// The bias-independent preparation of the GaN core equations: the entry
// quantities and temperatures, the limits and temperature scaling of the
// channel parameters and of the junction, with its geometry and side limits.
// Expected values are the model's closed forms; NaN parameters take the
// lower limit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "VADaziz/GaNCorePreparation.h"
#include "VADaziz/K_VADaziz_VA.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// This is the expected exact partial of VTHERM with respect to the thermal node's voltage.
constexpr double kBoltzmannOverQ = 1.380651e-23 / 1.602192e-19;

// The parameter defaults of the element's table, with the temperature set.
class GaNCorePreparationTest : public ::testing::Test {
protected:
    // TR 21 puts the reference at 294.15 K and the simulation temperature is 300 K, so DELTAT is
    // 5.85 in the expected values below.
    GaNCorePreparationTest() {
        p.LEVEL = 303;
        p.TYPE = 1;
        p.TR = 21;
        p.SIMULATION_TEMPERATURE = 300;
        p.VFB = -1;
        p.STVFB = 5e-4;
        p.TOX = 2e-9;
        p.EPSOX = 6.4e-11;
        p.KO = 0.5;
        p.NSLP = 0.05;
        p.PHIB = 0.95;
        p.STPHIB = -8.5e-4;
        p.NP = 1e26;
        p.QMC = 1;
        p.TOXOV = 2e-9;
        p.NOV = 5e25;
        p.BETN = 7e-2;
        p.STBET = 1;
        p.MUE = 0.5;
        p.THEMU = 1.5;
        p.STTHEMU = 1.5;
        p.FETA = 1;
        p.RS = 30;
        p.STRS = 1;
        p.THESAT = 1;
        p.STTHESAT = 1;
        p.AX = 3;
        p.ALP = 1e-2;
        p.VP = 5e-2;
        p.A1 = 1;
        p.A2 = 10;
        p.A3 = 1;
        p.STIG = 2;
        p.GC2 = 0.375;
        p.GC3 = 0.063;
        p.CHIB = 3.1;
        p.BGIDL = 41;
        p.COX = 1e-14;
        p.CGOV = 1e-15;
        p.FNT = 1;
        p.NFA = 8e22;
        p.NFB = 3e7;
        p.TRJ = 21;
        p.IMAX = 1000;
        p.CJORBOT = 1e-3;
        p.CJORSTI = 1e-9;
        p.CJORGAT = 1e-9;
        p.VBIRBOT = p.VBIRSTI = p.VBIRGAT = 1;
        p.PBOT = p.PSTI = p.PGAT = 0.5;
        p.PHIGBOT = p.PHIGSTI = p.PHIGGAT = 1.16;
        p.IDSATRBOT = 1e-12;
        p.IDSATRSTI = p.IDSATRGAT = 1e-18;
        p.CSRHBOT = 1e2;
        p.CSRHSTI = p.CSRHGAT = 1e-4;
        p.XJUNSTI = p.XJUNGAT = 1e-7;
        p.CTATBOT = 1e2;
        p.CTATSTI = p.CTATGAT = 1e-4;
        p.MEFFTATBOT = p.MEFFTATSTI = p.MEFFTATGAT = 0.25;
        p.CBBTBOT = 1e-12;
        p.CBBTSTI = p.CBBTGAT = 1e-18;
        p.FBBTRBOT = p.FBBTRSTI = p.FBBTRGAT = 1e9;
        p.STFBBTBOT = p.STFBBTSTI = p.STFBBTGAT = -1e-3;
        p.VBRBOT = p.VBRSTI = p.VBRGAT = 10;
        p.PBRBOT = p.PBRSTI = p.PBRGAT = 4;
        p.ABSOURCE = p.ABDRAIN = 1e-12;
        p.LSSOURCE = p.LGSOURCE = p.LSDRAIN = p.LGDRAIN = 1e-6;
        p.AS = p.AD = 1e-12;
        p.PS = p.PD = 1e-6;
        p.JW = 1e-6;
        p.MULT = 1;
    }

    // Each call prepares fresh quantities, so a parameter changed between calls takes effect.
    // vTint is the thermal node's rise.
    GaNCoreQuantities<double> Core(double vTint = 0.0) const {
        GaNCoreQuantities<double> q;
        PrepareCore(p, vTint, q);
        return q;
    }
    GaNJunctionQuantities Junction() const {
        GaNJunctionQuantities j;
        PrepareJunction(p, j);
        return j;
    }

    K_VADaziz_VA p;
};

// Unlike ==, comparing the representations tells -0.0 apart from 0.0 and finds two NaNs with the
// same bits equal.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_F(GaNCorePreparationTest, EntryLimitsMultiplierTypeAndReferenceTemperatures) {
    struct Case {
        const char* what;
        double K_VADaziz_VA_Imp::*parameter;
        double value;
        double GaNCoreQuantities<double>::*quantity;
        double expected;
    };
    // Through member pointers one loop covers every case, and each case restores its parameter so
    // the next one starts from the fixture. TR -300 is clipped to -273 °C, which gives 0.15 K. TRJ
    // stays in Celsius with a lower limit of -250.
    const Case cases[] = {
        {"MULT 0", &K_VADaziz_VA_Imp::MULT, 0, &GaNCoreQuantities<double>::MULTE, 0},
        {"MULT -1", &K_VADaziz_VA_Imp::MULT, -1, &GaNCoreQuantities<double>::MULTE, 0},
        {"MULT NaN", &K_VADaziz_VA_Imp::MULT, kNaN, &GaNCoreQuantities<double>::MULTE, 0},
        {"MULT 2.5", &K_VADaziz_VA_Imp::MULT, 2.5, &GaNCoreQuantities<double>::MULTE, 2.5},
        {"TR -300", &K_VADaziz_VA_Imp::TR, -300, &GaNCoreQuantities<double>::TREFK, -273 + 273.15},
        {"TR NaN", &K_VADaziz_VA_Imp::TR, kNaN, &GaNCoreQuantities<double>::TREFK, -273 + 273.15},
        {"TR 25", &K_VADaziz_VA_Imp::TR, 25, &GaNCoreQuantities<double>::TREFK, 25 + 273.15},
        {"TRJ -300", &K_VADaziz_VA_Imp::TRJ, -300, &GaNCoreQuantities<double>::TRJC, -250},
        {"TRJ NaN", &K_VADaziz_VA_Imp::TRJ, kNaN, &GaNCoreQuantities<double>::TRJC, -250},
        {"TRJ 30", &K_VADaziz_VA_Imp::TRJ, 30, &GaNCoreQuantities<double>::TRJC, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double saved = p.*c.parameter;
        p.*c.parameter = c.value;
        EXPECT_EQ(Core().*c.quantity, c.expected);
        p.*c.parameter = saved;
    }
    // After the restores, TREFK is 294.15 K. It is checked to within four ULP because the expected
    // sum is written in a different order.
    EXPECT_DOUBLE_EQ(Core().TREFK, 0.15 + 294.0);
}

TEST_F(GaNCorePreparationTest, TypeSignIsPositiveFromZeroOnAndNegativeForNaN) {
    // TYPE zero or above gives +1, while a negative TYPE or NaN gives -1.
    const std::pair<double, int> cases[] = {{0, 1}, {1, 1}, {-0.5, -1}, {-1, -1}, {kNaN, -1}};
    for (const auto& [type, sign] : cases) {
        p.TYPE = type;
        EXPECT_EQ(Core().TYPESIGN, sign) << type;
    }
}

TEST_F(GaNCorePreparationTest, ThermalVoltageAndBandGapAtThreeHundredKelvin) {
    // With p.TR = 21 and 300 K, DELTAT is 5.85 and TRATIO is 300/294.15. The thermal voltage and
    // the band gap are compared bit for bit with their closed forms.
    const auto q = Core();
    EXPECT_EQ(q.TDEV, 300);
    EXPECT_EQ(q.VTHERM, 300 * 1.380651e-23 / 1.602192e-19);
    EXPECT_EQ(q.INVVTHERM, 1 / q.VTHERM);
    EXPECT_EQ(q.EGAP, (1.179 - 300 * 9.025e-05) - 300 * 300 * 3.05e-07);
    EXPECT_EQ(q.DELTAT, 300 - (21 + 273.15));
    EXPECT_EQ(q.TRATIO, 300 / (21 + 273.15));
    EXPECT_EQ(q.TRATIOINV, (21 + 273.15) / 300);
}

TEST_F(GaNCorePreparationTest, ThermalNodeRiseActsAsAHigherDeviceTemperatureButNotOnTheJunction) {
    // The 10 V rise on the thermal node must act like a 10 K higher simulation temperature, with
    // DTA 5 kept in both. The junction temperature ignores the rise, giving 300 + 5 = 305, but
    // follows the simulation temperature.
    p.DTA = 5;
    const auto risen = Core(10.0);
    const GaNJunctionQuantities junction = Junction();
    p.SIMULATION_TEMPERATURE += 10;
    const auto warmer = Core(0.0);
    EXPECT_EQ(risen.TDEV, warmer.TDEV);
    EXPECT_EQ(risen.VTHERM, warmer.VTHERM);
    EXPECT_EQ(risen.EGAP, warmer.EGAP);
    EXPECT_EQ(risen.BETNT, warmer.BETNT);
    EXPECT_EQ(junction.TJ, 305);
    EXPECT_NE(Junction().TJ, junction.TJ);
}

// Limited parameters: the lower limit also for NaN, the upper end of ranges.
TEST_F(GaNCorePreparationTest, ChannelParametersAreLimited) {
    using Q = GaNCoreQuantities<double>;
    using P = K_VADaziz_VA_Imp;
    struct Case {
        const char* name;
        double P::*parameter;
        double Q::*limited;
        double lower;
        double upper;  // NaN: a lower limit only
    };
    const Case cases[] = {
        {"TOX", &P::TOX, &Q::TOX, 1e-10, kNaN},        {"KO", &P::KO, &Q::KO, 1e-12, kNaN},
        {"NSLP", &P::NSLP, &Q::NSLP, 0.001, kNaN},     {"DNSUB", &P::DNSUB, &Q::DNSUB, 0, 1},
        {"PHIB", &P::PHIB, &Q::PHIB, 1e-12, kNaN},     {"NP", &P::NP, &Q::NP, 0, kNaN},
        {"QMC", &P::QMC, &Q::QMC, 0, kNaN},            {"CT", &P::CT, &Q::CT, 0, kNaN},
        {"TOXOV", &P::TOXOV, &Q::TOXOV, 1e-10, kNaN},  {"NOV", &P::NOV, &Q::NOV, 1e+20, 1e+27},
        {"CF", &P::CF, &Q::CF, 0, kNaN},               {"CFB", &P::CFB, &Q::CFB, 0, 1},
        {"BETN", &P::BETN, &Q::BETN, 0, kNaN},         {"MUE", &P::MUE, &Q::MUE, 1e-20, kNaN},
        {"THEMU", &P::THEMU, &Q::THEMU, 0, kNaN},      {"CS", &P::CS, &Q::CS, 0, kNaN},
        {"XCOR", &P::XCOR, &Q::XCOR, 0, kNaN},         {"FETA", &P::FETA, &Q::FETA, 0, kNaN},
        {"RS", &P::RS, &Q::RS, 0, kNaN},               {"THESAT", &P::THESAT, &Q::THESAT, 0, kNaN},
        {"RSB", &P::RSB, &Q::RSB, -0.5, 1},            {"THESATB", &P::THESATB, &Q::THESATB, -0.5, 1},
        {"RSG", &P::RSG, &Q::RSG, -0.5, kNaN},         {"THESATG", &P::THESATG, &Q::THESATG, -0.5, kNaN},
        {"AX", &P::AX, &Q::AX, 2.0, kNaN},             {"ALP", &P::ALP, &Q::ALP, 0, kNaN},
        {"ALP1", &P::ALP1, &Q::ALP1, 0, kNaN},         {"ALP2", &P::ALP2, &Q::ALP2, 0, kNaN},
        {"VP", &P::VP, &Q::VP, 1e-10, kNaN},           {"A1", &P::A1, &Q::A1, 0, kNaN},
        {"A2", &P::A2, &Q::A2, 0, kNaN},               {"A3", &P::A3, &Q::A3, 0, kNaN},
        {"A4", &P::A4, &Q::A4, 0, kNaN},               {"GCO", &P::GCO, &Q::GCO, -10.0, 10.0},
        {"IGINV", &P::IGINV, &Q::IGINV, 0, kNaN},      {"IGOV", &P::IGOV, &Q::IGOV, 0, kNaN},
        {"GC2", &P::GC2, &Q::GC2, 0, 10.0},            {"GC3", &P::GC3, &Q::GC3, -10.0, 10.0},
        {"CHIB", &P::CHIB, &Q::CHIB, 1, kNaN},         {"AGIDL", &P::AGIDL, &Q::AGIDL, 0, kNaN},
        {"BGIDL", &P::BGIDL, &Q::BGIDL, 0, kNaN},      {"COX", &P::COX, &Q::COX, 0, kNaN},
        {"CGOV", &P::CGOV, &Q::CGOV, 0, kNaN},         {"CGBOV", &P::CGBOV, &Q::CGBOV, 0, kNaN},
        {"CFR", &P::CFR, &Q::CFR, 0, kNaN},            {"FNT", &P::FNT, &Q::FNT, 0, kNaN},
        {"NFA", &P::NFA, &Q::NFAL, 0, kNaN},           {"NFB", &P::NFB, &Q::NFBL, 0, kNaN},
        {"NFC", &P::NFC, &Q::NFCL, 0, kNaN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double saved = p.*c.parameter;
        // below always lies under the lower limit: 1e-10 gives about -1 and -0.5 gives -2. inside
        // is lower + 1 + 2|lower| for a one-sided limit, so AX's 2 gives 7, and otherwise the
        // midpoint, so NOV gives (1e20 + 1e27)/2.
        const double below = c.lower - 1.0 - std::fabs(c.lower);
        const double inside = std::isnan(c.upper) ? c.lower + 1.0 + 2 * std::fabs(c.lower) : 0.5 * (c.lower + c.upper);
        for (const auto& [value, expected] : {std::pair{below, c.lower}, std::pair{kNaN, c.lower},
                                              std::pair{c.lower, c.lower}, std::pair{inside, inside}}) {
            p.*c.parameter = value;
            EXPECT_EQ(Core().*c.limited, expected) << value;
        }
        if (!std::isnan(c.upper)) {
            // Every upper bound in the table is positive, so ten times it plus one lies above it:
            // DNSUB's 1 gives 11 and GCO's 10 gives 101.
            p.*c.parameter = c.upper * 10 + 1;
            EXPECT_EQ(Core().*c.limited, c.upper);
        }
        p.*c.parameter = saved;
    }
}

TEST_F(GaNCorePreparationTest, OverlapDopingOutsideItsRangeIsUsedAtTheBound) {
    // A doping outside [1e20, 1e27] must give exactly the KOV of the bound it passes.
    p.NOV = 1e30;
    const double atUpper = Core().KOV;
    p.NOV = 1e27;
    EXPECT_EQ(atUpper, Core().KOV);
    p.NOV = 0;
    const double atLower = Core().KOV;
    p.NOV = 1e20;
    EXPECT_EQ(atLower, Core().KOV);
}

TEST_F(GaNCorePreparationTest, PolyDepletionAndQuantumShift) {
    // Both zero and NaN for NP turn poly depletion off.
    p.NP = 0;
    EXPECT_EQ(Core().GPOLY, 0);
    p.NP = kNaN;
    EXPECT_EQ(Core().GPOLY, 0);
    // NP below both lower bounds (8e7 / TOX^2 = 2e25 and 3e25): NPEFF = 3e25.
    p.NP = 1e20;
    const auto q = Core();
    // The oxide capacitance per area is EPSOX / TOX = 6.4e-11 / 2e-9 = 0.032.
    const double coxArea = 6.4e-11 / 2e-9;
    EXPECT_EQ(q.GPOLY, ((coxArea + coxArea) * coxArea * q.VTHERM) / ((3e+25 * 1.602192e-19) * 1.045e-10));
    p.NP = 1e26;
    // 1e26 lies above both lower bounds, so it enters GPOLY directly.
    EXPECT_EQ(Core().GPOLY, ((coxArea + coxArea) * coxArea * q.VTHERM) / ((1e26 * 1.602192e-19) * 1.045e-10));

    p.QMC = 0;
    // QMC 0 turns the quantum shift off. With QMC 1 the shift depends on TYPE, and TYPE -1
    // multiplies it by a fixed factor.
    EXPECT_EQ(Core().QMSHIFT, 0);
    p.QMC = 1;
    const double shift = std::pow(coxArea, 0.6666667) * (1 * 2.3807972);
    EXPECT_EQ(Core().QMSHIFT, shift);
    p.TYPE = -1;
    EXPECT_EQ(Core().QMSHIFT, shift * 1.2514650134837189);
}

TEST_F(GaNCorePreparationTest, MobilityExponentAndGateChargeShapeFollowTypeAndSign) {
    p.FETA = 1;
    // With FETA 1, ETAMOB is 0.5 for TYPE +1 and 0.3333333 for TYPE -1.
    EXPECT_EQ(Core().ETAMOB, 0.5);
    p.TYPE = -1;
    EXPECT_EQ(Core().ETAMOB, 0.3333333);

    // A non-negative GC3 gives GCQ = 0. The two negative cases give 0.495 for GC2 10, GC3 -10 and
    // 0.2475 for GC2 1, GC3 -2.
    const std::tuple<double, double, double> gcq[] = {{0.375, 0, 0}, {0.375, 0.063, 0}, {10, -10, 0.495}, {1, -2, 0.2475}};
    for (const auto& [gc2, gc3, expected] : gcq) {
        p.GC2 = gc2;
        p.GC3 = gc3;
        EXPECT_DOUBLE_EQ(Core().GCQ, expected) << gc2 << " " << gc3;
    }
}

TEST_F(GaNCorePreparationTest, LeakageSlopeVanishesWhenItsTemperatureFactorDoes) {
    // DELTAT = 300 - 294.15; STBGIDL such that 1 + DELTAT * STBGIDL <= 0.
    p.STBGIDL = -1.0 / (300 - (21 + 273.15));
    // -1/DELTAT brings the temperature factor 1 + DELTAT·STBGIDL to zero within rounding, and -2
    // takes it well below. Both must give exactly 0.
    EXPECT_EQ(Core().BGIDLT, 0);
    p.STBGIDL = -2.0;
    EXPECT_EQ(Core().BGIDLT, 0);
    p.STBGIDL = 0;
    // STBGIDL 0 leaves a factor of 1, giving the unscaled BGIDL·TOX·500000000.0.
    EXPECT_EQ(Core().BGIDLT, ((1.0 * 41) * 2e-9) * 500000000.0);
}

TEST_F(GaNCorePreparationTest, SurfacePotentialStaysPositiveFarBelowZero) {
    p.PHIB = 1e-12;
    p.STPHIB = -1.0;  // DELTAT * STPHIB + PHIB is about -5.85 at 300 K
    // The linear value is about -5.85, yet BPOT must stay strictly inside (0, 1e-12), and SQRTBPOT
    // must be its exact root.
    const auto q = Core();
    EXPECT_GT(q.BPOT, 0);
    EXPECT_LT(q.BPOT, 1e-12);
    EXPECT_EQ(q.SQRTBPOT, std::sqrt(q.BPOT));
}

// The quantities that depend on the thermal node, on KNLVar: the value is
// that of the double instance bit for bit, and the partial with respect to
// the thermal node's voltage agrees with a central difference.
#define GAN_THERMAL_QUANTITIES(X)                                                                                   \
    X(TDEV) X(DELTAT) X(TRATIO) X(TRATIOINV) X(VTHERM) X(INVVTHERM) X(EGAP) X(VTHERMCT) X(INVVTHERMCT) X(VFBT)    \
        X(BPOT) X(KOT) X(GPOLY) X(VTHERMSQ100) X(SQRTBPOT) X(BPOT95) X(BPOTEPSSQ) X(BPOTLIM) X(BPOTLIMNEG) X(KOV)  \
            X(KOVSQ) X(KOVFACT) X(INVKOVFACT) X(KOVFACTEPS) X(BETNT) X(THEMUT) X(MUET) X(CST) X(XCORT) X(RST)     \
                X(THESATT) X(VTHERMCTLN50) X(A2T) X(IGINVT) X(IGOVT) X(BPOTEG) X(GCOVTCT) X(GCOVT) X(BGIDLT)       \
                    X(NOISETH) X(INVKOVFACT2)

TEST_F(GaNCorePreparationTest, DerivativeInstanceGivesTheSameValuesAndTheThermalPartials) {
    // These nonzero temperature coefficients and gate parameters make the listed quantities depend
    // on temperature, so their partials are not trivially zero.
    p.CT = 0.3;
    p.CS = 0.2;
    p.XCOR = 0.1;
    p.STCS = -1;
    p.STXCOR = 0.5;
    p.STA2 = 0.7;
    p.IGINV = 1e-3;
    p.IGOV = 2e-3;
    p.GCO = 0.4;
    p.STBGIDL = 1e-3;
    const double vt = 3.0;
    KNLVar t(vt, 0, 1);
    // The macro below reads the partial at index 3 and expects zero at the other eight of the
    // indices 0 to 8.
    SetIndependentVar(t, 3, 1, 9);
    GaNCoreQuantities<KNLVar> d;
    PrepareCore(p, t, d);
    const auto q = Core(vt);
    // The central difference uses a step of 1e-4 V on each side of 3 V. Its tolerance is 1e-6
    // relative to the difference, with a floor scaled by the value.
    const double h = 1e-4;
    const auto up = Core(vt + h);
    const auto down = Core(vt - h);
#define GAN_CHECK(name)                                                                                  \
    {                                                                                                    \
        SCOPED_TRACE(#name);                                                                             \
        EXPECT_TRUE(SameBits(d.name.GetValue(), q.name)) << d.name.GetValue() << " " << q.name;          \
        const double fd = (up.name - down.name) / (2 * h);                                               \
        EXPECT_NEAR(d.name.GetDiffValue(3, 1), fd, 1e-6 * std::fabs(fd) + 1e-12 * std::fabs(q.name) + 1e-30); \
        for (int k = 0; k < 9; ++k)                                                                      \
            if (k != 3) { EXPECT_EQ(d.name.GetDiffValue(k, 1), 0.0); }                                   \
    }
    // Each quantity in the list is checked for bit-identical values, for its thermal partial and
    // for zero partials in every other direction.
    GAN_THERMAL_QUANTITIES(GAN_CHECK)
#undef GAN_CHECK
    EXPECT_EQ(d.VTHERM.GetDiffValue(3, 1), kBoltzmannOverQ);
}

// Junction: limits, then the temperature scaling.
TEST_F(GaNCorePreparationTest, JunctionParametersAreLimited) {
    using J = GaNJunctionQuantities;
    using P = K_VADaziz_VA_Imp;
    struct Case {
        const char* name;
        double P::*parameter;
        double J::*limited;
        double lower;
    };
    const Case cases[] = {
        {"IMAX", &P::IMAX, &J::IMAX, 1e-12},
        {"CJORBOT", &P::CJORBOT, &J::CJORBOT, 1e-12},
        {"CJORSTI", &P::CJORSTI, &J::CJORSTI, 1e-18},
        {"CJORGAT", &P::CJORGAT, &J::CJORGAT, 1e-18},
        {"VBIRBOT", &P::VBIRBOT, &J::VBIRBOT, 0.05},
        {"VBIRSTI", &P::VBIRSTI, &J::VBIRSTI, 0.05},
        {"VBIRGAT", &P::VBIRGAT, &J::VBIRGAT, 0.05},
        {"IDSATRBOT", &P::IDSATRBOT, &J::IDSATRBOT, 0},
        {"IDSATRSTI", &P::IDSATRSTI, &J::IDSATRSTI, 0},
        {"IDSATRGAT", &P::IDSATRGAT, &J::IDSATRGAT, 0},
        {"CSRHBOT", &P::CSRHBOT, &J::CSRHBOT, 0},
        {"CSRHSTI", &P::CSRHSTI, &J::CSRHSTI, 0},
        {"CSRHGAT", &P::CSRHGAT, &J::CSRHGAT, 0},
        {"XJUNSTI", &P::XJUNSTI, &J::XJUNSTI, 1e-09},
        {"XJUNGAT", &P::XJUNGAT, &J::XJUNGAT, 1e-09},
        {"CTATBOT", &P::CTATBOT, &J::CTATBOT, 0},
        {"CTATSTI", &P::CTATSTI, &J::CTATSTI, 0},
        {"CTATGAT", &P::CTATGAT, &J::CTATGAT, 0},
        {"MEFFTATBOT", &P::MEFFTATBOT, &J::MEFFTATBOT, 0.01},
        {"MEFFTATSTI", &P::MEFFTATSTI, &J::MEFFTATSTI, 0.01},
        {"MEFFTATGAT", &P::MEFFTATGAT, &J::MEFFTATGAT, 0.01},
        {"CBBTBOT", &P::CBBTBOT, &J::CBBTBOT, 0},
        {"CBBTSTI", &P::CBBTSTI, &J::CBBTSTI, 0},
        {"CBBTGAT", &P::CBBTGAT, &J::CBBTGAT, 0},
        {"VBRBOT", &P::VBRBOT, &J::VBRBOT, 0.1},
        {"VBRSTI", &P::VBRSTI, &J::VBRSTI, 0.1},
        {"VBRGAT", &P::VBRGAT, &J::VBRGAT, 0.1},
        {"PBRBOT", &P::PBRBOT, &J::PBRBOT, 0.1},
        {"PBRSTI", &P::PBRSTI, &J::PBRSTI, 0.1},
        {"PBRGAT", &P::PBRGAT, &J::PBRGAT, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double saved = p.*c.parameter;
        for (const auto& [value, expected] :
             {std::pair{-1.0, c.lower}, std::pair{kNaN, c.lower}, std::pair{c.lower, c.lower}, std::pair{3.0, 3.0}}) {
            p.*c.parameter = value;
            EXPECT_EQ(Junction().*c.limited, expected) << value;
        }
        p.*c.parameter = saved;
    }
    // Grading coefficients: [0.05, 0.95], the lower end for NaN.
    for (double J::*grading : {&J::PBOT, &J::PSTI, &J::PGAT}) {
        for (const auto& [value, expected] : {std::pair{0.0, 0.05}, std::pair{kNaN, 0.05}, std::pair{0.05, 0.05},
                                              std::pair{0.3, 0.3}, std::pair{0.95, 0.95}, std::pair{2.0, 0.95}}) {
            // All three grading coefficients are set together while one member is read, so each
            // pass of the outer loop checks one of them against [0.05, 0.95].
            p.PBOT = p.PSTI = p.PGAT = value;
            EXPECT_EQ(Junction().*grading, expected) << value;
        }
    }
}

TEST_F(GaNCorePreparationTest, JunctionTemperatureHasItsOwnLowerLimit) {
    // 10 K lies below the -250 °C lower limit, so TJ becomes -250 + 273.15. In double arithmetic
    // that sum is the long literal above, and NaN gives the same value.
    p.SIMULATION_TEMPERATURE = 10;
    const auto j = Junction();
    EXPECT_EQ(j.TJ, 23.149999999999977);
    EXPECT_EQ(j.TJ, -250 + 273.15);
    p.SIMULATION_TEMPERATURE = kNaN;
    EXPECT_EQ(Junction().TJ, 23.149999999999977);
    p.SIMULATION_TEMPERATURE = 300;
    p.DTA = 2;
    // DTA 2 raises the junction to 302 K. TRJK is the junction reference, 21 °C in kelvin.
    EXPECT_EQ(Junction().TJ, 302);
    EXPECT_EQ(Junction().VTHERMJ, 8.617263099553611e-05 * 302);
    EXPECT_EQ(Junction().TRJK, 21 + 273.15);
}

TEST_F(GaNCorePreparationTest, AtTheReferenceTemperatureTheIntrinsicDensityIsOne) {
    // At the junction's reference temperature, DTJ is zero, so the intrinsic ratios are exactly 1
    // and the tunnelling fields and saturation currents keep their reference values.
    p.SIMULATION_TEMPERATURE = p.TRJ + 273.15;
    const auto j = Junction();
    EXPECT_EQ(j.DTJ, 0);
    for (double nir : {j.NIRBOT, j.NIRSTI, j.NIRGAT}) EXPECT_EQ(nir, 1);
    EXPECT_EQ(j.FBBTBOT, p.FBBTRBOT);
    EXPECT_EQ(j.FBBTSTI, p.FBBTRSTI);
    EXPECT_EQ(j.FBBTGAT, p.FBBTRGAT);
    EXPECT_EQ(j.ISATBOT, p.IDSATRBOT);
    // VBIT = VBIR, so VBI is the smooth lower limit of 0.05 applied to VBIR.
    const double vt = 8.617263099553611e-05 * j.TJ;
    // This is the smooth lower limit of VBIR = 1 at 0.05: VBI = vt·ln(1 + e^((0.05 - 1)/vt)) + 1,
    // slightly above 1.
    const double vbi = std::log(std::exp((0.05 - 1.0) * (1 / vt)) + 1.0) * vt + 1.0;
    EXPECT_EQ(j.VBIBOT, vbi);
    // CJBOT is CJORBOT scaled by (VBIR/VBI)^PBOT with PBOT 0.5, and QJPREF is VBI·CJ/(1 - P).
    EXPECT_EQ(j.CJBOT, std::pow((1 / vbi) * 1.0, 0.5) * 1e-3);
    EXPECT_EQ(j.QJPREFBOT, (vbi * j.CJBOT) * (1 / (1 - 0.5)));
    EXPECT_EQ(j.CJ2STI, j.CJSTI * 2.0);
    // At the lower limit of VBIR the smoothing adds VTHERMJ ln 2.
    p.VBIRGAT = 0.05;
    // At VBIR = 0.05 the exponent is zero, so the smoothing adds vt·ln(1 + 1).
    EXPECT_DOUBLE_EQ(Junction().VBIGAT, std::log(2.0) * vt + 0.05);
}

TEST_F(GaNCorePreparationTest, JunctionConstantsOfTunnellingAndBreakdown) {
    const auto j = Junction();
    EXPECT_EQ(j.ATAT1, (4.539267000000001 - 1 / (0.5178164097564 * 0.5178164097564)) / 3.0);
    EXPECT_EQ(j.ATAT2, 0.7078534000000001 - j.ATAT1);
    // The bottom depletion width is 1.045e-10 / CJORBOT, and the edge widths also carry XJUN. BRF
    // is 1/(1 - 0.999^PBR) with PBR 4, and the breakdown slope uses VBR 10.
    EXPECT_EQ(j.WDEPBOT, 1.045e-10 / 1e-3);
    EXPECT_EQ(j.WDEPSTI, (1e-7 * 1.045e-10) / 1e-9);
    EXPECT_EQ(j.INVWDEPGAT, 1 / j.WDEPGAT);
    const double brf = 1 / (1 - std::pow(0.999, 4.0));
    EXPECT_EQ(j.BRFBOT, brf);
    EXPECT_EQ(j.BRSLOPESTI, -((std::pow(0.999, 4.0 - 1) * (brf * brf)) * 4.0 * (1 / 10.0)));
    EXPECT_EQ(j.INVVBIRGAT, 1.0);
    EXPECT_GT(j.TATBOT, 0);
    // The half band gap exceeds the thermal voltage at 300 K.
    EXPECT_GT(j.NEHALFBOT, 1);
}

TEST_F(GaNCorePreparationTest, WithoutJunctionsGeometryAndSideLimitsAreZero) {
    // SWJUNCAP 0 must zero every geometry and side limit while leaving the temperature scaling in
    // place.
    p.SWJUNCAP = 0;
    const auto j = Junction();
    for (double v : {j.ABSRC, j.LSSRC, j.LGSRC, j.ABDRN, j.LSDRN, j.LGDRN, j.VJLIMS, j.VJLIMD, j.VBIMINS, j.VBIMIND,
                     j.VBIMIN10S, j.VBIMIN10D, j.VFWDS, j.VFWDD, j.VBIRMINS, j.VBIRMIND})
        EXPECT_EQ(v, 0);
    // The temperature scaling does not depend on the geometry.
    EXPECT_GT(j.VBIBOT, 0);
}

TEST_F(GaNCorePreparationTest, GeometryFollowsTheJunctionSwitch) {
    p.AS = 2e-12;
    p.PS = 3e-6;
    p.AD = -1;
    p.PD = 4e-6;
    p.JW = 1e-6;
    p.ABSOURCE = 5e-12;
    p.LSSOURCE = -1;
    p.LGSOURCE = 6e-6;
    p.ABDRAIN = 7e-12;
    p.LSDRAIN = 8e-6;
    p.LGDRAIN = kNaN;
    struct Case {
        double swjuncap;
        double ab, ls, lg, abD, lsD, lgD;
    };
    // SWJUNCAP 2 and 3 take AS, PS, AD and PD, with JW as the gate edge. Switch 3 also subtracts
    // JW from the perimeter, so 3e-6 becomes 2e-6. Switches 1 and 5 and NaN take ABSOURCE and the
    // others. Negative or NaN entries such as AD -1, LSSOURCE -1 and LGDRAIN NaN become 0.
    const Case cases[] = {
        {2, 2e-12, 3e-6, 1e-6, 0, 4e-6, 1e-6},
        {3, 2e-12, 3e-6 - 1e-6, 1e-6, 0, 4e-6 - 1e-6, 1e-6},
        {1, 5e-12, 0, 6e-6, 7e-12, 8e-6, 0},
        {5, 5e-12, 0, 6e-6, 7e-12, 8e-6, 0},
        {kNaN, 5e-12, 0, 6e-6, 7e-12, 8e-6, 0},
    };
    for (const Case& c : cases) {
        p.SWJUNCAP = c.swjuncap;
        const auto j = Junction();
        EXPECT_EQ(j.ABSRC, c.ab) << c.swjuncap;
        EXPECT_EQ(j.LSSRC, c.ls) << c.swjuncap;
        EXPECT_EQ(j.LGSRC, c.lg) << c.swjuncap;
        EXPECT_EQ(j.ABDRN, c.abD) << c.swjuncap;
        EXPECT_EQ(j.LSDRN, c.lsD) << c.swjuncap;
        EXPECT_EQ(j.LGDRN, c.lgD) << c.swjuncap;
    }
}

TEST_F(GaNCorePreparationTest, SideLimitsOfAFullGeometry) {
    p.SWJUNCAP = 1;
    p.VBIRSTI = 0.8;  // the STI component has the smallest built-in voltage
    p.PSTI = 0.4;
    const auto j = Junction();
    const double vj = j.VTHERMJ;
    // Each component's voltage limit is vt·ln(1 + IMAX/(size·ISAT)), using the bottom area 1e-12
    // and the edge lengths 1e-6 from the fixture. VJLIM is the smallest of the three.
    const double vmaxBot = vj * std::log(1 + j.IMAX / (1e-12 * j.ISATBOT));
    const double vmaxSti = vj * std::log(j.IMAX / (1e-6 * j.ISATSTI) + 1);
    const double vmaxGat = vj * std::log(j.IMAX / (1e-6 * j.ISATGAT) + 1);
    EXPECT_EQ(j.VJLIMS, std::min({vmaxBot, vmaxSti, vmaxGat}));
    EXPECT_EQ(j.VJLIMD, j.VJLIMS);
    EXPECT_LT(j.VBISTI, j.VBIBOT);
    EXPECT_EQ(j.VBIMINS, j.VBISTI);
    // With PSTI 0.4, VFWD is (1 - 2^(-2.5))·VBISTI, and VBIRMIN is 0.8 - 0.05 = 0.75. The drain
    // side has the same geometry and matches the source.
    EXPECT_EQ(j.VBIMIN10S, 0.1 * j.VBISTI);
    EXPECT_EQ(j.VFWDS, (1 - std::pow(2.0, -1.0 / 0.4)) * j.VBISTI);
    EXPECT_EQ(j.VBIRMINS, 0.8 - 0.05);
    EXPECT_EQ(j.VBIRMIND, j.VBIRMINS);
}

TEST_F(GaNCorePreparationTest, AMissingSideComponentCountsWithTheSumOfTheOthers) {
    // SWJUNCAP 3 with PS = JW: no STI edge on the source side.
    p.SWJUNCAP = 3;
    // With PS equal to JW, the source side has no STI edge. PD = 3·JW leaves the drain an STI edge
    // of 2·JW.
    p.PS = p.JW;
    p.PD = 3 * p.JW;
    p.VBIRGAT = 0.3;
    p.VBIRSTI = 0.2;
    const auto j = Junction();
    EXPECT_EQ(j.LSSRC, 0);
    const double vj = j.VTHERMJ;
    const double vmaxBot = vj * std::log(1 + j.IMAX / (1e-12 * j.ISATBOT));
    const double vmaxGat = vj * std::log(j.IMAX / (1e-6 * j.ISATGAT) + 1);
    // The missing STI component counts as 1e8 in the voltage limit. For VBIMIN and VBIRMIN it
    // counts as the sum of the other two, so the source's VBIRMIN is min(1, 1.3, 0.3) - 0.05 =
    // 0.25.
    EXPECT_EQ(j.VJLIMS, std::min({vmaxBot, 1.0e8, vmaxGat}));
    // VBIEFFSTI = VBIGAT + VBIBOT > VBIGAT, so the gate edge sets the minimum.
    EXPECT_EQ(j.VBIMINS, std::min({j.VBIBOT, j.VBIGAT + j.VBIBOT, j.VBIGAT}));
    EXPECT_EQ(j.VBIRMINS, std::min({1.0, 0.3 + 1.0, 0.3}) - 0.05);
    // The drain side keeps its STI edge, the smallest component.
    EXPECT_EQ(j.VBIMIND, j.VBISTI);
    // On the drain, the STI edge has the smallest VBIR, 0.2, which gives 0.15.
    EXPECT_EQ(j.VBIRMIND, 0.2 - 0.05);
}

TEST_F(GaNCorePreparationTest, ASideWithoutGeometryHasNoForwardLimit) {
    p.SWJUNCAP = 1;
    // With all three source sizes zero, the forward limit is 1e8 and VFWD is 0. Each minimum uses
    // pairwise sums, so VBIRMINS is (0.7 + 0.5) - 0.05 = 1.15.
    p.ABSOURCE = p.LSSOURCE = p.LGSOURCE = 0;
    p.VBIRBOT = 0.9;
    p.VBIRSTI = 0.7;
    p.VBIRGAT = 0.5;
    const auto j = Junction();
    EXPECT_EQ(j.VJLIMS, 1.0e8);
    EXPECT_EQ(j.VBIMINS, std::min({j.VBISTI + j.VBIGAT, j.VBIGAT + j.VBIBOT, j.VBISTI + j.VBIBOT}));
    EXPECT_EQ(j.VBIMINS, j.VBISTI + j.VBIGAT);
    EXPECT_EQ(j.VFWDS, 0);
    EXPECT_EQ(j.VBIRMINS, (0.7 + 0.5) - 0.05);
    // The drain side is unaffected.
    EXPECT_EQ(j.VBIMIND, j.VBIGAT);
    // The drain keeps its geometry, so its gate edge, which has the smallest VBIR (0.5), sets
    // VBIMIND, and VFWDD uses PGAT 0.5.
    EXPECT_EQ(j.VFWDD, (1 - std::pow(2.0, -1.0 / 0.5)) * j.VBIGAT);
}

}  // namespace
