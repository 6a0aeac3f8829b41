// The GaN core model object: parameter storage per sweep point, the noise
// source names, and what each numeric instance writes into the framework's
// arrays.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <stdexcept>
#include <string>

#include "VADaziz/K_VADaziz_VA.h"
#include "support/FakeParameters.h"
#include "support/HostCapture.h"

namespace {

// The parameter values of the element's table order: row i holds 0.5 + i,
// the integer rows their index.
class VADazizCoreModelTest : public zar::test::HostCaptureTest {
protected:
    // Fills 131 rows in table order. Rows 73 and 74 are integers holding their own index, and
    // every other row is real and holds 0.5 plus its index. Each stored value therefore shows
    // which row it came from: row 0 gives 0.5, row 73 gives 73, row 130 gives 130.5.
    void SetUp() override {
        HostCaptureTest::SetUp();
        for (int i = 0; i < 131; ++i) {
            const bool integer = i == 73 || i == 74;
            params.Add(u"P", integer ? IKParamDef::Integer : IKParamDef::Real, {integer ? double(i) : 0.5 + i});
        }
    }
    // Null is passed for the first and third arguments. Because this is a void helper, a failed
    // ASSERT_EQ returns only from the helper, not from the calling test.
    void Initialize() { ASSERT_EQ(model.Initialize(nullptr, &params, nullptr), S_OK); }

    zar::test::FakeParameterList params;
    K_VADaziz_VA model;
};

// Nonzero noise entries are planted before DeviceSetup so the test can see setup reset all eight
// value slots and all eight exponent slots to zero.
TEST_F(VADazizCoreModelTest, SetupStoresEveryParameterUnchangedByIndex) {
    Initialize();
    model.noiseValues[3] = 1.0;
    model.noiseExponents[2] = 1.0;
    model.DeviceSetup(0);
    int index = 0;
// The macro expands once per entry of VADAZIZ_MODEL_PARAMETERS, in list order. Each expansion
// compares the member with the value SetUp put at the same index, so the list order must match the
// table order.
#define EXPECT_STORED(name, kind, defaultText)                                           \
    EXPECT_EQ(model.name, (index == 73 || index == 74) ? double(index) : 0.5 + index) \
        << #name;                                                                        \
    ++index;
    VADAZIZ_MODEL_PARAMETERS(EXPECT_STORED)
#undef EXPECT_STORED
    EXPECT_EQ(index, 131);
    // Spot checks tie names to positions: LEVEL is row 0 (0.5), ACCUON and SWET are the two
    // integer rows, and SIMULATION_TEMPERATURE is the last row (130.5).
    EXPECT_EQ(model.LEVEL, 0.5);
    EXPECT_EQ(model.ACCUON, 73);
    EXPECT_EQ(model.SWET, 74);
    EXPECT_EQ(model.SIMULATION_TEMPERATURE, 130.5);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(model.noiseValues[k], 0.0);
        EXPECT_EQ(model.noiseExponents[k], 0.0);
    }
}

// Only 100 rows are supplied for a model that reads 131. Initialize still returns S_OK, and the
// failure surfaces later, at DeviceSetup, as a std::runtime_error carrying the framework's
// message.
TEST_F(VADazizCoreModelTest, SetupOfAMissingParameterFailsAsTheFrameworkDoes) {
    zar::test::FakeParameterList shortList;
    for (int i = 0; i < 100; ++i) shortList.Add(u"P", IKParamDef::Real, {1.0});
    ASSERT_EQ(model.Initialize(nullptr, &shortList, nullptr), S_OK);
    try {
        model.DeviceSetup(0);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Parameter evaluation failed");
    }
}

// The names are checked in index order. An index past the end (42) still yields a name, the last
// one, "shot7", rather than leaving the pointer null.
TEST_F(VADazizCoreModelTest, EightNoiseSourcesByName) {
    EXPECT_EQ(model.GetNoiseCount(), 8);
    const char* expected[] = {"thermal0", "thermal1", "flicker2", "thermal3", "thermal4", "thermal5", "shot6", "shot7"};
    for (int k = 0; k < 8; ++k) {
        const char* name = nullptr;
        model.GetNoiseSourceName(k, &name);
        EXPECT_STREQ(name, expected[k]);
    }
    const char* name = nullptr;
    model.GetNoiseSourceName(42, &name);
    EXPECT_STREQ(name, "shot7");
}

// Realistic parameters (the table defaults that matter) for the evaluations.
class VADazizCoreEvaluationTest : public VADazizCoreModelTest {
protected:
    // DeviceSetup loads the indexed test values first, and the fields the equations use are then
    // overwritten. PrepareJunction runs after those assignments, so it sees the realistic values,
    // not the row markers.
    void SetUp() override {
        VADazizCoreModelTest::SetUp();
        Initialize();
        model.DeviceSetup(0);
        model.LEVEL = 303;
        model.TYPE = 1;
        model.TR = model.TRJ = 21;
        model.SIMULATION_TEMPERATURE = 300;
        model.TOX = model.TOXOV = 2e-9;
        model.EPSOX = 6.4e-11;
        model.MULT = 1;
        model.SWJUNCAP = 0;
        model.SWET = 0;
        PrepareJunction(model, model.junction);
        // One bias per branch index 0..9. The same numbers fill the first-order, higher-order and
        // plain input arrays, so the three evaluations can be compared value for value.
        const double bias[] = {0, -1, 0.01, 0.02, 0, 1, 5, 0, 5, -4};
        for (int b = 0; b <= 9; ++b) {
            v[b] = KNLVar(bias[b], 0, 1);
            vN[b] = KNLVar_N(bias[b], 0, 1);
            plain[b] = bias[b];
        }
    }
    KNLVar v[10];
    KNLVar_N vN[10];
    double plain[10];
};

// With these inputs, only current 2 and charges 2 and 4 come back as DBL_MAX, and no output
// carries partials (max order 0).
TEST_F(VADazizCoreEvaluationTest, ValuesOnlyMarkWhatTheEquationsDoNotProduce) {
    KNLVar i[10], q[10];
    model.DeviceEval(v, i, q);
    for (int b = 1; b <= 9; ++b) {
        EXPECT_EQ(i[b].GetValue() == DBL_MAX, b == 2) << b;
        EXPECT_EQ(q[b].GetValue() == DBL_MAX, b == 2 || b == 4) << b;
        EXPECT_EQ(GetMaxOrder(i[b]), 0);
        EXPECT_EQ(GetMaxOrder(q[b]), 0);
    }
    KNLVar currentsOnly[10];
    // A null charge array is accepted and leaves the current values exactly as in the full call.
    model.DeviceEval(v, currentsOnly, nullptr);
    for (int b = 1; b <= 9; ++b) EXPECT_EQ(currentsOnly[b].GetValue(), i[b].GetValue());
}

// Every slot starts at -7 so an unwritten slot can be detected. Slot 0, current 2 and charges 2
// and 4 keep the -7, while every branch listed in kGaNCoreCurrents and kGaNCoreCharges is
// overwritten.
TEST_F(VADazizCoreEvaluationTest, PlainInstanceWritesOnlyTheProducedOutputs) {
    double i[10], q[10];
    std::fill(std::begin(i), std::end(i), -7.0);
    std::fill(std::begin(q), std::end(q), -7.0);
    model.KNLNBranchIQT_K_VADaziz_VA<K_VADaziz_VA_Imp, double>::Evaluate(plain, i, q);
    EXPECT_EQ(i[0], -7.0);
    EXPECT_EQ(i[2], -7.0);
    EXPECT_EQ(q[0], -7.0);
    EXPECT_EQ(q[2], -7.0);
    EXPECT_EQ(q[4], -7.0);
    for (const GaNCoreOutput& o : kGaNCoreCurrents) EXPECT_NE(i[o.branch], -7.0);
    for (const GaNCoreOutput& o : kGaNCoreCharges) EXPECT_NE(q[o.branch], -7.0);
}

TEST_F(VADazizCoreEvaluationTest, DerivativeInstanceReadsOnlyInputValuesAndKeepsTheFrameworksMarkers) {
    // Inputs seeded as the framework seeds them, one with a stray partial
    // that must not leak into the outputs.
    KNLVar seeded[10];
    // Branch b becomes independent variable b-1 of 9, at order 1.
    for (int b = 1; b <= 9; ++b) {
        seeded[b] = KNLVar(v[b].GetValue(), 0, 1);
        SetIndependentVar(seeded[b], b - 1, 1, 9);
    }
    // A stray partial of 123 on variable 0 is added to branch 6's input.
    seeded[6].AddToDeriv(0, 123.0);
    KNLVar i[10], q[10], plainI[10], plainQ[10];
    // The outputs start undefined, so the test can see that current 2 and charge 4 keep that
    // marker: value DBL_MAX and max dependent variable MAX_DEP_VAR.
    for (int b = 1; b <= 9; ++b) {
        SetUndefined(i[b]);
        SetUndefined(q[b]);
    }
    model.DeviceEval(seeded, i, q);
    model.DeviceEval(v, plainI, plainQ);
    EXPECT_EQ(i[2].GetValue(), DBL_MAX);
    EXPECT_EQ(GetMaxDepVar(i[2]), MAX_DEP_VAR);
    EXPECT_EQ(q[4].GetValue(), DBL_MAX);
    // Each produced current has GetMaxOrder equal to its entry's partialBranches and depends on
    // all 9 variables. Its value matches the plain evaluation, which shows the stray partial on
    // branch 6 did not change the result.
    for (const GaNCoreOutput& o : kGaNCoreCurrents) {
        EXPECT_EQ(static_cast<unsigned>(GetMaxOrder(i[o.branch])), o.partialBranches) << o.branch;
        EXPECT_EQ(GetMaxDepVar(i[o.branch]), 9);
        EXPECT_EQ(i[o.branch].GetValue(), plainI[o.branch].GetValue()) << o.branch;
    }
    for (const GaNCoreOutput& o : kGaNCoreCharges) {
        EXPECT_EQ(static_cast<unsigned>(GetMaxOrder(q[o.branch])), o.partialBranches) << o.branch;
        EXPECT_EQ(q[o.branch].GetValue(), plainQ[o.branch].GetValue()) << o.branch;
    }
}

// Inputs are seeded at order 3, yet DeviceEvalN returns values only: each current has max order 0
// and one dependent variable. The values equal those of the first-order instance.
TEST_F(VADazizCoreEvaluationTest, HigherOrderInstanceGivesTheValuesWithoutDerivatives) {
    KNLVar_N i[10], q[10];
    for (int b = 1; b <= 9; ++b) {
        SetIndependentVar(vN[b], b - 1, 3, 9);
        SetUndefined(i[b]);
        SetUndefined(q[b]);
    }
    model.DeviceEvalN(vN, i, q);
    KNLVar plainI[10], plainQ[10];
    model.DeviceEval(v, plainI, plainQ);
    for (const GaNCoreOutput& o : kGaNCoreCurrents) {
        EXPECT_EQ(i[o.branch].GetValue(), plainI[o.branch].GetValue());
        EXPECT_EQ(GetMaxOrder(i[o.branch]), 0);
        EXPECT_EQ(GetMaxDepVar(i[o.branch]), 1);
    }
    for (const GaNCoreOutput& o : kGaNCoreCharges) EXPECT_EQ(q[o.branch].GetValue(), plainQ[o.branch].GetValue());
    EXPECT_EQ(i[2].GetValue(), DBL_MAX);
    EXPECT_EQ(q[4].GetValue(), DBL_MAX);
}

}  // namespace
