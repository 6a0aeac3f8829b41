// First-derivative values: masks, seeding, the undefined marker, the chain
// rule helpers and index checks. Derivatives of composite expressions are
// checked against an independent implementation in AutodiffOracleTest.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Math/KNLVar.h"
#include "support/HostCapture.h"

namespace {

using zar::test::HostCaptureTest;

// Dependent variable v of n with the given value and a unit partial.
KNLVar Seeded(double value, int v, int n) {
    KNLVar x(value, 0, 1);
    SetIndependentVar(x, v, 1, n);
    return x;
}

std::vector<double> Partials(const KNLVar& x) {
    std::vector<double> out;
    for (int i = 0; i < MAX_DEP_VAR; ++i) out.push_back(x.GetDiffValue(i, 1));
    return out;
}

TEST(KNLVar, ConstantPlusSeededVariableCarriesTheVariablesPartial) {
    const KNLVar sum = KNLVar(3.0, 0, 1) + Seeded(0.25, 0, 1);
    EXPECT_EQ(sum.GetValue(), 3.25);
    EXPECT_EQ(GetMaxOrder(sum), 0b1);
    EXPECT_EQ(sum.GetDiffValue(0, 1), 1.0);
}

TEST(KNLVar, ProductOfDisjointMasksHasTheUnionMask) {
    KNLVar a = Seeded(2.0, 1, 4);
    a.AddToDeriv(3, 0.5);  // a depends on variables 1 and 3
    const KNLVar b = Seeded(5.0, 2, 4);
    const KNLVar p = a * b;
    EXPECT_EQ(p.GetValue(), 10.0);
    EXPECT_EQ(GetMaxOrder(p), 0b1110);
    EXPECT_EQ(Partials(p), (std::vector<double>{0, 1.0 * 5.0, 2.0 * 1.0, 0.5 * 5.0, 0, 0, 0, 0, 0, 0}));
}

TEST(KNLVar, UndefinedMarkerReadsMaxInEveryPartial) {
    KNLVar x = Seeded(1.0, 0, 2);
    const KNLVar& marked = SetUndefined(x);
    EXPECT_EQ(&marked, &x);
    EXPECT_EQ(x.GetValue(), DBL_MAX);
    EXPECT_EQ(GetMaxOrder(x), 0);
    EXPECT_EQ(GetMaxDepVar(x), MAX_DEP_VAR);
    EXPECT_EQ(Partials(x), std::vector<double>(MAX_DEP_VAR, DBL_MAX));
}

TEST(KNLVar, SeedingClearsPartialsAndMarksOnlyWithASeed) {
    KNLVar x(7.0, 0b100, 2);
    x.AddToDeriv(1, 4.0);
    SetIndependentVar(x, 0, 0, 3);
    EXPECT_EQ(x.GetValue(), 7.0);
    EXPECT_EQ(GetMaxDepVar(x), 3);
    EXPECT_EQ(GetMaxOrder(x), 0b110);  // earlier marks stay
    EXPECT_EQ(Partials(x), std::vector<double>(MAX_DEP_VAR, 0.0));

    SetIndependentVar(x, 0, 1, 2);
    EXPECT_EQ(GetMaxDepVar(x), 3);  // never lowered
    EXPECT_EQ(GetMaxOrder(x), 0b111);
    EXPECT_EQ(x.GetDiffValue(0, 1), 1.0);
}

TEST(KNLVar, PartialsOutsideTheMaskKeepWhatTheyHeld) {
    // An undefined output has every partial at DBL_MAX and an empty mask:
    // adding a constant keeps them, a fresh result (negation) starts at zero.
    KNLVar undefined(0.0);
    SetUndefined(undefined);
    EXPECT_EQ(Partials(undefined + 1.0), std::vector<double>(MAX_DEP_VAR, DBL_MAX));
    EXPECT_EQ(Partials(-undefined), std::vector<double>(MAX_DEP_VAR, 0.0));
}

TEST(KNLVar, PartialsAtOrBeyondMaxDepVarAreNotRead) {
    KNLVar x = Seeded(2.0, 3, 4);
    x.SetMaxDepVar(2);
    EXPECT_EQ(x.GetDiffValue(3, 1), 0.0);
    KNLVar y = x * x;
    y.SetMaxDepVar(4);
    EXPECT_EQ(y.GetDiffValue(3, 1), 0.0);
    EXPECT_EQ(GetMaxOrder(y), 0b1000);  // the mark travels, the partial does not
}

TEST(KNLVar, ChainRuleAppliesOuterDerivativesPerSlot) {
    // exp of g = v0 * v2, with the outer derivative exp(g) in g's slots.
    const KNLVar g = Seeded(0.5, 0, 3) * Seeded(1.5, 2, 3);
    KNLVar f(std::exp(g.GetValue()), 0, 3);
    f.AddToDeriv(0, std::exp(g.GetValue()));
    f.AddToDeriv(2, std::exp(g.GetValue()));
    KNLVar r(0.0);
    KNLVar::ApplyChainRule(r, f, g);
    EXPECT_EQ(r.GetValue(), std::exp(0.75));
    EXPECT_EQ(GetMaxOrder(r), 0b101);
    EXPECT_DOUBLE_EQ(r.GetDiffValue(0, 1), std::exp(0.75) * 1.5);
    EXPECT_DOUBLE_EQ(r.GetDiffValue(2, 1), std::exp(0.75) * 0.5);
    EXPECT_EQ(r.GetDiffValue(1, 1), 0.0);
}

TEST(KNLVar, OutputsBuiltFromValueAndPartials) {
    // The way hand-differentiated equations assemble an output.
    KNLVar out(0.0, 0, 1);
    out.SetMaxDepVar(9);
    out.AddToValue(1.25);
    out.AddToDeriv(8, 0.0);  // marked even when nothing is added
    out.AddToDeriv(4, 2.0);
    out.AddToDeriv(4, 1.0);
    EXPECT_EQ(out.GetValue(), 1.25);
    EXPECT_EQ(GetMaxOrder(out), (1 << 8) | (1 << 4));
    EXPECT_EQ(out.GetDiffValue(4, 1), 3.0);
    EXPECT_EQ(out.MarkDepVar(2), 1u << 2);
}

TEST(KNLVar, ComparisonAndQuotientUseTheValues) {
    const KNLVar a = Seeded(1.0, 0, 2);
    const KNLVar b = Seeded(3.0, 1, 2);
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    // The quotient's value is the plain double quotient, not a * (1 / b).
    EXPECT_EQ((a / b).GetValue(), 1.0 / 3.0);
    const KNLVar q = KNLVar(3.0) / KNLVar(10.0);
    EXPECT_EQ(q.GetValue(), 3.0 / 10.0);
    EXPECT_NE(q.GetValue(), 3.0 * (1.0 / 10.0));
}

TEST(KNLVar, ZeroPowerAtZeroBaseHasZeroDerivative) {
    const KNLVar x = Seeded(0.0, 0, 1);
    const KNLVar r = pow(x, 0.0);
    EXPECT_EQ(r.GetValue(), 1.0);
    EXPECT_EQ(r.GetDiffValue(0, 1), 0.0);
    EXPECT_EQ(pow(x, 2.0).GetDiffValue(0, 1), 0.0);
}

TEST(KNLVar, NonFiniteResultsPropagate) {
    const KNLVar x = Seeded(-1.0, 0, 1);
    EXPECT_TRUE(std::isnan(sqrt(x).GetValue()));
    EXPECT_TRUE(std::isnan(sqrt(x).GetDiffValue(0, 1)));
    const KNLVar y = 1.0 / Seeded(0.0, 0, 1);
    EXPECT_TRUE(std::isinf(y.GetValue()));
}

class KNLVarChecks : public HostCaptureTest {};

struct IndexCase {
    const char* name;
    std::function<void(KNLVar&)> call;
    const char* expression;
};

TEST_F(KNLVarChecks, IndicesOutOfRangeAreReportedAndNothingIsWritten) {
    const std::vector<IndexCase> cases = {
        {"seed 10", [](KNLVar& x) { SetIndependentVar(x, 10, 1, 2); }, "v>=0 && v<MAX_DEP_VAR"},
        {"seed -1", [](KNLVar& x) { SetIndependentVar(x, -1, 1, 2); }, "v>=0 && v<MAX_DEP_VAR"},
        {"max 0", [](KNLVar& x) { x.SetMaxDepVar(0); }, "n>0 && n<=MAX_DEP_VAR"},
        {"max 11", [](KNLVar& x) { x.SetMaxDepVar(11); }, "n>0 && n<=MAX_DEP_VAR"},
        {"mark at max", [](KNLVar& x) { x.MarkDepVar(2); }, "n>=0 && n<maxDepVar"},
        {"deriv -1", [](KNLVar& x) { x.AddToDeriv(-1, 1.0); }, "depVar>=0 && depVar<maxDepVar"},
        {"deriv at max", [](KNLVar& x) { x.AddToDeriv(2, 1.0); }, "depVar>=0 && depVar<maxDepVar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zar::host::ClearRecordedAssertions();
        KNLVar x(1.0, 0, 2);
        c.call(x);
        const auto reports = zar::host::RecordedAssertions();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].expression, c.expression);
        EXPECT_EQ(reports[0].sourceFile, "voltdiff_1");
        EXPECT_EQ(reports[0].kind, "PF");
        EXPECT_EQ(GetMaxOrder(x), 0);
        EXPECT_EQ(GetMaxDepVar(x), 2);
        EXPECT_EQ(Partials(x), std::vector<double>(MAX_DEP_VAR, 0.0));
    }
}

TEST_F(KNLVarChecks, DependencyCountBeyondCapacityNeverReachesBeyondStorage) {
    KNLVar x(1.0, 0, 1);
    SetIndependentVar(x, 9, 1, 12);  // a count beyond capacity is kept as given
    EXPECT_EQ(GetMaxDepVar(x), 12);
    x.AddToDeriv(10, 1.0);
    EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"depVar<MAX_DEP_VAR"}));
    EXPECT_EQ(x.GetDiffValue(10, 1), 0.0);
    EXPECT_EQ((x * x).GetDiffValue(9, 1), 2.0);
}

}  // namespace
