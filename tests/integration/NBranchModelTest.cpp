// The N-branch drivers with toy models whose derivatives are exact: every
// output layout, the undefined-output markers, derivative orders 0 to 3,
// the large-signal noise and the error convention of every entry.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "models/KNL_NBranchModel.h"
#include "platform/message_box.h"
#include "sdk/KFatalErrorExcept.h"
#include "simulator/HostElement.h"
#include "simulator/OneBasedTable.h"
#include "simulator/Sweep.h"
#include "support/FakeParameters.h"
#include "support/HostCapture.h"
#include "support/QuietElement.h"

namespace {

using zar::host::HostElement;
using zar::host::OneBased3DArray;
using zar::host::OneBasedMatrix;

// kSentinel fills cells that the drivers must leave unwritten; kB to kF are the toy equations'
// coefficients.
constexpr double kSentinel = -777.0;
constexpr double kB = 2.0, kC = 3.0, kD = 0.25, kE = 1e-12, kF = 4e-12;

enum class Output { I1, I2, Q1, Q2 };

// The toy's outputs and their exact derivatives: I1 = a V1 + b V1^3,
// I2 = c V1 V2 + d V2^2, Q1 = e V1^2, Q2 = f V2. k = 0 is the value; k >= 1
// the k-th pure derivative with respect to the voltage of branch j.
double Exact(Output out, double a, int k, int j, double v1, double v2) {
    switch (out) {
        case Output::I1:
            if (k == 0) return a * v1 + kB * v1 * v1 * v1;
            if (j == 2) return 0.0;
            return k == 1 ? a + 3 * kB * v1 * v1 : k == 2 ? 6 * kB * v1 : 6 * kB;
        case Output::I2:
            if (k == 0) return kC * v1 * v2 + kD * v2 * v2;
            if (j == 1) return k == 1 ? kC * v2 : 0.0;
            return k == 1 ? kC * v1 + 2 * kD * v2 : k == 2 ? 2 * kD : 0.0;
        case Output::Q1:
            if (k == 0) return kE * v1 * v1;
            if (j == 2) return 0.0;
            return k == 1 ? 2 * kE * v1 : k == 2 ? 2 * kE : 0.0;
        case Output::Q2:
            if (k == 0) return kF * v2;
            return j == 2 && k == 1 ? kF : 0.0;
    }
    return 0.0;
}

// Whether the output depends on the voltage of branch j at all.
bool Depends(Output out, int j) { return !((out == Output::I1 || out == Output::Q1) && j == 2) && !(out == Output::Q2 && j == 1); }

enum class Failure { None, Standard, Other, Fatal };

// Records what the drivers call, with which operating point, sample and charge array, so the tests
// can check order and counts as well as values.
class KPolyModel : public KNL_NBranchModel2 {
public:
    // Reads a from the sweep row of the operating point, so the same model gives different
    // currents for different opIndex values.
    void DeviceSetup(int opIndex) override {
        setups.push_back(opIndex);
        a = GetRealParam(0, SweepPointOf(opIndex));
    }
    // DeviceEval is the first-derivative path and DeviceEvalN the higher-order one; evals and
    // evalsN show which one a driver chose.
    void DeviceEval(KNLVar* v, KNLVar* i, KNLVar* q) override {
        ++evals;
        Record(q);
        Equations(v, i, q);
    }
    void DeviceEvalN(KNLVar_N* v, KNLVar_N* i, KNLVar_N* q) override {
        ++evalsN;
        Record(q);
        Equations(v, i, q);
    }
    int GetNoiseCount() override { return 2; }
    void GetNoiseSourceName(int index, const char** name) override { *name = index == 0 ? "thermal" : "flicker"; }
    // Records I(1,1), dI(2,1,1) and V(1,1) and writes markers: perFrequency(1,2,f) becomes
    // {frequency f, source} and perSample(2,2,t) becomes I(2,t) times the branch count.
    void EvalNoise(int source, KRealMatrix& I, KRealMatrix&, KReal3DArray& dI, KReal3DArray&, KRealMatrix& V,
                   KRealVector& frequencies, KCmplx3DArray& perFrequency, KReal3DArray& perSample) override {
        noiseSources.push_back(source);
        noiseI = I(1, 1);
        noiseDI = dI(2, 1, 1);
        noiseV = V(1, 1);
        const auto [nb, nTime] = I.GetExtents();
        for (int f = 1; f <= frequencies.GetCount(); ++f) perFrequency(1, 2, f) = {frequencies(f), double(source)};
        for (int t = 1; t <= nTime; ++t) perSample(2, 2, t) = I(2, t) * nb;
    }

    std::vector<int> setups;
    std::vector<int> samples;
    std::vector<bool> chargesGiven;
    std::vector<int> noiseSources;
    double noiseI = 0, noiseDI = 0, noiseV = 0;
    int evals = 0, evalsN = 0;
    double a = 0.0;
    Failure failure = Failure::None;
    bool writeNothing = false;
    // A sample index at which alone charges are written.
    int writeChargesOnlyAt = 0;  // 0: at every sample
    bool nonFinite = false;

private:
    // Logging comes before the throw, so a failing sample is still counted in samples and
    // chargesGiven.
    void Record(const void* q) {
        samples.push_back(GetSampleIndex());
        chargesGiven.push_back(q != nullptr);
        if (failure == Failure::Standard) throw std::runtime_error("model broke");
        if (failure == Failure::Other) throw 42;
        if (failure == Failure::Fatal) throw KFatalErrorExcept("out of disk");
    }
    // One template serves both derivative types; branches are indexed from 1.
    template <class T>
    void Equations(const T* v, T* i, T* q) {
        if (writeNothing) return;
        i[1] = a * v[1] + kB * (v[1] * v[1] * v[1]);
        if (nonFinite) i[1] = sqrt(v[1] - v[1]);  // infinite slope
        i[2] = kC * (v[1] * v[2]) + kD * (v[2] * v[2]);
        // Charges are written only when the driver passed a charge array, and then at every sample
        // or only at writeChargesOnlyAt.
        if (q && (writeChargesOnlyAt == 0 || writeChargesOnlyAt == GetSampleIndex())) {
            q[1] = kE * (v[1] * v[1]);
            q[2] = kF * v[2];
        }
    }
};

// Three samples of (V1, V2).
const std::vector<std::pair<double, double>> kSamples = {{0.5, 2.0}, {-1.5, 0.25}, {3.0, -1.0}};
// Parameter a per sweep row; operating point 1 reads row 1.
const std::vector<double> kRowsOfA = {0.5, 1.5, 2.5};

class NBranchModelTest : public zar::test::HostCaptureTest {
protected:
    // V holds two branches by three samples taken from kSamples; parameter A gives one value of a
    // per sweep row.
    NBranchModelTest() : element("X1", zar::test::QuietElementOptions()), V(2, 3) {
        params.Add(u"A", IKParamDef::Real, kRowsOfA);
        for (int t = 1; t <= 3; ++t) {
            V(1, t) = kSamples[t - 1].first;
            V(2, t) = kSamples[t - 1].second;
        }
    }
    template <class Model>
    Model& Init(Model& model, int nTime = 3) {
        EXPECT_EQ(model.Initialize(&sweep, &params, &element), S_OK);
        EXPECT_EQ(model.SetAnalysis(nTime, 0, 1), S_OK);
        return model;
    }
    // The messages the element received, in the order they were reported.
    std::vector<std::string> Errors() const { return zar::test::MessageTexts(element); }
    static double V1(int t) { return kSamples[t - 1].first; }
    static double V2(int t) { return kSamples[t - 1].second; }

    zar::test::FakeParameterList params;
    HostElement element;
    zar::host::Sweep sweep{{1e9, 2e9, 3e9}};
    OneBasedMatrix<double> V;
};

TEST_F(NBranchModelTest, CalcIQWritesEverySampleAfterOneSetUp) {
    KPolyModel model;
    Init(model);
    OneBasedMatrix<double> I(2, 3, kSentinel), Q(2, 3, kSentinel);
    ASSERT_EQ(model.CalcIQ(1, V.Table(), I.Table(), Q.Table()), S_OK);
    // One set-up for the operating point, then samples 1, 2 and 3 in order, all on the
    // first-derivative path.
    EXPECT_EQ(model.setups, (std::vector<int>{1}));
    EXPECT_EQ(model.samples, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(model.a, kRowsOfA[1]);  // operating point 1 is sweep row 1
    for (int t = 1; t <= 3; ++t) {
        EXPECT_DOUBLE_EQ(I(1, t), Exact(Output::I1, model.a, 0, 0, V1(t), V2(t)));
        EXPECT_DOUBLE_EQ(I(2, t), Exact(Output::I2, model.a, 0, 0, V1(t), V2(t)));
        EXPECT_DOUBLE_EQ(Q(1, t), Exact(Output::Q1, model.a, 0, 0, V1(t), V2(t)));
        EXPECT_DOUBLE_EQ(Q(2, t), Exact(Output::Q2, model.a, 0, 0, V1(t), V2(t)));
    }
    EXPECT_EQ(model.evalsN, 0);
    EXPECT_TRUE(AssertionExpressions().empty());
}

TEST_F(NBranchModelTest, CalcIQWithoutOutputsStillEvaluatesWithoutCharges) {
    KPolyModel model;
    Init(model);
    // With no current or charge arrays every sample is still evaluated, and the model gets no
    // charge array.
    ASSERT_EQ(model.CalcIQ(0, V.Table(), nullptr, nullptr), S_OK);
    EXPECT_EQ(model.evals, 3);
    EXPECT_EQ(model.chargesGiven, (std::vector<bool>{false, false, false}));
}

// Unwritten outputs are DBL_MAX at the first sample and keep the previous
// sample's value afterwards.
TEST_F(NBranchModelTest, UnwrittenOutputsAreUndefinedAtFirstAndThenKeepTheirValue) {
    KPolyModel model;
    Init(model);
    // Charges are written only at sample 2, so samples 1 and 3 show what the driver does with
    // unwritten outputs.
    model.writeChargesOnlyAt = 2;
    OneBasedMatrix<double> Q(2, 3, kSentinel);
    ASSERT_EQ(model.CalcIQ(0, V.Table(), nullptr, Q.Table()), S_OK);
    for (int b = 1; b <= 2; ++b) {
        EXPECT_EQ(Q(b, 1), DBL_MAX);
        EXPECT_EQ(Q(b, 3), Q(b, 2));
    }
    // Sample 2 holds the written value, kF times 0.25, which sample 3 then carries.
    EXPECT_DOUBLE_EQ(Q(2, 2), kF * V2(2));
}

// Cell (b, j, t) is the derivative of branch b's output with respect to V of branch j; one the
// output doesn't depend on is DBL_MAX at sample 1 and 0 afterwards.
TEST_F(NBranchModelTest, CalcIQDerivsGivesTheJacobianAndMarksAbsentDerivatives) {
    KPolyModel model;
    Init(model);
    OneBased3DArray<double> dI(2, 2, 3, kSentinel), dQ(2, 2, 3, kSentinel);
    ASSERT_EQ(model.CalcIQDerivs(2, V.Table(), dI.Table(), dQ.Table()), S_OK);
    for (int b = 1; b <= 2; ++b)
        for (int j = 1; j <= 2; ++j)
            for (int t = 1; t <= 3; ++t) {
                const Output current = b == 1 ? Output::I1 : Output::I2;
                const Output charge = b == 1 ? Output::Q1 : Output::Q2;
                const auto expected = [&](Output out) {
                    if (!Depends(out, j)) return t == 1 ? DBL_MAX : 0.0;
                    return Exact(out, model.a, 1, j, V1(t), V2(t));
                };
                EXPECT_DOUBLE_EQ(dI(b, j, t), expected(current)) << b << j << t;
                EXPECT_DOUBLE_EQ(dQ(b, j, t), expected(charge)) << b << j << t;
            }
    EXPECT_TRUE(AssertionExpressions().empty());
}

// When the model writes nothing, every derivative is DBL_MAX at every sample, not only at the
// first as in the previous test.
TEST_F(NBranchModelTest, AModelThatWritesNothingGivesUndefinedDerivativesEverywhere) {
    KPolyModel model;
    Init(model);
    model.writeNothing = true;
    OneBased3DArray<double> dI(2, 2, 3, kSentinel);
    ASSERT_EQ(model.CalcIQDerivs(0, V.Table(), dI.Table(), nullptr), S_OK);
    for (int b = 1; b <= 2; ++b)
        for (int j = 1; j <= 2; ++j)
            for (int t = 1; t <= 3; ++t) EXPECT_EQ(dI(b, j, t), DBL_MAX);
    EXPECT_EQ(model.chargesGiven, (std::vector<bool>{false, false, false}));
}

// The infinite slope is stored as is and the check on it is recorded as an assertion, while the
// call still succeeds.
TEST_F(NBranchModelTest, NonFiniteDerivativesAreStoredAndReported) {
    KPolyModel model;
    Init(model, 1);
    model.nonFinite = true;
    OneBased3DArray<double> dI(2, 2, 1), dQ(2, 2, 1);
    ASSERT_EQ(model.CalcIQDerivs(0, V.Table(), dI.Table(), dQ.Table()), S_OK);
    EXPECT_FALSE(std::isfinite(dI(1, 1, 1)));
    EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"_finite( currents[bi].GetDiffValue(b-1,1) )"}));
}

// Columns 1 .. 1 + maxDiff * nb are written, nothing beyond; orders 0 and 1
// run the first-derivative instance, 2 and 3 the higher-order one.
TEST_F(NBranchModelTest, CalcIQDerivsNWritesTheColumnsOfEveryOrder) {
    for (int maxDiff = 0; maxDiff <= 3; ++maxDiff) {
        KPolyModel model;
        Init(model);
        // Eight columns leave room past the largest layout, 1 + 3 * 2 = 7, so a stray write would
        // show.
        OneBased3DArray<double> Icol(2, 8, 3, kSentinel), Qcol(2, 8, 3, kSentinel);
        ASSERT_EQ(model.CalcIQDerivsN(1, maxDiff, V.Table(), Icol.Table(), Qcol.Table()), S_OK);
        EXPECT_EQ(model.evals, maxDiff <= 1 ? 3 : 0);
        EXPECT_EQ(model.evalsN, maxDiff >= 2 ? 3 : 0);
        for (int b = 1; b <= 2; ++b)
            for (int t = 1; t <= 3; ++t) {
                const Output outs[2][2] = {{Output::I1, Output::Q1}, {Output::I2, Output::Q2}};
                OneBased3DArray<double>* cols[2] = {&Icol, &Qcol};
                for (int kind = 0; kind < 2; ++kind) {
                    auto& col = *cols[kind];
                    const Output out = outs[b - 1][kind];
                    EXPECT_DOUBLE_EQ(col(b, 1, t), Exact(out, model.a, 0, 0, V1(t), V2(t)));
                    // Order k with respect to branch j lands in column 1 + (k - 1) * 2 + j: for
                    // maxDiff 3, k = 3 and j = 2 give column 7.
                    for (int k = 1; k <= maxDiff; ++k)
                        for (int j = 1; j <= 2; ++j)
                            EXPECT_DOUBLE_EQ(col(b, 1 + (k - 1) * 2 + j, t), Exact(out, model.a, k, j, V1(t), V2(t)))
                                << "maxDiff " << maxDiff << " b " << b << " k " << k << " j " << j;
                    // The first column never written is 2 + 2 * maxDiff, column 2 when only values
                    // are asked for.
                    for (int c = 2 + maxDiff * 2; c <= 8; ++c) EXPECT_EQ(col(b, c, t), kSentinel);
                }
            }
        EXPECT_TRUE(AssertionExpressions().empty());
    }
}

TEST_F(NBranchModelTest, CalcIQDerivsNWithoutChargesHandsNoChargeArray) {
    KPolyModel model;
    Init(model);
    OneBased3DArray<double> Icol(2, 7, 3);
    ASSERT_EQ(model.CalcIQDerivsN(0, 3, V.Table(), Icol.Table(), nullptr), S_OK);
    EXPECT_EQ(model.chargesGiven, (std::vector<bool>{false, false, false}));
    // Column 6 is order 3 with respect to V1, the constant third derivative 6 kB = 12 of I1, at
    // any sample.
    EXPECT_DOUBLE_EQ(Icol(1, 6, 2), 6 * kB);
}

TEST_F(NBranchModelTest, AnOrderOutsideZeroToThreeIsRefusedUntouched) {
    for (int maxDiff : {-1, 4}) {
        // Cleared on every pass so each order is checked against its own assertion alone.
        zar::host::ClearRecordedAssertions();
        KPolyModel model;
        Init(model);
        OneBased3DArray<double> Icol(2, 9, 3, kSentinel);
        // A bad order is refused before any set-up and before anything is written.
        EXPECT_EQ(model.CalcIQDerivsN(0, maxDiff, V.Table(), Icol.Table(), nullptr), E_INVALIDARG);
        EXPECT_TRUE(model.setups.empty());
        EXPECT_EQ(Icol(1, 1, 1), kSentinel);
        EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"maxDiff>=0 && maxDiff<=3"}));
    }
}

// I = Is (exp(V1 / Vt) - 1) through the chain rule; no higher orders.
class KDiodeModel : public KNL_NBranchModel2 {
public:
    static constexpr double Is = 1e-14, Vt = 0.025;
    void DeviceSetup(int) override {}
    // Builds the outer function of the scalar V1 with slope Is e / Vt in each derivative slot that
    // V1 carries, then lets the chain rule combine it with V1's own derivatives into i[1].
    void DeviceEval(KNLVar* v, KNLVar* i, KNLVar*) override {
        const double e = std::exp(v[1].GetValue() / Vt);
        KNLVar outer(Is * (e - 1.0), 0, GetMaxDepVar(v[1]));
        for (int d = 0; d < GetMaxDepVar(v[1]); ++d)
            if (GetMaxOrder(v[1]) & (1 << d)) outer.AddToDeriv(d, Is * e / Vt);
        KNLVar::ApplyChainRule(i[1], outer, v[1]);
        // Linear in V2, so its derivative with respect to V2 is 0.001 at every sample.
        i[2] = 0.001 * v[2];
    }
};

TEST_F(NBranchModelTest, ADiodeLawThroughTheChainRuleHasItsExactDerivative) {
    KDiodeModel model;
    Init(model);
    OneBasedMatrix<double> I(2, 3);
    OneBased3DArray<double> dI(2, 2, 3);
    ASSERT_EQ(model.CalcIQ(0, V.Table(), I.Table(), nullptr), S_OK);
    ASSERT_EQ(model.CalcIQDerivs(0, V.Table(), dI.Table(), nullptr), S_OK);
    for (int t = 1; t <= 3; ++t) {
        const double e = std::exp(V1(t) / KDiodeModel::Vt);
        EXPECT_DOUBLE_EQ(I(1, t), KDiodeModel::Is * (e - 1.0));
        EXPECT_DOUBLE_EQ(dI(1, 1, t), KDiodeModel::Is * e / KDiodeModel::Vt);
    }
    // I1 ignores V2, so the cell at sample 1 holds the absence marker.
    EXPECT_EQ(dI(1, 2, 1), DBL_MAX);
    EXPECT_EQ(dI(2, 2, 2), 0.001);

    OneBased3DArray<double> Icol(2, 5, 3);
    // The diode fills only first derivatives, so order 2 fails with E_FAIL and a message instead
    // of writing columns.
    EXPECT_EQ(model.CalcIQDerivsN(0, 2, V.Table(), Icol.Table(), nullptr), E_FAIL);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Model can't extract higher order than linear"}));
}

// A std::exception reports its own text; anything else reports "Unexpected exception" and a fatal
// error its text, both followed by the entry's context, and only the fatal error also shows a
// message box.
TEST_F(NBranchModelTest, EveryEntryReportsWhatItCatchesAndAnswersEFail) {
    // Preset so that the message box shown for a fatal error gets an answer.
    zar::platform::SetMessageBoxAnswer(IDOK);
    const std::string iq = " while computing the branch currents and charges";
    const std::string derivs = " while computing the current and charge derivatives";
    struct Case {
        int entry;  // 0 CalcIQ, 1 CalcIQDerivs, 2 CalcIQDerivsN, 3 CalcLSNoise
        Failure failure;
        std::string text;
    };
    for (const Case& c : {Case{0, Failure::Standard, "model broke"}, Case{0, Failure::Other, "Unexpected exception" + iq},
                          Case{0, Failure::Fatal, "out of disk" + iq}, Case{1, Failure::Other, "Unexpected exception" + derivs},
                          Case{2, Failure::Fatal, "out of disk" + derivs}, Case{3, Failure::Other, "Unexpected exception" + iq},
                          Case{3, Failure::Fatal, "out of disk" + iq}}) {
        element.ClearMessages();
        zar::platform::ClearRecordedMessageBoxes();
        KPolyModel model;
        Init(model);
        model.failure = c.failure;
        OneBasedMatrix<double> I(2, 3);
        OneBased3DArray<double> dI(2, 2, 3), Icol(2, 3, 3);
        OneBased3DArray<KComplex> perFrequency(2, 2, 1);
        OneBased3DArray<double> perSample(2, 2, 3);
        double f[2] = {0, 1e9};
        const HRESULT hr = c.entry == 0   ? model.CalcIQ(0, V.Table(), I.Table(), nullptr)
                           : c.entry == 1 ? model.CalcIQDerivs(0, V.Table(), dI.Table(), nullptr)
                           : c.entry == 2 ? model.CalcIQDerivsN(0, 1, V.Table(), Icol.Table(), nullptr)
                                          : model.CalcLSNoise(1, 0, V.Table(), 1, f, perFrequency.Table(), perSample.Table());
        EXPECT_EQ(hr, E_FAIL);
        // The noise entry fails because its evaluation of the operating point did,
        // which reported the failure.
        EXPECT_EQ(Errors(), (std::vector<std::string>{c.text})) << c.entry;
        EXPECT_EQ(zar::platform::RecordedMessageBoxes().size(), c.failure == Failure::Fatal ? 1u : 0u);
    }
}

// With zero samples each call still runs the set-up and succeeds, but no sample is evaluated, so
// null voltages are accepted.
TEST_F(NBranchModelTest, WithoutTimeSamplesOnlyTheSetUpRuns) {
    KPolyModel model;
    Init(model, 0);
    OneBased3DArray<double> dI(2, 2, 1, kSentinel);
    EXPECT_EQ(model.CalcIQ(2, nullptr, nullptr, nullptr), S_OK);
    // No sample 1 exists to carry the absence markers.
    EXPECT_EQ(model.CalcIQDerivs(2, nullptr, dI.Table(), nullptr), S_OK);
    EXPECT_EQ(model.setups, (std::vector<int>{2, 2}));
    EXPECT_EQ(model.evals, 0);
    EXPECT_EQ(dI(1, 2, 1), kSentinel);
}

TEST_F(NBranchModelTest, MissingVoltagesAreRefused) {
    KPolyModel model;
    Init(model);
    OneBasedMatrix<double> I(2, 3);
    // With samples to read, null voltages are refused with E_POINTER before any set-up and are
    // recorded as an assertion.
    EXPECT_EQ(model.CalcIQ(0, nullptr, I.Table(), nullptr), E_POINTER);
    EXPECT_TRUE(model.setups.empty());
    EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"arrayGiven"}));
}

class KElevenBranches : public KNL_NBranchModel {
public:
    KElevenBranches() : KNL_NBranchModel(11) {}
    void DeviceSetup(int) override {}
    void DeviceEval(KNLVar*, KNLVar*, KNLVar*) override {}
};

// The limit is checked twice: construction records an assertion and CalcIQ fails with a message
// naming both counts.
TEST_F(NBranchModelTest, MoreBranchesThanDerivativeValuesHoldAreRefused) {
    KElevenBranches model;
    EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"nBranches <= MAX_DEP_VAR"}));
    Init(model, 1);
    OneBasedMatrix<double> V11(11, 1), I(11, 1);
    EXPECT_EQ(model.CalcIQ(0, V11.Table(), I.Table(), nullptr), E_FAIL);
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "The model has 11 branches; derivatives can be taken with respect to at most 10 branch "
                            "voltages"}));
}

TEST_F(NBranchModelTest, NoiseSourcesAreCountedAndNamed) {
    KPolyModel model;
    Init(model);
    int count = 0;
    EXPECT_EQ(model.GetNumLSNoiseSources(&count), S_OK);
    EXPECT_EQ(count, 2);
    const char* name = nullptr;
    // Names are looked up by a 0-based index: 1 is the second source, while 2 and -1 each fail
    // with a message.
    EXPECT_EQ(model.GetLSNoiseSourceName(1, &name), S_OK);
    EXPECT_STREQ(name, "flicker");
    EXPECT_EQ(model.GetLSNoiseSourceName(2, &name), E_FAIL);
    EXPECT_EQ(model.GetLSNoiseSourceName(-1, &name), E_FAIL);
    EXPECT_EQ(Errors(), (std::vector<std::string>(2, "Noise source index out of range")));
}

class NoiseTest : public NBranchModelTest {
protected:
    // Passes two frequencies: the array's element 0 is never read, so frequencies 1 and 2 are 1e9
    // and 2e9, as the perFrequency checks show.
    HRESULT Noise(KPolyModel& model, int source, int opIndex = 0) {
        return model.CalcLSNoise(source, opIndex, V.Table(), 2, frequencies, perFrequency.Table(),
                                 perSample.Table());
    }
    double frequencies[3] = {0, 1e9, 2e9};
    OneBased3DArray<KComplex> perFrequency{2, 2, 2};
    OneBased3DArray<double> perSample{2, 2, 3};
};

TEST_F(NoiseTest, SourceOneEvaluatesTheOperatingPointTheOthersReuse) {
    KPolyModel model;
    Init(model);
    ASSERT_EQ(Noise(model, 1), S_OK);
    // Source 1 runs CalcIQ and CalcIQDerivs over three samples each, 3 + 3 = 6 evaluations.
    EXPECT_EQ(model.evals, 6);  // CalcIQ and CalcIQDerivs
    const double i11 = Exact(Output::I1, model.a, 0, 0, V1(1), V2(1));
    const double i21 = Exact(Output::I2, model.a, 0, 0, V1(1), V2(1));
    EXPECT_DOUBLE_EQ(model.noiseI, i11);
    EXPECT_DOUBLE_EQ(model.noiseDI, Exact(Output::I2, model.a, 1, 1, V1(1), V2(1)));
    EXPECT_EQ(model.noiseV, V1(1));
    // Frequency 2, 2e9, paired with source 1.
    EXPECT_EQ(perFrequency(1, 2, 2), (KComplex{2e9, 1.0}));
    // I(2,1) times the two branches.
    EXPECT_DOUBLE_EQ(perSample(2, 2, 1), 2 * i21);

    ASSERT_EQ(Noise(model, 2), S_OK);
    // Source 2 reuses the operating point from source 1, so the count stays 6.
    EXPECT_EQ(model.evals, 6);
    EXPECT_EQ(model.noiseSources, (std::vector<int>{1, 2}));
    EXPECT_DOUBLE_EQ(model.noiseI, i11);
    EXPECT_EQ(perFrequency(1, 2, 1), (KComplex{1e9, 2.0}));
}

// The operating point is the model's own and belongs to its voltages: a
// source after the first at other voltages, another sample count, another
// operating point or on another model is evaluated afresh.
TEST_F(NoiseTest, TheOtherSourcesNeverSeeAnOperatingPointOfOtherVoltages) {
    KPolyModel first, second;
    Init(first);
    Init(second);
    ASSERT_EQ(Noise(first, 1), S_OK);
    // The second model has the same voltages but no operating point of its own, so its source 2
    // evaluates afresh.
    ASSERT_EQ(Noise(second, 2), S_OK);
    EXPECT_EQ(second.evals, 6);
    EXPECT_EQ(first.evals, 6);

    V(1, 1) = 0.75;
    ASSERT_EQ(Noise(first, 2), S_OK);
    // V1 at sample 1 changed, so the same model evaluates again: 6 + 6 = 12.
    EXPECT_EQ(first.evals, 12);
    EXPECT_DOUBLE_EQ(first.noiseI, Exact(Output::I1, first.a, 0, 0, 0.75, V2(1)));

    // Another operating point also forces a fresh evaluation: 18.
    ASSERT_EQ(Noise(first, 2, 1), S_OK);  // operating point 1 reads a = 1.5
    EXPECT_EQ(first.evals, 18);
    EXPECT_DOUBLE_EQ(first.noiseI, Exact(Output::I1, 1.5, 0, 0, 0.75, V2(1)));

    // Two samples instead of three: 2 + 2 more evaluations make 22, after a set-up for operating
    // point 1.
    first.SetAnalysis(2, 0, 1);
    ASSERT_EQ(Noise(first, 2, 1), S_OK);
    EXPECT_EQ(first.evals, 22);
    EXPECT_EQ(first.setups.back(), 1);
}

// Each successful QueryInterface adds a reference that the test releases at once, so after the
// single AddRef the last Release returns 0 and frees the model.
TEST_F(NBranchModelTest, TheNBranchInterfaceIsAnsweredBesideTheBaseInterfaces) {
    auto* model = new KPolyModel;
    model->AddRef();
    void* out = nullptr;
    ASSERT_EQ(model->QueryInterface(IID_IKNLElectModel_N, &out), S_OK);
    EXPECT_EQ(out, static_cast<IKNLElectModel_N*>(model));
    static_cast<IKNLElectModel_N*>(out)->Release();
    ASSERT_EQ(model->QueryInterface(IID_IUnknown, &out), S_OK);
    // IUnknown is answered through the N-branch interface, giving the same pointer as asking for
    // that interface.
    EXPECT_EQ(out, static_cast<IKNLElectModel_N*>(model));
    static_cast<IKNLElectModel_N*>(out)->Release();
    ASSERT_EQ(model->QueryInterface(IID_IKNLElectModel2, &out), S_OK);
    EXPECT_EQ(out, static_cast<IKNLElectModel2*>(model));
    static_cast<IKNLElectModel2*>(out)->Release();
    // A null out pointer is refused with E_POINTER.
    EXPECT_EQ(model->QueryInterface(IID_IKNLElectModel_N, nullptr), E_POINTER);
    EXPECT_EQ(static_cast<IKElectModel*>(model)->Release(), 0u);
}

}  // namespace
