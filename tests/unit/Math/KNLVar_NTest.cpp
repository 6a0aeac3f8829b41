// Values with pure derivatives of order 1 to 3: the primitive functions
// against their closed-form derivatives, seeding, the undefined marker,
// assignment of the used block and index checks. Composite expressions are
// checked against an independent implementation in AutodiffOracleTest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Math/KNLVar_N.h"
#include "support/HostCapture.h"

namespace {

using zar::test::HostCaptureTest;

// Dependent variable v of n, carrying orders up to maxDiff.
KNLVar_N Seeded(double value, int v, int maxDiff, int n) {
    // Starts with no derivative orders and one dependent variable; SetIndependentVar raises both,
    // and the tests below show that it never lowers either.
    KNLVar_N x(value, 0, 1);
    SetIndependentVar(x, v, maxDiff, n);
    return x;
}

// One case: the function, the point where it is evaluated, and the expected value with its first
// three pure derivatives.
struct ClosedForm {
    const char* name;
    std::function<KNLVar_N(const KNLVar_N&)> f;
    double x;
    double value, d1, d2, d3;
};

TEST(KNLVar_N, PrimitivesMatchTheirClosedForms) {
    const double s = 2.0;
    // Derivatives are plain derivatives, not Taylor coefficients: x^3 at zero gives 6 at order 3.
    // For s/x at 0.5: -2/0.25 = -8, 4/0.125 = 32 and -12/0.0625 = -192.
    const std::vector<ClosedForm> cases = {
        {"s/x", [s](const KNLVar_N& x) { return s / x; }, 0.5, 4.0, -8.0, 32.0, -192.0},
        {"s/x negative", [s](const KNLVar_N& x) { return s / x; }, -4.0, -0.5, -0.125, -0.0625, -0.046875},
        {"sqrt", [](const KNLVar_N& x) { return sqrt(x); }, 4.0, 2.0, 0.25, -0.25 / 8, 0.375 / 32},
        {"x^2.5", [](const KNLVar_N& x) { return pow(x, 2.5); }, 4.0, 32.0, 20.0, 7.5, 1.875 / 2},
        {"x^-1", [](const KNLVar_N& x) { return pow(x, -1.0); }, 2.0, 0.5, -0.25, 0.25, -0.375},
        {"x^3 at zero", [](const KNLVar_N& x) { return pow(x, 3.0); }, 0.0, 0.0, 0.0, 0.0, 6.0},
        {"x^2 at zero", [](const KNLVar_N& x) { return pow(x, 2.0); }, 0.0, 0.0, 0.0, 2.0, 0.0},
        {"x^1 at zero", [](const KNLVar_N& x) { return pow(x, 1.0); }, 0.0, 0.0, 1.0, 0.0, 0.0},
        {"x^0 at zero", [](const KNLVar_N& x) { return pow(x, 0.0); }, 0.0, 1.0, 0.0, 0.0, 0.0},
        {"x*x at zero", [](const KNLVar_N& x) { return x * x; }, 0.0, 0.0, 0.0, 2.0, 0.0},
        {"x/(x+1)", [](const KNLVar_N& x) { return x / (x + 1.0); }, 1.0, 0.5, 0.25, -0.25, 0.375},
        {"-(3x-1)", [](const KNLVar_N& x) { return -(3.0 * x - 1.0); }, 2.0, -5.0, -3.0, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One dependent variable carrying orders up to 3, so slot 0 at order k holds the k-th
        // derivative.
        const KNLVar_N r = c.f(Seeded(c.x, 0, 3, 1));
        const double expected[] = {c.d1, c.d2, c.d3};
        EXPECT_EQ(r.GetValue(), c.value);
        for (int k = 1; k <= 3; ++k) {
            const double e = expected[k - 1];
            // The tolerance is relative above magnitude 1 and absolute below it: for -192 it is
            // 1.92e-12, and for 0.25 it is 1e-14.
            EXPECT_NEAR(r.GetDiffValue(0, k), e, 1e-14 * std::max(1.0, std::fabs(e))) << "order " << k;
        }
    }
}

TEST(KNLVar_N, SquareThroughThePowerRuleIsExactEverywhere) {
    // Exact equality must hold at signed zero, at 1e-300 (whose square underflows to zero), and at
    // 1e100.
    for (double c : {0.0, -0.0, 1e-300, 0.3, -7.0, 1e100}) {
        SCOPED_TRACE(c);
        const KNLVar_N r = pow(Seeded(c, 0, 3, 1), 2.0);
        EXPECT_EQ(r.GetValue(), c * c);
        EXPECT_EQ(r.GetDiffValue(0, 1), 2 * c);
        EXPECT_EQ(r.GetDiffValue(0, 2), 2.0);
        EXPECT_EQ(r.GetDiffValue(0, 3), 0.0);
    }
}

TEST(KNLVar_N, UndefinedMarkerHasNoUsedOrders) {
    KNLVar_N x = Seeded(1.0, 0, 3, 1);
    // At x = 1 this stores 2 at order 1, 2 at order 2 and 0 at order 3.
    x = x * x;  // second derivative 2
    const KNLVar_N& marked = SetUndefined(x);
    EXPECT_EQ(&marked, &x);
    EXPECT_EQ(x.GetValue(), DBL_MAX);
    EXPECT_EQ(GetMaxOrder(x), 0);
    EXPECT_EQ(GetMaxDepVar(x), MAX_DEP_VAR);
    for (int i = 0; i < MAX_DEP_VAR; ++i)
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(x.GetDiffValue(i, k), 0.0);
    // Only the first derivatives were overwritten.
    x.MergeDependencies(KNLVar_N(0.0, 3, 1));
    EXPECT_EQ(x.GetDiffValue(0, 1), DBL_MAX);
    EXPECT_EQ(x.GetDiffValue(0, 2), 2.0);
    EXPECT_EQ(x.GetDiffValue(9, 2), 0.0);
}

TEST(KNLVar_N, SeedingAlwaysSetsTheFirstDerivative) {
    KNLVar_N x(5.0, 2, 4);
    // Asks for order 0 with two variables; the existing order 2 and count 4 stay.
    SetIndependentVar(x, 3, 0, 2);
    EXPECT_EQ(x.GetValue(), 5.0);
    EXPECT_EQ(GetMaxOrder(x), 2);  // never lowered
    EXPECT_EQ(GetMaxDepVar(x), 4);
    EXPECT_EQ(x.GetDiffValue(3, 1), 1.0);

    KNLVar_N y = Seeded(5.0, 1, 0, 2);
    // With order 0, nothing is readable, yet the seed was stored; merging raises the order to 1
    // and it appears.
    EXPECT_EQ(y.GetDiffValue(1, 1), 0.0);  // order 0 carries no derivative ...
    y.MergeDependencies(KNLVar_N(0.0, 1, 1));
    EXPECT_EQ(y.GetDiffValue(1, 1), 1.0);  // ... but the seed is there
}

TEST(KNLVar_N, ProductWithoutDependentVariablesIsThePlainProduct) {
    // Neither side has any dependent variables, so only the values multiply.
    const KNLVar_N r = KNLVar_N(3.0, 3, 0) * KNLVar_N(-0.5, 3, 0);
    EXPECT_EQ(r.GetValue(), -1.5);
    EXPECT_EQ(GetMaxDepVar(r), 0);
    EXPECT_EQ(r.GetDiffValue(0, 1), 0.0);
}

TEST(KNLVar_N, AssignmentToALargerTargetCopiesEverything) {
    KNLVar_N target = Seeded(0.0, 1, 3, 2);
    // At x = 0 variable 1 holds 0, 2 and 0 at orders 1 to 3.
    target = target * target;  // entries in variable 1, orders 1..3
    const KNLVar_N source = Seeded(4.0, 0, 1, 1);
    target = source;
    EXPECT_EQ(target.GetValue(), 4.0);
    EXPECT_EQ(GetMaxOrder(target), 1);
    EXPECT_EQ(GetMaxDepVar(target), 1);
    // Merging re-exposes two variables and order 3. Variable 1 at order 2 now reads 0 instead of
    // 2, so the copy overwrote entries outside the source's smaller block.
    target.MergeDependencies(KNLVar_N(0.0, 3, 2));
    EXPECT_EQ(target.GetDiffValue(0, 1), 1.0);
    EXPECT_EQ(target.GetDiffValue(1, 1), 0.0);
    EXPECT_EQ(target.GetDiffValue(1, 2), 0.0);
}

TEST(KNLVar_N, AssignmentFromALargerSourceCopiesItsUsedBlockOnly) {
    // The seed of variable 3 is written even though the block covers one variable at order 0.
    KNLVar_N target = Seeded(0.0, 3, 0, 1);  // entry of variable 3 outside its block
    const KNLVar_N source = Seeded(2.0, 0, 1, 2);
    target = source;
    EXPECT_EQ(target.GetValue(), 2.0);
    EXPECT_EQ(GetMaxOrder(target), 1);
    EXPECT_EQ(GetMaxDepVar(target), 2);
    EXPECT_EQ(target.GetDiffValue(0, 1), 1.0);
    // Exposing four variables shows that variable 3, outside the source's block, was left
    // untouched.
    target.MergeDependencies(KNLVar_N(0.0, 1, 4));
    EXPECT_EQ(target.GetDiffValue(3, 1), 1.0);  // kept

    const KNLVar_N copy = target;
    // Assignment to itself must keep both the value and the entry outside the block.
    target = *&target;
    EXPECT_EQ(target.GetValue(), copy.GetValue());
    EXPECT_EQ(target.GetDiffValue(3, 1), 1.0);
}

TEST(KNLVar_N, ChainRuleComposesPureDerivatives) {
    // exp(g) with g = x^2 at x = 0.5: outer derivatives all exp(g).
    const KNLVar_N g = pow(Seeded(0.5, 0, 3, 1), 2.0);
    // For g = x^2 at 0.5 the derivatives are g1 = 1, g2 = 2 and g3 = 0.
    const double e = std::exp(0.25);
    // The outer value holds e in every order: e + e t + e t^2 / 2 + e t^3 / 6 at t = 0.
    const KNLVar_N t = Seeded(0.0, 0, 3, 1);
    // Each derivative of this polynomial at t = 0 is e, so the outer function acts as exp in all
    // three orders.
    const KNLVar_N outer = (e * t + (0.5 * e) * (t * t) + (e / 6.0) * (t * t * t)) + e;
    KNLVar_N r(0.0);
    KNLVar_N::ApplyChainRule(r, outer, g);
    EXPECT_EQ(r.GetValue(), e);
    EXPECT_EQ(GetMaxOrder(r), 3);
    EXPECT_DOUBLE_EQ(r.GetDiffValue(0, 1), e);      // first of g is 1
    EXPECT_DOUBLE_EQ(r.GetDiffValue(0, 2), 3 * e);  // g1^2 + g2 with g2 = 2
    EXPECT_DOUBLE_EQ(r.GetDiffValue(0, 3), 7 * e);  // g1^3 + 3 g1 g2 + g3
}

class KNLVar_NChecks : public HostCaptureTest {};

TEST_F(KNLVar_NChecks, SeedIndexOutOfRangeIsReportedAndNothingIsWritten) {
    for (int v : {-1, MAX_DEP_VAR}) {
        SCOPED_TRACE(v);
        // Clearing before each case makes the report count apply to that index alone.
        zar::host::ClearRecordedAssertions();
        KNLVar_N x(1.0, 1, 2);
        SetIndependentVar(x, v, 1, 2);
        const auto reports = zar::host::RecordedAssertions();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].expression, "v>=0 && v<MAX_DEP_VAR");
        EXPECT_EQ(reports[0].sourceFile, "voltdiff");
        EXPECT_EQ(reports[0].kind, "PF");
        // A refused seed leaves every first derivative at zero.
        for (int i = 0; i < MAX_DEP_VAR; ++i) EXPECT_EQ(x.GetDiffValue(i, 1), 0.0);
    }
}

TEST_F(KNLVar_NChecks, DimensionsBeyondCapacityStayInsideTheStorage) {
    // An order of 5 and a count of 12 are kept as given, even beyond the storage.
    const KNLVar_N x = Seeded(3.0, 9, 5, 12);
    EXPECT_EQ(GetMaxOrder(x), 5);
    EXPECT_EQ(GetMaxDepVar(x), 12);
    const KNLVar_N y = x * x;
    // For x^2 at 3: 2 * 3 = 6 at order 1 and 2 at order 2. Variable 10 and order 4 read zero, and
    // no assertion is recorded.
    EXPECT_EQ(y.GetDiffValue(9, 1), 6.0);
    EXPECT_EQ(y.GetDiffValue(9, 2), 2.0);
    EXPECT_EQ(y.GetDiffValue(10, 1), 0.0);
    EXPECT_EQ(y.GetDiffValue(9, 4), 0.0);
    EXPECT_TRUE(AssertionExpressions().empty());
}

}  // namespace
