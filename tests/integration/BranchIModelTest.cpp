// The one-current drivers with toy models whose derivatives are exact: the
// value, derivative and column layouts, orders 0 to 3, the profiler zones,
// the undefined start of the current, the large-signal noise, the
// five-voltage form and the error convention.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "ZAR_Common/ProfileLog.h"
#include "models/KNL5BranchIModel.h"
#include "simulator/HostElement.h"
#include "simulator/OneBasedTable.h"
#include "simulator/Sweep.h"
#include "support/FakeParameters.h"
#include "support/HostCapture.h"
#include "support/QuietElement.h"

namespace {

using zar::host::OneBasedMatrix;

constexpr double kSentinel = -777.0;
constexpr double kB = 2.0;

// I = a V1 V2 + b V3^3; k = 0 the value, k >= 1 the k-th pure derivative
// with respect to the voltage of branch j.
double Exact(double a, int k, int j, const double* v) {
    // The value at sample (0.5, 2.0, 1.0) with a = 1.5 is 1.5 * 0.5 * 2.0 + 2 * 1^3 = 3.5.
    if (k == 0) return a * v[0] * v[1] + kB * v[2] * v[2] * v[2];
    // The bilinear term gives a first derivative only; pure second and third derivatives in V1 or
    // V2 vanish.
    if (j == 1) return k == 1 ? a * v[1] : 0.0;
    if (j == 2) return k == 1 ? a * v[0] : 0.0;
    // For V3 the orders 1, 2 and 3 are 3 b V3^2, 6 b V3 and the constant 6 b = 12.
    return k == 1 ? 3 * kB * v[2] * v[2] : k == 2 ? 6 * kB * v[2] : 6 * kB;
}

// A three-branch toy whose counters and flags let each test see how often setup and the two
// evaluation paths run, and inject leaked partials, unwritten currents, huge values and foreign
// exceptions.
class KCubicCurrent : public KNLBranchIModelBase {
public:
    KCubicCurrent() : KNLBranchIModelBase(3) {}
    void DeviceSetup(int opIndex) override {
        setups.push_back(opIndex);
        // Parameter 0 at the sweep point of opIndex; the first test passes opIndex 1 and expects
        // 1.5, the second of the values {0.5, 1.5}.
        a = GetRealParam(0, SweepPointOf(opIndex));
    }
    void DeviceEval(KNLVar& ib, const KNLVar* v) override {
        ++evals;
        Write(ib, v);
        // Adds a partial to a value-only evaluation; the value driver reports "GetMaxOrder(ib)==0"
        // and still stores the value.
        if (leakPartial) ib.AddToDeriv(0, 1.0);
    }
    // Reached only for orders 2 and 3; orders 0 and 1 go through DeviceEval, as the column test
    // counts.
    void DeviceEvalN(KNLVar_N& ib, const KNLVar_N* v) override {
        ++evalsN;
        Write(ib, v);
    }
    int GetNoiseCount() override { return 2; }
    void EvalNoise(int source, KRealVector& I, KRealMatrix&, KRealVector& frequencies, KRealVector& perFrequency,
                   KRealVector& perSample) override {
        // The driver turns this message into an element error and E_FAIL.
        if (source == 3) throw std::runtime_error("no such source");
        // Both outputs are 1-based: each frequency gets source times the frequency, each sample
        // source times its current.
        for (int f = 1; f <= frequencies.GetCount(); ++f) perFrequency(f) = source * frequencies(f);
        for (int t = 1; t <= I.GetCount(); ++t) perSample(t) = source * I(t);
    }

    std::vector<int> setups;
    int evals = 0, evalsN = 0;
    double a = 0.0;
    // Set to 1e200 to push derivatives past the drivers' 1e200 assertion bound.
    double scale = 1.0;
    bool leakPartial = false;
    // Leaves ib as the driver initialised it, which the tests expect to read back as DBL_MAX.
    bool writeNothing = false;
    // Throws an int rather than a std::exception, so the drivers' catch-all message is used.
    bool throwOther = false;

private:
    // Shared by the KNLVar and KNLVar_N paths so both orders compute the same expression.
    template <class T>
    void Write(T& ib, const T* v) {
        if (throwOther) throw 42;
        if (writeNothing) return;
        ib = scale * (a * (v[0] * v[1]) + kB * (v[2] * v[2] * v[2]));
    }
};

// Four samples of (V1, V2, V3).
const double kSamples[4][3] = {{0.5, 2.0, 1.0}, {-1.0, 0.25, -2.0}, {3.0, -1.5, 0.5}, {0.0, 0.0, 0.0}};

// V holds one row per branch and one column per sample, 1-based, three branches by four samples.
class BranchIModelTest : public zar::test::HostCaptureTest {
protected:
    BranchIModelTest() : element("X1", zar::test::QuietElementOptions()), V(3, 4) {
        params.Add(u"A", IKParamDef::Real, {0.5, 1.5});
        for (int t = 1; t <= 4; ++t)
            for (int b = 1; b <= 3; ++b) V(b, t) = kSamples[t - 1][b - 1];
    }
    void SetUp() override {
        HostCaptureTest::SetUp();
        // Clears the recorded profile events so Zones sees only this test's begin and end events.
        zar::host::ClearRecordedProfileEvents();
    }
    template <class Model>
    Model& Init(Model& model, int nTime = 4) {
        EXPECT_EQ(model.Initialize(&sweep, &params, &element), S_OK);
        EXPECT_EQ(model.SetAnalysis(nTime, 0, 1), S_OK);
        return model;
    }
    std::vector<std::string> Errors() const { return zar::test::MessageTexts(element); }
    // Each Begin event becomes "+zone" and each End "-zone", in recorded order, so nesting and
    // closing can be compared as strings.
    static std::vector<std::string> Zones() {
        std::vector<std::string> zones;
        for (const auto& e : zar::host::RecordedProfileEvents())
            zones.push_back((e.kind == zar::host::ProfileEvent::Kind::Begin ? "+" : "-") + std::to_string(e.zone));
        return zones;
    }

    zar::test::FakeParameterList params;
    zar::host::HostElement element;
    zar::host::Sweep sweep{{1e9, 2e9}};
    OneBasedMatrix<double> V;
};

TEST_F(BranchIModelTest, CalcBranchCurrentWritesTheValueOfEverySampleInItsZones) {
    KCubicCurrent model;
    Init(model);
    // Five entries for four 1-based samples; entry 0 must keep the sentinel.
    std::vector<double> I(5, kSentinel);
    ASSERT_EQ(model.CalcBranchCurrent(1, V.Table(), I.data()), S_OK);
    EXPECT_EQ(model.setups, (std::vector<int>{1}));
    EXPECT_EQ(model.a, 1.5);
    for (int t = 1; t <= 4; ++t) EXPECT_DOUBLE_EQ(I[t], Exact(model.a, 0, 0, kSamples[t - 1]));
    EXPECT_EQ(I[0], kSentinel);
    // Zone 22 opens and closes before the evaluation zone, which is 16 for the value and 17 for
    // the first derivatives.
    EXPECT_EQ(Zones(), (std::vector<std::string>{"+22", "-22", "+16", "-16"}));
    // After the loop the sample index rests on the last sample, 4.
    EXPECT_EQ(model.GetSampleIndex(), 4);
    EXPECT_TRUE(AssertionExpressions().empty());
}

TEST_F(BranchIModelTest, ACurrentWithPartialsIsReportedAndStillStored) {
    KCubicCurrent model;
    Init(model, 1);
    model.leakPartial = true;
    double I[2] = {};
    ASSERT_EQ(model.CalcBranchCurrent(0, V.Table(), I), S_OK);
    EXPECT_DOUBLE_EQ(I[1], Exact(model.a, 0, 0, kSamples[0]));
    EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"GetMaxOrder(ib)==0"}));
}

// The current starts as the undefined marker, never as indeterminate storage.
TEST_F(BranchIModelTest, ACurrentTheModelNeverWritesIsUndefined) {
    KCubicCurrent model;
    Init(model, 1);
    model.writeNothing = true;
    double I[2] = {};
    ASSERT_EQ(model.CalcBranchCurrent(0, V.Table(), I), S_OK);
    // DBL_MAX is the undefined marker, and the unwritten current is reported by
    // "GetMaxDepVar(ib)<=nb".
    EXPECT_EQ(I[1], DBL_MAX);
    EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"GetMaxDepVar(ib)<=nb"}));
}

TEST_F(BranchIModelTest, CalcBranchCurrentDerivsWritesTheFirstDerivativesOnly) {
    KCubicCurrent model;
    Init(model);
    OneBasedMatrix<double> dI(3, 4, kSentinel);
    ASSERT_EQ(model.CalcBranchCurrentDerivs(0, V.Table(), dI.Table()), S_OK);
    for (int t = 1; t <= 4; ++t)
        for (int j = 1; j <= 3; ++j) EXPECT_DOUBLE_EQ(dI(j, t), Exact(model.a, 1, j, kSamples[t - 1])) << j << t;
    EXPECT_EQ(Zones(), (std::vector<std::string>{"+22", "-22", "+17", "-17"}));
}

TEST_F(BranchIModelTest, CalcBranchCurrentDerivsNWritesTheColumnsOfEveryOrder) {
    for (int maxDiff = 0; maxDiff <= 3; ++maxDiff) {
        KCubicCurrent model;
        Init(model);
        // Row 1 is the value and order k of branch b sits in row 1 + (k - 1) * 3 + b, so eleven
        // rows hold orders up to 3; e.g. the second derivative in V3 is row 7.
        OneBasedMatrix<double> columns(11, 4, kSentinel);
        ASSERT_EQ(model.CalcBranchCurrentDerivsN(0, maxDiff, V.Table(), columns.Table()), S_OK);
        // Each path is called once per sample, four times, and only the path the order needs is
        // called.
        EXPECT_EQ(model.evals, maxDiff <= 1 ? 4 : 0);
        EXPECT_EQ(model.evalsN, maxDiff >= 2 ? 4 : 0);
        for (int t = 1; t <= 4; ++t) {
            EXPECT_DOUBLE_EQ(columns(1, t), Exact(model.a, 0, 0, kSamples[t - 1]));
            for (int k = 1; k <= maxDiff; ++k)
                for (int b = 1; b <= 3; ++b)
                    EXPECT_DOUBLE_EQ(columns(1 + (k - 1) * 3 + b, t), Exact(model.a, k, b, kSamples[t - 1]))
                        << "maxDiff " << maxDiff << " k " << k << " b " << b << " t " << t;
            // Rows beyond the requested order keep the sentinel.
            for (int c = 2 + maxDiff * 3; c <= 11; ++c) EXPECT_EQ(columns(c, t), kSentinel);
        }
    }
    EXPECT_TRUE(AssertionExpressions().empty());
}

TEST_F(BranchIModelTest, AnOrderOutsideZeroToThreeIsRefusedUntouched) {
    KCubicCurrent model;
    Init(model);
    OneBasedMatrix<double> columns(13, 4, kSentinel);
    // Order 4 is refused before DeviceSetup runs, so neither setups nor the columns change.
    EXPECT_EQ(model.CalcBranchCurrentDerivsN(0, 4, V.Table(), columns.Table()), E_INVALIDARG);
    EXPECT_TRUE(model.setups.empty());
    EXPECT_EQ(columns(1, 1), kSentinel);
    EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"maxDiff>=0 && maxDiff<=3"}));
}

TEST_F(BranchIModelTest, HugeDerivativesAreStoredAndReported) {
    struct Case {
        int maxDiff;  // -1: CalcBranchCurrentDerivs
        std::string expression;
    };
    for (const Case& c : {Case{-1, "fabs(ib.GetDiffValue(b,1)) <1e200"}, Case{2, "fabs(ib.GetDiffValue(b,i)) <1e200"}}) {
        zar::host::ClearRecordedAssertions();
        KCubicCurrent model;
        Init(model, 1);
        model.scale = 1e200;
        OneBasedMatrix<double> out(7, 1);
        const HRESULT hr = c.maxDiff < 0 ? model.CalcBranchCurrentDerivs(0, V.Table(), out.Table())
                                         : model.CalcBranchCurrentDerivsN(0, c.maxDiff, V.Table(), out.Table());
        ASSERT_EQ(hr, S_OK);
        const int row = c.maxDiff < 0 ? 1 : 2;  // dI/dV1 = scale * a * V2 = 1e200 * 0.5 * 2
        EXPECT_DOUBLE_EQ(out(row, 1), 1e200);
        // dV1 and dV3 of the first order, and for order 2 the second of V3.
        const std::size_t reports = c.maxDiff < 0 ? 2u : 3u;
        // At sample 1 with a = 0.5, dV2 is 2.5e199 and stays under the bound, dV3 is 6e200 and the
        // second in V3 is 1.2e201.
        EXPECT_EQ(AssertionExpressions(), std::vector<std::string>(reports, c.expression));
    }
}

TEST_F(BranchIModelTest, EntriesReportWhatTheyCatch) {
    struct Case {
        int entry;  // 0 current, 1 derivatives, 2 columns of order 2
        std::string text;
    };
    // The two derivative entries share one message text, whatever the order.
    for (const Case& c : {Case{0, "Unexpected exception while computing the branch current"},
                          Case{1, "Unexpected exception while computing the current derivatives"},
                          Case{2, "Unexpected exception while computing the current derivatives"}}) {
        element.ClearMessages();
        KCubicCurrent model;
        Init(model);
        model.throwOther = true;
        OneBasedMatrix<double> out(7, 4);
        const HRESULT hr = c.entry == 0   ? model.CalcBranchCurrent(0, V.Table(), out.Table()[1])
                           : c.entry == 1 ? model.CalcBranchCurrentDerivs(0, V.Table(), out.Table())
                                          : model.CalcBranchCurrentDerivsN(0, 2, V.Table(), out.Table());
        EXPECT_EQ(hr, E_FAIL);
        EXPECT_EQ(Errors(), (std::vector<std::string>{c.text}));
    }
    // The profiler zones are closed on the way out.
    EXPECT_EQ(zar::host::OpenProfileZones(), 0);
}

TEST_F(BranchIModelTest, EachNoiseSourceEvaluatesTheCurrentAgain) {
    KCubicCurrent model;
    Init(model);
    int count = 0;
    EXPECT_EQ(model.GetNumNoiseSources(&count), S_OK);
    EXPECT_EQ(count, 2);
    // Entry 0 is unused; with a count of 2 the frequencies are entries 1 and 2.
    double frequencies[3] = {0, 1e9, 2e9};
    for (int source = 1; source <= 2; ++source) {
        double perFrequency[3] = {}, perSample[5] = {};
        ASSERT_EQ(model.CalcNoise(source, 0, V.Table(), 2, frequencies, perFrequency, perSample), S_OK);
        // Each call re-evaluates all four samples, so evals grows by 4 per source.
        EXPECT_EQ(model.evals, 4 * source);
        EXPECT_EQ(perFrequency[2], source * 2e9);
        // Sample 3 with a = 0.5 gives 0.5 * 3 * -1.5 + 2 * 0.125 = -2.0 before scaling by the
        // source.
        EXPECT_DOUBLE_EQ(perSample[3], source * Exact(model.a, 0, 0, kSamples[2]));
    }
    double perFrequency[3] = {}, perSample[5] = {};
    EXPECT_EQ(model.CalcNoise(3, 0, V.Table(), 2, frequencies, perFrequency, perSample), E_FAIL);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"no such source"}));
    // A negative frequency count is refused with E_INVALIDARG.
    EXPECT_EQ(model.CalcNoise(1, 0, V.Table(), -1, frequencies, perFrequency, perSample), E_INVALIDARG);
}

// I = Is (exp(V1 / Vt) - 1) + g (V2 - V5) through the chain rule, five
// voltages one by one; no higher orders.
class KDiode5 : public KNL5BranchIModel {
public:
    static constexpr double Is = 1e-14, Vt = 0.025, g = 0.01;
    void DeviceSetup(int) override {}
    void DeviceEval5(KNLVar& ib, KNLVar v1, KNLVar v2, KNLVar, KNLVar, KNLVar v5) override {
        const double e = std::exp(v1.GetValue() / Vt);
        // The outer function exp takes its value and as many derivative slots as v1 carries.
        KNLVar outer(Is * (e - 1.0), 0, GetMaxDepVar(v1));
        for (int d = 0; d < GetMaxDepVar(v1); ++d)
            if (GetMaxOrder(v1) & (1 << d)) outer.AddToDeriv(d, Is * e / Vt);
        KNLVar diode;
        // The chain rule multiplies outer's derivative by v1's own derivatives, giving the diode
        // term in the driver's variables.
        KNLVar::ApplyChainRule(diode, outer, v1);
        ib = diode + g * (v2 - v5);
    }
};

TEST_F(BranchIModelTest, TheFiveVoltageFormPassesTheVoltagesOneByOne) {
    KDiode5 model;
    Init(model, 2);
    OneBasedMatrix<double> V5(5, 2), dI(5, 2);
    const double volts[2][5] = {{0.6, 1.0, 0.0, 0.0, 0.25}, {0.3, -1.0, 7.0, 8.0, 0.5}};
    for (int t = 1; t <= 2; ++t)
        for (int b = 1; b <= 5; ++b) V5(b, t) = volts[t - 1][b - 1];
    double I[3] = {};
    ASSERT_EQ(model.CalcBranchCurrent(0, V5.Table(), I), S_OK);
    ASSERT_EQ(model.CalcBranchCurrentDerivs(0, V5.Table(), dI.Table()), S_OK);
    for (int t = 1; t <= 2; ++t) {
        const double* v = volts[t - 1];
        const double e = std::exp(v[0] / KDiode5::Vt);
        EXPECT_DOUBLE_EQ(I[t], KDiode5::Is * (e - 1.0) + KDiode5::g * (v[1] - v[4]));
        // For t = 1, V1 = 0.6 gives e = exp(24) and dI/dV1 = 1e-14 * exp(24) / 0.025.
        EXPECT_DOUBLE_EQ(dI(1, t), KDiode5::Is * e / KDiode5::Vt);
        EXPECT_DOUBLE_EQ(dI(2, t), KDiode5::g);
        // V3 never enters the current, so its derivative is exactly zero.
        EXPECT_EQ(dI(3, t), 0.0);
        EXPECT_DOUBLE_EQ(dI(5, t), -KDiode5::g);
    }
    OneBasedMatrix<double> columns(11, 2);
    // The five-voltage form supports orders 0 and 1 only; order 3 fails with this message.
    EXPECT_EQ(model.CalcBranchCurrentDerivsN(0, 3, V5.Table(), columns.Table()), E_FAIL);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Model can't extract higher order than linear"}));
}

// Eleven branches, one more than the voltage arrays the drivers hold.
class KElevenVoltages : public KNLBranchIModelBase {
public:
    KElevenVoltages() : KNLBranchIModelBase(11) {}
    void DeviceSetup(int) override {}
    void DeviceEval(KNLVar&, const KNLVar*) override {}
    void DeviceEvalN(KNLVar_N&, const KNLVar_N*) override {}
};

// The drivers hold ten voltages: more branches never reach beyond them.
TEST_F(BranchIModelTest, MoreBranchesThanTheVoltageArraysHoldAreRefused) {
    KElevenVoltages model;
    Init(model, 1);
    OneBasedMatrix<double> V11(11, 1);
    double I[2] = {};
    // The driver refuses with E_FAIL and exactly one error message instead of writing past its
    // arrays.
    EXPECT_EQ(model.CalcBranchCurrent(0, V11.Table(), I), E_FAIL);
    EXPECT_EQ(Errors().size(), 1u);
}

}  // namespace
