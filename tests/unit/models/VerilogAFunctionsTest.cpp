// The Verilog-A functions on doubles and their derivative-carrying forms,
// against closed forms and finite differences.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "models/VerilogAFunctions.h"
#include "support/HostCapture.h"

namespace {

using zar::test::HostCaptureTest;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Compares bit patterns, so -0.0 differs from 0.0 and a NaN can match itself; EXPECT_EQ would
// treat both zeros as equal.
bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

TEST(VerilogAFunctions, AbsKeepsSignedZeroAndNaN) {
    double d = 0.0;
    EXPECT_EQ(VaAbs(-2.5), 2.5);
    EXPECT_TRUE(SameBits(VaAbs(-0.0), -0.0));
    EXPECT_TRUE(std::isnan(VaAbs(kNaN)));
    EXPECT_EQ(VaAbsD(-2.5, &d), 2.5);
    EXPECT_EQ(d, -1.0);
    // The derivative is 1 for zero, negative zero, positive values and NaN; only an input that
    // compares below zero, such as -2.5, gets -1.
    for (double x : {0.0, -0.0, 3.0, kNaN}) {
        VaAbsD(x, &d);
        EXPECT_EQ(d, 1.0) << x;
    }
}

TEST(VerilogAFunctions, MaxTakesTheSecondWhenLargerOrUnordered) {
    struct Case {
        double a, b, result, d;
    };
    // Each case is a, b, expected value and expected derivative; d is 1 exactly when b is chosen,
    // and a NaN first operand compares unordered, so b is taken.
    const Case cases[] = {
        {1.0, 2.0, 2.0, 1.0}, {2.0, 1.0, 2.0, 0.0}, {3.0, 3.0, 3.0, 0.0},
        {kNaN, 1.0, 1.0, 1.0}, {1.0, -4.0, 1.0, 0.0},
    };
    for (const auto& c : cases) {
        // d starts at -7 so a call that leaves it unwritten fails the check.
        double d = -7.0;
        EXPECT_EQ(VaMax(c.a, c.b), c.result) << c.a << " " << c.b;
        EXPECT_EQ(VaMaxD(c.a, c.b, &d), c.result);
        EXPECT_EQ(d, c.d);
    }
    double d = -7.0;
    // A NaN second operand is also unordered, so the NaN itself is returned, with d of 1.
    EXPECT_TRUE(std::isnan(VaMax(1.0, kNaN)));
    EXPECT_TRUE(std::isnan(VaMaxD(1.0, kNaN, &d)));
    EXPECT_EQ(d, 1.0);
    EXPECT_TRUE(SameBits(VaMax(-0.0, 0.0), -0.0));  // equal: the first
}

TEST(VerilogAFunctions, SelectIfAnyTestsTheBitwiseOr) {
    EXPECT_EQ(SelectIfAny(0, 0, 1.0, 2.0), 2.0);
    EXPECT_EQ(SelectIfAny(1, 0, 1.0, 2.0), 1.0);
    EXPECT_EQ(SelectIfAny(0, -3, 1.0, 2.0), 1.0);
    EXPECT_EQ(SelectIfAny(4, 2, 1.0, 2.0), 1.0);
}

// Reference value (x + sqrt(x² + 4c²)) / 2 and its slope in x, written directly, so they overflow
// for large operands where the tested function must not.
double SmoothClosedForm(double x, double c) { return (x + std::sqrt(x * x + 4 * c * c)) / 2; }
double SmoothSlope(double x, double c) { return (1 + x / std::sqrt(x * x + 4 * c * c)) / 2; }

TEST(VerilogAFunctions, SmoothPositivePartAndItsDerivativeMatchTheClosedForm) {
    // Points straddle zero and ±2 and come close to zero from both sides; c takes both signs
    // because only c² enters the closed form.
    const std::vector<double> xs = {-50.0, -3.0, -2.0, -1.0, -0.3, -1e-9, 1e-9, 0.3, 1.0, 2.0, 2.0000001, 3.0, 50.0};
    for (double c : {1.0, -1.0, 0.02, 7.5}) {
        for (double x : xs) {
            SCOPED_TRACE("x " + std::to_string(x) + " c " + std::to_string(c));
            const double value = SmoothPositivePart(x, c);
            double d = 0.0;
            // The derivative form must return the very same bits as the plain form, not just a
            // close value.
            EXPECT_TRUE(SameBits(SmoothPositivePartD(x, c, &d), value));
            EXPECT_NEAR(value, SmoothClosedForm(x, c), 1e-14 * std::max(1.0, std::fabs(x)));
            EXPECT_NEAR(d, SmoothSlope(x, c), 1e-13);
            // The step scales with the operands: for x 50 and c 1 it is 5e-5; for x 1e-9 and c
            // 0.02 it is 2e-8.
            const double h = 1e-6 * std::max(std::fabs(x), std::fabs(c));
            const double fd = (SmoothPositivePart(x + h, c) - SmoothPositivePart(x - h, c)) / (2 * h);
            EXPECT_NEAR(d, fd, 1e-6);
        }
    }
}

TEST(VerilogAFunctions, SmoothPositivePartEdges) {
    // c = 0: the plain positive part.
    for (double x : {-3.0, 2.5, 1e300}) EXPECT_EQ(SmoothPositivePart(x, 0.0), std::max(x, 0.0)) << x;
    // x = 0: |c|, with slope 1/2 from either side.
    double d = 0.0;
    EXPECT_EQ(SmoothPositivePart(0.0, -2.0), 2.0);
    EXPECT_EQ(SmoothPositivePartD(0.0, -2.0, &d), 2.0);
    EXPECT_EQ(d, 0.5);
    SmoothPositivePartD(-0.0, 2.0, &d);
    EXPECT_EQ(d, 0.5);
    // 0 / 0.
    EXPECT_TRUE(std::isnan(SmoothPositivePart(0.0, 0.0)));
    EXPECT_TRUE(std::isnan(SmoothPositivePartD(0.0, 0.0, &d)));
    // Large operands do not overflow: the closed form would.
    EXPECT_DOUBLE_EQ(SmoothPositivePart(1e200, 1e200), 1e200 * (1 + std::sqrt(5.0)) / 2);
    // For x -1e300 and c 1 the result is about c²/|x| = 1e-300, which the closed form loses
    // because x² overflows.
    EXPECT_DOUBLE_EQ(SmoothPositivePart(-1e300, 1.0), 1e-300);
    EXPECT_DOUBLE_EQ(SmoothPositivePart(1e300, 1e-10), 1e300);
    SmoothPositivePartD(-1e200, 1e200, &d);
    EXPECT_DOUBLE_EQ(d, (1 - 1 / std::sqrt(5.0)) / 2);
}

// Fixture that captures host assertion reports instead of letting them reach the user.
class VerilogAFunctionChecks : public HostCaptureTest {};

TEST_F(VerilogAFunctionChecks, MissingDerivativeOutputIsReportedAndTheValueStillReturned) {
    EXPECT_EQ(VaAbsD(-1.0, nullptr), 1.0);
    EXPECT_EQ(VaMaxD(1.0, 2.0, nullptr), 2.0);
    EXPECT_EQ(SmoothPositivePartD(0.0, 1.0, nullptr), 1.0);
    const auto reports = zar::host::RecordedAssertions();
    // Each of the three calls with a null derivative pointer files exactly one report, naming
    // expression d from mod_func.
    ASSERT_EQ(reports.size(), 3u);
    for (const auto& r : reports) {
        EXPECT_EQ(r.expression, "d");
        EXPECT_EQ(r.sourceFile, "mod_func");
        EXPECT_EQ(r.kind, "CF");
    }
}

}  // namespace
