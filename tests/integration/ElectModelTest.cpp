// The model base and the linear model bases, driven as the simulator drives
// them: Initialize with a sweep, a parameter list and an element object, then
// matrix requests at sweep points.
#include <gtest/gtest.h>

#include <complex>
#include <stdexcept>

#include "Simulate/KCacheElectModel.h"
#include "Simulate/KCacheKey.h"
#include "sdk/IKDataCacheManager.h"
#include "Simulate/KNoCacheElectModel.h"
#include "platform/message_box.h"
#include "sdk/KFatalErrorExcept.h"
#include "simulator/HostElement.h"
#include "simulator/TabularData.h"
#include "simulator/Sweep.h"
#include "support/FakeParameters.h"
#include "support/HostCapture.h"
#include "support/QuietElement.h"

namespace {

using zar::host::HostElement;
using zar::host::HostElementOptions;
using zar::host::Sweep;
using zar::test::FakeParameterList;

// A conductance G between two nodes, passive noise at the temperature T (parameter 1).
class KConductance : public KNoCacheBranchModel {
public:
    // The value of failure picks how this method fails: 1 throws a std::runtime_error, 2 throws a
    // plain int, 3 throws KFatalErrorExcept. Any other value returns G (parameter 0) as the real
    // part and B (parameter 2) as the imaginary part at the sweep point.
    // EveryExceptionBecomesAReportAndEFail checks one report for each of the three throws.
    std::complex<double> ComputeBranchY(const KIndex& point) override {
        if (failure == 1) throw std::runtime_error("conductance out of range");
        if (failure == 2) throw 42;
        if (failure == 3) throw KFatalErrorExcept("out of disk");
        return {GetRealParam(0, point), GetRealParam(2, point)};
    }
    // Index 1 is the T row of the fixture's list. When -1 is returned, the base takes the
    // temperature from the simulator's settings instead, and fails if there are none (see
    // PassiveNoiseTakesTheSimulatorTemperatureOrFails).
    int GetTempParamIndex() override { return useTemperatureParam ? 1 : -1; }
    int failure = 0;
    bool useTemperatureParam = true;
};

// An active model that says it has noise but computes none.
class KNoisyWithoutNoise : public KNoCacheBranchModel {
public:
    // Marking the model active keeps the base from deriving noise from Y. HasNoiseModel still
    // answers 1 and no noise computation is overridden, so GetNCorMatrix must fail with a report.
    KNoisyWithoutNoise() { SetPassiveNoise(false); }
    int HasNoiseModel() override { return 1; }
    std::complex<double> ComputeBranchY(const KIndex&) override { return 1.0; }
};

// Y = f * k at each point, counting its computations.
class KCountingModel : public KCacheElectModel {
public:
    // With cache true, every sweep point is computed once at Initialize. With cache false, each
    // GetYMatrix request is computed into one shared matrix. The two tests on caching below show
    // both.
    explicit KCountingModel(bool cache) : KCacheElectModel(1, cache, false) {}
    void ComputeYMatrix(const KIndex& point, KCmplxMatrix& y) override {
        // Rows are recorded in call order, so the tests can check which sweep points were computed
        // and how often.
        computed.push_back(point.row);
        // The fixture's sweep is 1, 2 and 3 GHz, so row 2 gives y(1,1) = 3e9. Indices are
        // one-based, as GetYMatrix hands them out as [1][1].
        y(1, 1) = {GetFrequency(point), 0.0};
    }
    std::vector<int> computed;
};

// A cached model that keeps its matrices in the simulator's data cache.
class KDiskCachedModel : public KCacheElectModel {
public:
    // Instances of this model store their matrices and read them back across instances: a second
    // model with the same parameters and sweep computes nothing.
    KDiskCachedModel() : KCacheElectModel(2, true, true) {}
    int GetCacheVersion() override { return 1; }
    void ComputeYMatrix(const KIndex& point, KCmplxMatrix& y) override {
        // A count of 0 after Initialize means every point was read back from the cache.
        ++computed;
        const double g = GetRealParam(0, point);
        // The susceptance grows with frequency, so each sweep point stores a different matrix.
        y(1, 1) = {g, GetFrequency(point) * 1e-12};
        y(1, 2) = y(2, 1) = {-g, 0.0};
        y(2, 2) = {g, 0.0};
    }
    int computed = 0;
};

// The element is "X1" with quiet options. The parameter list holds G, T and B at indices 0, 1 and
// 2, the indices KConductance reads.
class ElectModelTest : public zar::test::HostCaptureTest {
protected:
    ElectModelTest() : element("X1", zar::test::QuietElementOptions()) {
        params.Add(u"G", IKParamDef::Real, {0.02});
        params.Add(u"T", IKParamDef::Real, {290.0});
        params.Add(u"B", IKParamDef::Real, {0.0});
    }
    template <class Model>
    Model& Init(Model& model, IKSweep* s) {
        // EXPECT rather than ASSERT lets a failing Initialize be reported while the test goes on
        // with the returned model.
        EXPECT_EQ(model.Initialize(s, &params, &element), S_OK);
        return model;
    }
    // The texts of every message the element has received, in order. Several tests read only the
    // last one.
    std::vector<std::string> Texts() const { return zar::test::MessageTexts(element); }

    FakeParameterList params;
    HostElement element;
    // Rows 0, 1 and 2 are 1, 2 and 3 GHz.
    Sweep sweep{{1e9, 2e9, 3e9}};
};

TEST_F(ElectModelTest, QueryInterfaceAnswersTheModelInterfaceOnly) {
    auto* model = new KConductance;
    void* out = nullptr;
    ASSERT_EQ(model->QueryInterface(IID_IUnknown, &out), S_OK);
    EXPECT_EQ(out, static_cast<IKElectModel*>(model));
    // Preset to non-null, so the next check proves a refused interface clears the out pointer.
    out = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(model->QueryInterface(IID_IKSweep, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    // A null out pointer gives E_POINTER and records a failed assertion on the expression
    // "ppvObject".
    EXPECT_EQ(model->QueryInterface(IID_IKElectModel, nullptr), E_POINTER);
    EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"ppvObject"}));

    // The extraction part answers both extraction interfaces and leads back to the model.
    IKExtract_ModelEx* extract = nullptr;
    ASSERT_EQ(model->QueryInterface(IID_IKExtract_Model, reinterpret_cast<void**>(&extract)), S_OK);
    void* main = nullptr;
    ASSERT_EQ(extract->QueryInterface(IID_IUnknown, &main), S_OK);
    EXPECT_EQ(main, static_cast<IKElectModel*>(model));
    // The base model cannot extract, either by itself or again for a given writer.
    EXPECT_EQ(extract->CanExtract(), S_FALSE);
    EXPECT_EQ(extract->CanExtractAgain(nullptr), S_FALSE);
    int levels = 0;
    extract->GetNumbLevels(&levels);
    EXPECT_EQ(levels, 5);
    const char* name = "unchanged";
    // Level 9 is outside the five levels: the call still answers S_OK but leaves the name as it
    // was.
    EXPECT_EQ(extract->GetLevelName(9, &name), S_OK);
    EXPECT_STREQ(name, "unchanged");
    extract->GetLevelName(2, &name);
    EXPECT_STREQ(name, "Level 2: 2nd order (lump./dist.)");
    EXPECT_EQ(extract->Reserved1(), E_FAIL);
    EXPECT_EQ(extract->Reserved6(nullptr, nullptr), 1);
    // The three successful QueryInterface calls each added a reference, and these three Releases
    // count down 2, 1, 0. So the object starts from zero references after new.
    EXPECT_EQ(extract->Release(), 2u);
    EXPECT_EQ(model->Release(), 1u);
    EXPECT_EQ(model->Release(), 0u);
}

TEST_F(ElectModelTest, InitializeWithoutSweepKeepsOnlyTheParameters) {
    KCountingModel model(true);
    // With no sweep, only the parameters are taken. Even a cached model computes nothing, and the
    // host element is left null although one was passed.
    EXPECT_EQ(model.Initialize(nullptr, &params, &element), S_OK);
    EXPECT_EQ(model.GetNumbParams(), 3);
    EXPECT_TRUE(model.computed.empty());  // no InitSweep
    EXPECT_EQ(model.GetHostElement(), nullptr);
}

TEST_F(ElectModelTest, ParameterVectorsMustMatchTheSweepUnlessFlagged) {
    params.Add(u"L", IKParamDef::Real, {1, 2, 3});
    Sweep five({1, 2, 3, 4, 5});
    KConductance model;
    // L has 3 values against a sweep of 5, so Initialize fails and names both lengths.
    EXPECT_EQ(model.Initialize(&five, &params, &element), E_FAIL);
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "The vector length of parameter L (len=3) must match the vector length of _FREQ (len=5)"}));

    FakeParameterList flagged;
    // Flag 0x2000 exempts L from the length check. The single-valued integer S also passes against
    // 5 points.
    flagged.Add(u"L", IKParamDef::Real, {1, 2, 3}, 0x2000);
    flagged.Add(u"S", IKParamDef::Integer, {7});
    KConductance other;
    EXPECT_EQ(other.Initialize(&five, &flagged, &element), S_OK);
}

TEST_F(ElectModelTest, ModelVersionComesFromTheElementAttributes) {
    struct Case {
        bool attributes;
        int modVersion;
        int expected;
    };
    // Cases: attributes with modVersion 5 give 5; modVersion 0 gives 2147483647; no attributes
    // give 0 whatever modVersion is.
    for (const Case c : {Case{true, 5, 5}, Case{true, 0, 2147483647}, Case{false, 5, 0}}) {
        element.Options().attributes = c.attributes;
        element.Options().modVersion = c.modVersion;
        KConductance model;
        Init(model, &sweep);
        EXPECT_EQ(model.GetModelVersion(), c.expected);
    }
}

TEST_F(ElectModelTest, OnlyTheFirstWarningOfAModelReachesTheMessageInterface) {
    KConductance model;
    Init(model, &sweep);
    // Only "first" goes through the message interface; "second" is dropped.
    model.ReportWarning(u"first");
    model.ReportWarning(u"second");
    // Code 40 is out of range. The call still returns true and sends "Warning code out of range"
    // as kind 0 in place of "far".
    EXPECT_TRUE(model.ReportMessage(KElectModel::kWarning, 40, u"far"));
    ASSERT_EQ(element.Messages().size(), 2u);
    EXPECT_EQ(element.Messages()[0].text, "first");
    EXPECT_EQ(element.Messages()[1].kind, 0);
    EXPECT_EQ(element.Messages()[1].text, "Warning code out of range");

    // Without the message interface the element itself takes them.
    element.Options().messages = false;
    element.ClearMessages();
    model.ReportWarning(u"direct");
    model.ReportError(u"broken");
    ASSERT_EQ(element.Messages().size(), 2u);
    EXPECT_FALSE(element.Messages()[0].throughMessageInterface);
    EXPECT_EQ(element.Messages()[1].kind, 0);
}

// Passive noise: C = (T/290)(Y + Y^H)/2, here Y real and symmetric.
TEST_F(ElectModelTest, PassiveNoiseFollowsTheTemperature) {
    // Worked numbers: Y11 = 0.02+0.01j, so (Y + Y^H)/2 gives 0.02 with no imaginary part. At 290
    // K, k = 1 and C11 = 0.02; at 580 K, k = 2, so C11 = 0.04 and C12 = -0.04.
    for (double temperature : {290.0, 580.0}) {
        FakeParameterList list;
        list.Add(u"G", IKParamDef::Real, {0.02});
        list.Add(u"T", IKParamDef::Real, {temperature});
        list.Add(u"B", IKParamDef::Real, {0.01});
        KConductance model;
        ASSERT_EQ(model.Initialize(&sweep, &list, &element), S_OK);
        KComplex** c = nullptr;
        int n = 0;
        // Row 1 is the 2 GHz point; the values do not depend on frequency.
        const KIndex point{1, 0};
        ASSERT_EQ(model.GetNCorMatrix(&point, &c, &n), S_OK);
        ASSERT_EQ(n, 2);
        const double k = temperature / 290.0;
        EXPECT_DOUBLE_EQ(c[1][1].re, 0.02 * k);
        EXPECT_DOUBLE_EQ(c[1][2].re, -0.02 * k);
        EXPECT_DOUBLE_EQ(c[1][1].im, 0.0);  // the susceptance is noiseless
    }
}

TEST_F(ElectModelTest, PassiveNoiseTakesTheSimulatorTemperatureOrFails) {
    KConductance model;
    model.useTemperatureParam = false;
    // With no T row, 580 K is taken from the simulator: 0.02 * 580/290 = 0.04 in c[2][2].
    element.Options().temperature = 580.0;
    Init(model, &sweep);
    KComplex** c = nullptr;
    int n = 0;
    const KIndex point{0, 0};
    ASSERT_EQ(model.GetNCorMatrix(&point, &c, &n), S_OK);
    EXPECT_DOUBLE_EQ(c[2][2].re, 0.04);

    // With no settings on the element, no temperature can be found, so the noise request fails
    // with a report.
    element.Options().settings = false;
    KConductance without;
    without.useTemperatureParam = false;
    Init(without, &sweep);
    EXPECT_EQ(without.GetNCorMatrix(&point, &c, &n), E_FAIL);
    EXPECT_EQ(Texts().back(), "Cannot get temperature from simulator");
}

TEST_F(ElectModelTest, AnActiveModelWithoutItsOwnNoiseFailsInsteadOfRecursing) {
    KNoisyWithoutNoise model;
    Init(model, &sweep);
    KComplex** c = nullptr;
    int n = 0;
    const KIndex point{0, 0};
    // The base does not call back into itself for the missing noise: it answers E_FAIL with a
    // report.
    EXPECT_EQ(model.GetNCorMatrix(&point, &c, &n), E_FAIL);
    EXPECT_EQ(Texts().back(), "Error getting noise model: the model has no noise correlation matrix");
}

TEST_F(ElectModelTest, BranchModelsStampTheirAdmittance) {
    FakeParameterList list;
    list.Add(u"G", IKParamDef::Real, {1.0});
    list.Add(u"T", IKParamDef::Real, {290.0});
    list.Add(u"B", IKParamDef::Real, {2.0});
    KConductance model;
    ASSERT_EQ(model.Initialize(&sweep, &list, &element), S_OK);
    KComplex** y = nullptr;
    int n = 0;
    const KIndex point{0, 0};
    // A branch between nodes 1 and 2 stamps +Y on both diagonal entries and -Y off the diagonal.
    // Here Y = 1+2j.
    ASSERT_EQ(model.GetYMatrix(&point, &y, &n), S_OK);
    EXPECT_EQ(y[1][1], (KComplex{1, 2}));
    EXPECT_EQ(y[2][2], (KComplex{1, 2}));
    EXPECT_EQ(y[1][2], (KComplex{-1, -2}));
    EXPECT_EQ(y[2][1], (KComplex{-1, -2}));
}

TEST_F(ElectModelTest, EveryExceptionBecomesAReportAndEFail) {
    // The fatal case opens an OK/Cancel box. The answer is set in advance so the test does not
    // block.
    zar::platform::SetMessageBoxAnswer(IDOK);
    struct Case {
        int failure;
        std::string text;
        bool fatal;
    };
    // A std::exception keeps its own text, any other throw gets a generic text, and a fatal error
    // gets " while computing the model matrix" added. Every case is reported as kind 0.
    for (const Case& c : {Case{1, "conductance out of range", false},
                          Case{2, "Unexpected exception while computing the model matrix", false},
                          Case{3, "out of disk while computing the model matrix", true}}) {
        element.ClearMessages();
        KConductance model;
        Init(model, &sweep);
        model.failure = c.failure;
        KComplex** y = nullptr;
        int n = 0;
        const KIndex point{0, 0};
        EXPECT_EQ(model.GetYMatrix(&point, &y, &n), E_FAIL);
        ASSERT_EQ(element.Messages().size(), 1u);
        EXPECT_EQ(element.Messages()[0].text, c.text);
        EXPECT_EQ(element.Messages()[0].kind, 0);
    }
    // The fatal error was also shown in the OK/Cancel box.
    const auto boxes = zar::platform::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Fatal Error\n\nout of disk while computing the model matrix\n\nPress Cancel to Abort");
}

TEST_F(ElectModelTest, CachedModelsComputeEveryPointOnceAtSweepSetUp) {
    KCountingModel model(true);
    Init(model, &sweep);
    // Initialize computes rows 0, 1 and 2 in order. Later requests only read the stored matrices.
    EXPECT_EQ(model.computed, (std::vector<int>{0, 1, 2}));
    KComplex** y = nullptr;
    int n = 0;
    const KIndex last{2, 0};
    ASSERT_EQ(model.GetYMatrix(&last, &y, &n), S_OK);
    EXPECT_EQ(y[1][1].re, 3e9);
    const KIndex outside{3, 0};
    // Row 3 is past the three stored points: E_FAIL with a program-error report instead of a read
    // past the end.
    EXPECT_EQ(model.GetYMatrix(&outside, &y, &n), E_FAIL);
    EXPECT_EQ(Texts().back(), "PROGRAM ERROR - Sweep point out of range in the models GetYMatrix function");

    // A clean element that allows caching: nothing is computed again.
    element.Options().dirty = false;
    element.Options().shouldCache = true;
    model.computed.clear();
    Init(model, &sweep);
    EXPECT_TRUE(model.computed.empty());
    // A sweep of another length recomputes everything.
    Sweep two({5e9, 6e9});
    // A two-point sweep does not match the three stored points, so rows 0 and 1 are computed
    // again.
    Init(model, &two);
    EXPECT_EQ(model.computed, (std::vector<int>{0, 1}));
}

TEST_F(ElectModelTest, UncachedModelsComputeEachRequestIntoOneMatrix) {
    KCountingModel model(false);
    // Asked before any sweep set-up: computed on demand, nothing dereferenced.
    KComplex** early = nullptr;
    int n = 0;
    const KIndex first{0, 0};
    // An uncached model computes on demand, so a request before any sweep set-up still succeeds.
    EXPECT_EQ(model.GetYMatrix(&first, &early, &n), S_OK);
    Init(model, &sweep);
    KComplex** a = nullptr;
    KComplex** b = nullptr;
    const KIndex second{1, 0};
    model.GetYMatrix(&first, &a, &n);
    model.GetYMatrix(&second, &b, &n);
    // Both requests get the same matrix. The second request overwrote it, so a holds the 2 GHz
    // value.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a[1][1].re, 2e9);
}

TEST_F(ElectModelTest, AMissingParameterIsReportedByNumber) {
    KConductance model;
    Init(model, &sweep);
    // Index 7 is zero-based. The report counts from one ("number 8") and records the failed
    // "param<m_nParams" assertion.
    EXPECT_EQ(model.GetParamByIndex(7), nullptr);
    EXPECT_EQ(Texts().back(), "Parameter number 8 not found for element X1");
    EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"param<m_nParams"}));
    // A negative index throws instead of returning a value.
    EXPECT_THROW(model.GetRealParam(-1, KIndex{}), std::runtime_error);
}

TEST_F(ElectModelTest, TablesComeFromTheElementsTableFileOrFromTheParameter) {
    KConductance model;
    Init(model, &sweep);
    // From the parameter: its values by sweep point.
    KRealMatrix fromParam;
    // Without tabular data, the table is the parameter's values by sweep point: G has one value,
    // so one row holding 0.02.
    model.GetRealTable(0, fromParam);
    EXPECT_EQ(fromParam.GetNumbRows(), 1);
    EXPECT_EQ(fromParam(1, 1), 0.02);

    element.SetTabularData(zar::host::OpenTabularDataFile(ZAR_TEST_FIXTURE_DIR "/table_re_im.txt"));
    KRealMatrix real;
    model.GetRealTable(0, real);
    ASSERT_EQ(real.GetNumbRows(), 2);
    ASSERT_EQ(real.GetNumbCols(), 4);
    EXPECT_EQ(real(2, 4), 0.0);
    EXPECT_EQ(real(1, 3), 2.0);
    KCmplxMatrix complex;
    // Each pair of real columns makes one complex value, so the four real columns give two complex
    // ones.
    model.GetCmplxTable(0, complex);
    ASSERT_EQ(complex.GetNumbCols(), 2);  // two columns make one complex value
    EXPECT_EQ(complex(2, 1), (KComplex{3.0, 4.0}));
    EXPECT_NEAR(complex(1, 2).re, 0.0, 1e-15);  // 2 at 90 degrees
    EXPECT_NEAR(complex(1, 2).im, 2.0, 1e-15);
}

TEST_F(ElectModelTest, DiskCachedMatricesAreReadBackForTheSameParametersAndSweep) {
    const KIndex point{2, 0};
    KComplex** first = nullptr;
    int n = 0;
    KDiskCachedModel writer;
    Init(writer, &sweep);
    // The first model finds no entry and computes all three points.
    EXPECT_EQ(writer.computed, 3);
    ASSERT_EQ(writer.GetYMatrix(&point, &first, &n), S_OK);
    const KComplex expected = first[1][1];

    KDiskCachedModel reader;
    Init(reader, &sweep);
    EXPECT_EQ(reader.computed, 0);  // every point came from the cache
    KComplex** again = nullptr;
    ASSERT_EQ(reader.GetYMatrix(&point, &again, &n), S_OK);
    EXPECT_EQ(again[1][1], expected);

    // Another sweep is another key.
    Sweep other({1e9, 2e9, 4e9});
    KDiskCachedModel changed;
    Init(changed, &other);
    EXPECT_EQ(changed.computed, 3);
}

TEST_F(ElectModelTest, ATruncatedCacheEntryIsNoHit) {
    KDiskCachedModel model;
    Init(model, &sweep);
    // Replace the entry by one that ends early.
    KCacheKey key(model.GetCacheKeyName().c_str());
    // The key is built as the cached model builds it, so the entry written next replaces the
    // model's own.
    ASSERT_TRUE(model.AddParamsToKey(&key, true));
    ASSERT_EQ(key.CreateEntry(), 1);
    const double half[2] = {1.0, 2.0};
    // Only 16 bytes are written, far short of three complex matrices.
    key.GetData()->Write(half, sizeof half, nullptr);
    key.Close();

    KDiskCachedModel reader;
    Init(reader, &sweep);
    // The short entry is no hit: all three points are computed.
    EXPECT_EQ(reader.computed, 3);  // computed, not taken from the short entry
    KDiskCachedModel after;
    Init(after, &sweep);
    // The recomputed matrices were written back, so the next model reads every point.
    EXPECT_EQ(after.computed, 0);  // the recomputed matrices were stored again
}

TEST_F(ElectModelTest, ParametersThatChangeOverTheSweepMakeNoKey) {
    FakeParameterList list;
    list.Add(u"G", IKParamDef::Real, {0.02});
    auto& c = list.Add(u"C", IKParamDef::Complex, {1.0, 1.0, 1.0});
    c.SetImaginary({0.0, 0.5, 1.0});  // only the imaginary part changes
    KDiskCachedModel model;
    ASSERT_EQ(model.Initialize(&sweep, &list, &element), S_OK);
    KCacheKey key(model.GetCacheKeyName().c_str());
    // A parameter that varies over the sweep makes no key, even when only its imaginary part
    // changes.
    EXPECT_FALSE(model.AddParamsToKey(&key, true));

    FakeParameterList integers;
    integers.Add(u"G", IKParamDef::Real, {0.02});
    integers.Add(u"N", IKParamDef::Integer, {1, 1, 1});
    KDiskCachedModel constant;
    ASSERT_EQ(constant.Initialize(&sweep, &integers, &element), S_OK);
    KCacheKey constantKey(constant.GetCacheKeyName().c_str());
    EXPECT_TRUE(constant.AddParamsToKey(&constantKey, true));
    // G (8 bytes), N (4 bytes), then the sweep: 4 + 3 x 8.
    EXPECT_EQ(constantKey.Bytes().size(), 8u + 4u + 4u + 24u);
}

}  // namespace
