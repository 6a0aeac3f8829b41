// The GaN interconnect core as the simulator drives it: the value-only,
// first-derivative and higher-order paths give the same values, the
// first-derivative path reports exactly the model's partial pairs, and
// outputs the equations do not form come back undefined.
#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <string>
#include <vector>

#include "GaN_interconnect/K_GaN_interconnect_VA.h"
#include "simulator/HostElement.h"
#include "simulator/Sweep.h"
#include "support/FakeParameters.h"
#include "support/HostCapture.h"
#include "support/QuietElement.h"

namespace {

using zar::host::HostElement;

class GaNInterconnectCoreTest : public zar::test::HostCaptureTest {
protected:
    GaNInterconnectCoreTest() : element("X1", zar::test::QuietElementOptions()) {}

    // The table's defaults with the given overrides, one sweep point.
    void Init(const std::vector<std::pair<std::u16string, double>>& overrides = {}) {
        params = std::make_unique<zar::test::FakeParameterList>();
        model = std::make_unique<K_GaN_interconnect_VA>();
        for (KParamDef* def = K_GaN_interconnect_VA::s_ParamDefs.data();
             def->Type() != IKParamDef::Terminator; ++def) {
            const char16_t* text = nullptr;
            def->GetDefault(&text);
            const std::u16string t = text;
            double value = t == u"_TEMP" ? 300.15 : std::stod(std::string(t.begin(), t.end()));
            for (const auto& [name, v] : overrides)
                if (name == def->Name()) value = v;
            params->Add(def->Name(), IKParamDef::Real, {value});
        }
        ASSERT_EQ(model->Initialize(&sweep, params.get(), &element), S_OK);
        model->DeviceSetup(0);
    }

    // Runs the entry on KNLVar voltages, seeded (first derivatives) or not.
    void Run(const double (&V)[8], bool seeded, bool charges = true) {
        for (int b = 1; b <= 7; ++b) {
            v[b] = KNLVar(V[b]);
            if (seeded) SetIndependentVar(v[b], b - 1, 1, 7);
            SetUndefined(i[b]);
            SetUndefined(q[b]);
        }
        model->DeviceEval(v, i, charges ? q : nullptr);
    }

    std::unique_ptr<zar::test::FakeParameterList> params;
    HostElement element;
    zar::host::Sweep sweep{{1e9}};
    std::unique_ptr<K_GaN_interconnect_VA> model;
    KNLVar v[8], i[8], q[8];
};

const double kV[8] = {0, 12.0, 0.3, -0.2, 0.1, 0.05, -0.4, 0.6};

TEST_F(GaNInterconnectCoreTest, ValueOnlyRequestLeavesUnformedOutputsUndefined) {
    Init({{u"SWET", 1}});
    Run(kV, false);
    for (int b : {2, 3, 4}) EXPECT_EQ(i[b].GetValue(), DBL_MAX) << b;
    for (int b : {1, 5, 6, 7}) EXPECT_EQ(q[b].GetValue(), DBL_MAX) << b;
    for (int b = 1; b <= 7; ++b) {
        EXPECT_EQ(GetMaxOrder(i[b]), 0);
        EXPECT_EQ(GetMaxOrder(q[b]), 0);
    }
}

TEST_F(GaNInterconnectCoreTest, FirstDerivativesMarkExactlyTheModelsPairs) {
    Init({{u"SWET", 0}});
    Run(kV, true);
    const auto mask = [](std::initializer_list<int> branches) {
        int m = 0;
        for (int b : branches) m |= 1 << (b - 1);
        return m;
    };
    EXPECT_EQ(GetMaxOrder(i[1]), mask({1, 5, 6, 7}));
    EXPECT_EQ(GetMaxOrder(i[5]), mask({1, 5}));
    EXPECT_EQ(GetMaxOrder(i[6]), mask({1, 6}));
    EXPECT_EQ(GetMaxOrder(i[7]), mask({1, 7}));
    for (int b : {2, 3, 4}) EXPECT_EQ(GetMaxOrder(q[b]), mask({2, 3, 4}));
    // With SWET = 0 the V1 partials are written, and are 0.
    for (int b : {1, 5, 6, 7}) EXPECT_EQ(i[b].GetDiffValue(0, 1), 0.0);
    // The flux linkages' partials are the (symmetric) inductance matrix.
    EXPECT_EQ(q[2].GetDiffValue(3, 1), q[4].GetDiffValue(1, 1));
    EXPECT_EQ(q[2].GetDiffValue(2, 1), q[3].GetDiffValue(1, 1));
}

TEST_F(GaNInterconnectCoreTest, EveryPathGivesTheSameValues) {
    Init({{u"SWET", 1}, {u"STRGSHT", 1.5}, {u"STRDSHT", -0.5}});
    Run(kV, false);
    std::vector<double> plain;
    for (int b = 1; b <= 7; ++b) plain.push_back(i[b].GetValue()), plain.push_back(q[b].GetValue());
    Run(kV, true);
    KNLVar_N vn[8], in[8], qn[8];
    for (int b = 1; b <= 7; ++b) {
        vn[b] = KNLVar_N(kV[b]);
        SetIndependentVar(vn[b], b - 1, 3, 7);
        SetUndefined(in[b]);
        SetUndefined(qn[b]);
    }
    model->DeviceEvalN(vn, in, qn);
    for (int b : {1, 5, 6, 7}) {
        EXPECT_EQ(i[b].GetValue(), plain[2 * (b - 1)]) << b;
        EXPECT_EQ(in[b].GetValue(), plain[2 * (b - 1)]) << b;
        EXPECT_EQ(GetMaxOrder(in[b]), 0);
        EXPECT_EQ(in[b].GetDiffValue(b - 1, 1), 0.0);
    }
    for (int b : {2, 3, 4}) {
        EXPECT_EQ(q[b].GetValue(), plain[2 * (b - 1) + 1]) << b;
        EXPECT_EQ(qn[b].GetValue(), plain[2 * (b - 1) + 1]) << b;
    }
    // Entries the equations do not form are left as the driver marked them.
    EXPECT_EQ(in[2].GetValue(), DBL_MAX);
    EXPECT_EQ(qn[1].GetValue(), DBL_MAX);
}

// Without a charge array the value-only and first-derivative paths give the
// currents they give with one, and still leave I2 to I4 undefined.
TEST_F(GaNInterconnectCoreTest, WithoutChargesTheCurrentsAreTheSame) {
    Init({{u"SWET", 1}, {u"STRGSHT", 1.5}});
    for (bool seeded : {false, true}) {
        SCOPED_TRACE(seeded ? "first derivatives" : "values");
        Run(kV, seeded, true);
        KNLVar withCharges[8];
        for (int b = 1; b <= 7; ++b) withCharges[b] = i[b];
        Run(kV, seeded, false);
        for (int b : {1, 5, 6, 7}) {
            EXPECT_EQ(i[b].GetValue(), withCharges[b].GetValue()) << b;
            EXPECT_NE(i[b].GetValue(), DBL_MAX) << b;
            EXPECT_EQ(GetMaxOrder(i[b]), GetMaxOrder(withCharges[b])) << b;
            for (int j = 0; j < 7; ++j) EXPECT_EQ(i[b].GetDiffValue(j, 1), withCharges[b].GetDiffValue(j, 1)) << b;
        }
        for (int b : {2, 3, 4}) EXPECT_EQ(i[b].GetValue(), DBL_MAX) << b;
    }
}

TEST_F(GaNInterconnectCoreTest, TwoDevicesInParallelHalveEveryOutputAndPartial) {
    Init({{u"SWET", 1}, {u"STRGSHT", 1.5}});
    Run(kV, true);
    KNLVar one[8], oneQ[8];
    for (int b = 1; b <= 7; ++b) one[b] = i[b], oneQ[b] = q[b];
    Init({{u"SWET", 1}, {u"STRGSHT", 1.5}, {u"MULT", 2}});
    Run(kV, true);
    for (int b : {1, 5, 6, 7}) {
        EXPECT_DOUBLE_EQ(i[b].GetValue(), one[b].GetValue() / 2);
        for (int j = 0; j < 7; ++j) EXPECT_DOUBLE_EQ(i[b].GetDiffValue(j, 1), one[b].GetDiffValue(j, 1) / 2);
    }
    for (int b : {2, 3, 4})
        for (int j = 0; j < 7; ++j) EXPECT_DOUBLE_EQ(q[b].GetDiffValue(j, 1), oneQ[b].GetDiffValue(j, 1) / 2);
}

}  // namespace
