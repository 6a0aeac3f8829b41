// The numeric and complex helpers against their reference cases and
// against std::complex.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <algorithm>
#include <complex>
#include <iterator>
#include <limits>
#include <numbers>
#include <sstream>
#include <utility>

#include "Math/ComplexMath.h"
#include "Math/NumericFunctions.h"

namespace {

using Std = std::complex<double>;

void ExpectNear(const KComplex& actual, const Std& expected, double tolerance) {
    EXPECT_NEAR(actual.re, expected.real(), tolerance * (1 + std::abs(expected)));
    EXPECT_NEAR(actual.im, expected.imag(), tolerance * (1 + std::abs(expected)));
}

TEST(NumericFunctionsTest, ToleranceComparisons) {
    EXPECT_TRUE(ApproxEqual(1.0, 1.0 + 5e-11, 0));
    EXPECT_FALSE(ApproxEqual(1.0, 1.0 + 1e-9, 0));
    EXPECT_TRUE(ApproxEqual(1.0 - 5e-12, 1.0, 0));  // exponents differ by one
    EXPECT_TRUE(ApproxEqual(1e-310, -3e-312, 0));   // two subnormals
    EXPECT_FALSE(ApproxEqual(1.0, 4.0, 0.5));
    EXPECT_TRUE(ApproxEqual(1.0, 1.01, 0.1));
    EXPECT_TRUE(RelativeEqual(0.0, 1e-12, 1e-11));
    EXPECT_FALSE(RelativeEqual(2.0, 2.1, 0.01));
    EXPECT_TRUE(IsNearZero(-9e-31));
    EXPECT_FALSE(IsNearZero(1e-30));
    EXPECT_TRUE(IsEssentiallyReal({1e11, 1}));
    EXPECT_FALSE(IsEssentiallyReal({1e9, 1}));
    EXPECT_TRUE(ComplexNearEqual({1, 1}, {1, 1 + 1e-31}));
    EXPECT_TRUE(IsUnsetReal(DBL_MAX));
    EXPECT_TRUE(IsUnsetInt(INT_MAX));
}

TEST(NumericFunctionsTest, RoundingDecibelsAndWrapping) {
    EXPECT_EQ(RoundToInt(2.5), 3);
    EXPECT_EQ(RoundToInt(-2.5), -3);
    EXPECT_EQ(RoundToInt(3e9), 2147483647);
    EXPECT_EQ(RoundToInt(-3e9), INT_MIN);
    // NaN has no int: a fixed answer, not a conversion the sanitizer build refuses.
    EXPECT_EQ(RoundToInt(std::nan("")), INT_MIN);
    EXPECT_FALSE(IsWholeNumber(std::nan("")));
    EXPECT_TRUE(IsWholeNumber(4.0));
    EXPECT_FALSE(IsWholeNumber(3e9));
    EXPECT_EQ(FloorTolerant(2.99999999999999), 3.0);
    EXPECT_EQ(CeilTolerant(3.00000000000001), 3.0);
    EXPECT_EQ(RoundSignificant(3.14159, false), 3.142);
    EXPECT_EQ(RoundSignificant(1e-31, true), 0.0);
    EXPECT_EQ(SafeExp(-709.0), 0.0);
    EXPECT_EQ(SafeExp(1.0), std::exp(1.0));
    EXPECT_EQ(DbToPower(-3071), 0.0);
    EXPECT_EQ(DbToPower(3080), DBL_MAX);
    EXPECT_EQ(PowerToDb(0), -3070.0);
    EXPECT_EQ(AmplitudeToDb(-1), -6140.0);
    EXPECT_NEAR(DbToAmplitude(20), 10.0, 1e-14);
    EXPECT_EQ(WrapAngle(3.141592653589793), -3.141592653589793);
    EXPECT_EQ(WrapToRange(5, 10), 5.0);
    EXPECT_EQ(WrapToRange(-10, 10), -10.0);
    EXPECT_NEAR(WrapToRange(25, 10), 5.0, 1e-15);
    EXPECT_TRUE(IsMultipleOfTwoPi(4 * std::numbers::pi));
    EXPECT_TRUE(AnglesEqual(0.1, 0.1 + 2 * std::numbers::pi));
    EXPECT_FALSE(AnglesEqual(0.1, 0.2));
}

TEST(NumericFunctionsTest, PhaseUnwrapping) {
    double values[] = {0, 3, -3};
    UnwrapPhaseRadians(values, 3, 0);
    EXPECT_EQ(values[0], 0.0);
    EXPECT_EQ(values[1], 3.0);
    EXPECT_DOUBLE_EQ(values[2], 2 * std::numbers::pi - 3);
    // DBL_MAX entries stay; their neighbours are joined across them.
    double gaps[] = {0, DBL_MAX, 3, DBL_MAX, -3};
    UnwrapPhaseRadians(gaps, 5, 0);
    EXPECT_EQ(gaps[1], DBL_MAX);
    EXPECT_EQ(gaps[3], DBL_MAX);
    EXPECT_DOUBLE_EQ(gaps[4], 2 * std::numbers::pi - 3);
    // A reference past the end is the last element; backwards from it.
    double back[] = {3, -3};
    UnwrapPhaseRadians(back, 2, 7);
    EXPECT_DOUBLE_EQ(back[0], 3 - 2 * std::numbers::pi);
    // No elements: nothing is read or written.
    UnwrapPhaseRadians(back, 0, 0);
    EXPECT_DOUBLE_EQ(back[0], 3 - 2 * std::numbers::pi);
    EXPECT_EQ(back[1], -3.0);
}

// The unwrapping as a walk that takes off one period at a time: the
// reference for phases that move by less than a few periods per step.
void UnwrapStepwise(double* values, int count, double h) {
    double previousRaw = values[0];
    double running = values[0];
    for (int i = 1; i < count; ++i) {
        double d = values[i] - previousRaw;
        while (d < -h) d += 2 * h;
        while (d > h) d -= 2 * h;
        previousRaw = values[i];
        running += d;
        values[i] = running;
    }
}

TEST(NumericFunctionsTest, UnwrappingMatchesTheStepwiseWalkOnOrdinaryPhases) {
    const double pi = std::numbers::pi;
    // Jumps of up to four half periods in both directions, the range where
    // taking off one period at a time is exact, with half-period ties.
    const double phases[] = {0.25, 3.0, -3.0,   2.9,  -0.5,    pi,  -pi,  3 * pi, 0.1,
                             -2.5, 7.0, -5.0, 2 * pi, 1e-3, -3 * pi, 0.0, 10.0, -2.0};
    for (double h : {pi, 90.0, 180.0}) {
        SCOPED_TRACE(h);
        double unwrapped[std::size(phases)];
        double expected[std::size(phases)];
        std::copy(std::begin(phases), std::end(phases), unwrapped);
        std::copy(std::begin(phases), std::end(phases), expected);
        UnwrapPhase(unwrapped, std::size(phases), h, 0);
        UnwrapStepwise(expected, std::size(phases), h);
        for (std::size_t i = 0; i < std::size(phases); ++i) EXPECT_EQ(unwrapped[i], expected[i]) << i;
    }
}

// Values whose difference a period at a time would never bring into range
// (infinities, NaN, and numbers whose spacing exceeds a period) end the
// walk all the same. Non-finite values stay as they are and their
// neighbours are joined across them; huge finite ones land within a half
// period of the previous phase.
TEST(NumericFunctionsTest, UnwrappingEndsForInfiniteNanAndHugePhases) {
    const double pi = std::numbers::pi;
    const double inf = std::numeric_limits<double>::infinity();
    double values[] = {0.5, inf, 1.0, -inf, std::nan(""), 1e20, 2.0, 1e17, -1e300};
    UnwrapPhaseRadians(values, std::size(values), 0);
    EXPECT_EQ(values[0], 0.5);
    EXPECT_EQ(values[1], inf);
    EXPECT_EQ(values[2], 1.0);
    EXPECT_EQ(values[3], -inf);
    EXPECT_TRUE(std::isnan(values[4]));
    // Each finite phase against the last finite one before it.
    for (auto [i, previous] : {std::pair{5, 2}, {6, 5}, {7, 6}, {8, 7}}) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(std::isfinite(values[i]));
        EXPECT_LE(std::fabs(values[i] - values[previous]), pi + 1e-12);
    }
    // A non-finite reference is read as 0, like an unset one, and stays.
    double fromInf[] = {inf, 7.0};
    UnwrapPhaseRadians(fromInf, 2, 0);
    EXPECT_EQ(fromInf[0], inf);
    EXPECT_DOUBLE_EQ(fromInf[1], 7.0 - 2 * pi);
}

TEST(NumericFunctionsTest, PolarFormsReflectionsAndAxes) {
    KComplex z{0, -2};
    ToPolarForm(z, 0.017453292519943295, false, false);
    EXPECT_EQ(z, (KComplex{2, -90}));
    z = {1, 1};
    ToPolarForm(z, 1, true, true);
    EXPECT_NEAR(z.re, 10 * std::log10(std::sqrt(2.0)), 1e-14);
    EXPECT_NEAR(z.im, std::numbers::pi / 4, 1e-15);
    KComplex gamma{0, 0};
    ReflectionToImpedance(gamma, 50);
    EXPECT_EQ(gamma, (KComplex{50, 0}));
    gamma = {1, 0};
    ReflectionToImpedance(gamma, 50);
    EXPECT_EQ(gamma, (KComplex{1e100, 0}));
    gamma = {0.2, 0.3};
    ReflectionToAdmittance(gamma, 0.02);
    ExpectNear(gamma, 0.02 * (1.0 - Std(0.2, 0.3)) / (1.0 + Std(0.2, 0.3)), 1e-15);
    KComplex snap{1, 1e-12};
    EXPECT_TRUE(SnapToAxis(snap));
    EXPECT_EQ(snap.im, 0.0);
    KComplex none{3, 4};
    EXPECT_FALSE(SnapToAxis(none));
}

TEST(ComplexMathTest, ReferenceCases) {
    EXPECT_EQ(ComplexArg({0, 0}), 0.0);
    EXPECT_EQ(ComplexPow(KComplex{0, 0}, 2.0), (KComplex{0, 0}));
    EXPECT_EQ(ComplexSqrt({-4, 0}), (KComplex{0, 2}));
    EXPECT_EQ(ComplexTan({1, 300}), (KComplex{0, 1}));
    EXPECT_EQ(ComplexTanh({-40, 0.5}).re, -1.0);
    EXPECT_EQ(ComplexLog({0, 0}).re, -INFINITY);
}

// Every function against std::complex at points of every quadrant and on the axes.
TEST(ComplexMathTest, FunctionsAgreeWithStdComplex) {
    const Std points[] = {{0.3, 0.4}, {-1.2, 0.7}, {-0.5, -2.0}, {2.0, -0.3}, {0.0, 1.5}, {1.7, 0.0}, {-2.5, 0.0}};
    for (const Std& p : points) {
        SCOPED_TRACE(testing::Message() << p);
        const KComplex z{p.real(), p.imag()};
        const KComplex w{0.6, -0.4};
        const Std q(0.6, -0.4);
        ExpectNear(z + w, p + q, 0);
        ExpectNear(z - w, p - q, 0);
        ExpectNear(z * w, p * q, 1e-15);
        ExpectNear(z / w, p / q, 1e-15);
        ExpectNear(2.0 / z, 2.0 / p, 1e-15);
        ExpectNear(-z, -p, 0);
        ExpectNear(Conjugate(z), std::conj(p), 0);
        EXPECT_NEAR(ComplexAbs(z), std::abs(p), 1e-15);
        EXPECT_NEAR(ComplexNorm(z), std::norm(p), 1e-14);
        ExpectNear(ComplexExp(z), std::exp(p), 1e-14);
        ExpectNear(ComplexLog(z), std::log(p), 1e-14);
        ExpectNear(ComplexLog10(z), std::log10(p), 1e-14);
        ExpectNear(ComplexSqrt(z), std::sqrt(p), 1e-14);
        ExpectNear(ComplexPow(z, 2.5), std::pow(p, 2.5), 1e-13);
        ExpectNear(ComplexPow(z, w), std::pow(p, q), 1e-13);
        ExpectNear(ComplexPow(1.7, z), std::pow(1.7, p), 1e-13);
        ExpectNear(ComplexSin(z), std::sin(p), 1e-14);
        ExpectNear(ComplexCos(z), std::cos(p), 1e-14);
        ExpectNear(ComplexSinh(z), std::sinh(p), 1e-14);
        ExpectNear(ComplexCosh(z), std::cosh(p), 1e-14);
        ExpectNear(ComplexTan(z), std::tan(p), 1e-13);
        ExpectNear(ComplexTanh(z), std::tanh(p), 1e-13);
        // On the real axis beyond 1 the formulas take the other side of the cut.
        if (!(p.imag() == 0 && std::abs(p.real()) > 1)) {
            ExpectNear(ComplexAsin(z), std::asin(p), 1e-13);
            ExpectNear(ComplexAcos(z), std::acos(p), 1e-13);
        }
        if (p != Std(0.0, 1.5)) ExpectNear(ComplexAtan(z), std::atan(p), 1e-13);
    }
    // A negative base: log |x| + i pi.
    ExpectNear(ComplexPow(-2.0, KComplex{0.5, 0.25}), std::pow(Std(-2.0, 0.0), Std(0.5, 0.25)), 1e-14);
}

TEST(ComplexMathTest, StreamsWriteAndRead) {
    std::ostringstream out;
    out << KComplex{1, -2};
    EXPECT_EQ(out.str(), "(1, -2)");
    const struct {
        const char* text;
        KComplex value;
        bool ok;
    } cases[] = {{"(1.5, -2)", {1.5, -2}, true}, {"(3)", {3, 0}, true}, {"4", {4, 0}, true}, {"(1,2", {9, 9}, false}};
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        KComplex z{9, 9};
        in >> z;
        EXPECT_EQ(z, c.value) << c.text;
        EXPECT_EQ(!in.fail(), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_TRUE(in.bad());
        }
    }
}

}  // namespace
