// The host's nonlinear evaluation on the test plug-in's nonlinear elements,
// placed as the simulator places them: the entry chosen by interface, the
// results named by the record's branch names, every derivative order, the
// large-signal noise, and the refusals.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "models/KNL_NBranchModel.h"
#include "simulator/NonlinearEvaluator.h"
#include "simulator/PlacedInstance.h"
#include "simulator/PluginSet.h"
#include "support/HostCapture.h"
#include "support/QuietElement.h"

namespace {

using zar::host::EvaluationError;
using zar::host::NonlinearEntry;
using zar::host::NonlinearEvaluator;
using zar::host::PlacedInstance;

// Resolved from the build-time plug-in directory; SetUp loads this library before every test so
// that Place finds the TEST_ elements by name.
const std::string kTestPlugin = std::string(ZAR_TEST_PLUGIN_DIR) + "/test_elements.so";
// Elementary charge in coulombs, used with kFourKT0 to form the expected shot-noise density 2 q
// mean|I| / 4kT0.
constexpr double kCharge = 1.602176634e-19;
constexpr double kFourKT0 = 1.6015656e-20;  // the framework's noise rows divide by it

// Two samples of the two branch voltages.
const std::vector<std::vector<double>> kSamples = {{0.5, 2.0}, {-1.0, 0.25}};

// The base capture is set up before the plug-in is loaded, and the plug-ins are unloaded before
// the base is torn down, so instances never outlive their library.
class NonlinearEvaluatorTest : public zar::test::HostCaptureTest {
protected:
    void SetUp() override {
        HostCaptureTest::SetUp();
        plugins.Load(kTestPlugin);
    }
    void TearDown() override {
        plugins.UnloadAll();
        HostCaptureTest::TearDown();
    }
    // Places an element at the single frequency 0 with quiet options; only the model and record
    // are used here, so one frequency is enough.
    static PlacedInstance Place(const std::string& name, const std::vector<std::string>& settings) {
        const auto options = zar::test::QuietElementOptions();
        return PlacedInstance(name, PlacedInstance::ParseSettings(settings), {0.0}, options);
    }
    zar::host::PluginSet plugins;
};

// TEST_NLPOLY with G = 0.5, K3 = 1, A = 3, C = 1e-12:
// I1 = G V1 + K3 V1^3, I2 = A V1 V2 + G V2, Q1 = C V1^2, Q2 = C V2.
TEST_F(NonlinearEvaluatorTest, AnNBranchElementGivesEveryOrderNamedByItsBranches) {
    // Only K3 is set; G, A and C keep the defaults named in the comment above, so the expected
    // formulas hard-code 0.5, 3 and 1e-12.
    PlacedInstance instance = Place("TEST_NLPOLY", {"K3=1"});
    NonlinearEvaluator evaluator(instance.Model(), instance.Record());
    EXPECT_EQ(evaluator.Entry(), NonlinearEntry::NBranch);
    EXPECT_EQ(evaluator.BranchNames(), (std::vector<std::string>{"GS", "DS"}));
    // Orders 0 to 3 are each checked; the derivative list must hold exactly one entry per order,
    // so order 0 gives values only.
    for (int order = 0; order <= 3; ++order) {
        const auto results = evaluator.Evaluate(0, kSamples, order);
        ASSERT_EQ(results.size(), 2u);
        EXPECT_EQ(results[0].name, "GS");
        for (int t = 0; t < 2; ++t) {
            const double v1 = kSamples[t][0], v2 = kSamples[t][1];
            const auto& i1 = results[0].current;
            const auto& i2 = results[1].current;
            // At the first sample, V1 = 0.5: 0.5 * 0.5 + 0.125 = 0.375.
            EXPECT_DOUBLE_EQ(i1.values[t], 0.5 * v1 + v1 * v1 * v1);
            EXPECT_DOUBLE_EQ(results[0].charge->values[t], 1e-12 * v1 * v1);
            ASSERT_EQ(i1.derivatives.size(), std::size_t(order));
            if (order >= 1) {
                // Indexing is derivatives[order - 1][branch][sample]; d I1 / d V1 at V1 = 0.5 is
                // 0.5 + 0.75 = 1.25.
                EXPECT_DOUBLE_EQ(i1.derivatives[0][0][t], 0.5 + 3 * v1 * v1);
                EXPECT_DOUBLE_EQ(i2.derivatives[0][0][t], 3 * v2);
                EXPECT_DOUBLE_EQ(i2.derivatives[0][1][t], 3 * v1 + 0.5);
                EXPECT_DOUBLE_EQ(results[1].charge->derivatives[0][1][t], 1e-12);
                // Only the first-derivative entry reports what is absent.
                EXPECT_EQ(i1.absent[1], order == 1);
                EXPECT_FALSE(i2.absent[0]);
            }
            if (order >= 2) {
                EXPECT_DOUBLE_EQ(i1.derivatives[1][0][t], 6 * v1);
            }
            if (order >= 3) {
                EXPECT_DOUBLE_EQ(i1.derivatives[2][0][t], 6.0);
            }
        }
    }
}

// TEST_NLCURRENT with G = 0.25, K3 = 2: I = G V1 V2 + K3 V2^3.
TEST_F(NonlinearEvaluatorTest, AOneCurrentElementGivesItsCurrentWithoutCharge) {
    PlacedInstance instance = Place("TEST_NLCURRENT", {});
    NonlinearEvaluator evaluator(instance.Model(), instance.Record());
    EXPECT_EQ(evaluator.Entry(), NonlinearEntry::OneCurrent);
    EXPECT_EQ(evaluator.BranchNames(), (std::vector<std::string>{"CTRL", "OUT"}));
    for (int order = 0; order <= 3; ++order) {
        const auto results = evaluator.Evaluate(0, kSamples, order);
        ASSERT_EQ(results.size(), 1u);
        // The one-current entry yields a single unnamed result with no charge, although the
        // branches themselves are still named.
        EXPECT_EQ(results[0].name, "");
        EXPECT_FALSE(results[0].charge);
        const auto& i = results[0].current;
        ASSERT_EQ(i.derivatives.size(), std::size_t(order));
        for (int t = 0; t < 2; ++t) {
            const double v1 = kSamples[t][0], v2 = kSamples[t][1];
            EXPECT_DOUBLE_EQ(i.values[t], 0.25 * v1 * v2 + 2 * v2 * v2 * v2);
            if (order >= 1) {
                // d I / d V2 = G V1 + 3 K3 V2^2; at the first sample 0.125 + 24 = 24.125.
                EXPECT_DOUBLE_EQ(i.derivatives[0][1][t], 0.25 * v1 + 6 * v2 * v2);
            }
            if (order >= 2) {
                EXPECT_DOUBLE_EQ(i.derivatives[1][1][t], 12 * v2);
            }
            if (order >= 3) {
                EXPECT_DOUBLE_EQ(i.derivatives[2][0][t], 0.0);
            }
        }
    }
}

TEST_F(NonlinearEvaluatorTest, LargeSignalNoiseOfBothEntries) {
    const std::vector<double> frequencies = {1e9, 2e9};
    {
        PlacedInstance instance = Place("TEST_NLPOLY", {});
        NonlinearEvaluator evaluator(instance.Model(), instance.Record());
        const auto sources = evaluator.Noise(0, kSamples, frequencies);
        ASSERT_EQ(sources.size(), 1u);
        EXPECT_EQ(sources[0].name, "shot");
        ASSERT_EQ(sources[0].perFrequency.size(), 2u);
        // Per frequency the samples' mean density normalised to 4kT0, per
        // sample the modulation sqrt(|I(t)| / mean |I|).
        const double first = 3 * 0.5 * 2.0 + 0.5 * 2.0, second = std::fabs(3 * -1.0 * 0.25 + 0.5 * 0.25);  // I(DS)
        const double mean = (first + second) / 2;
        // Index [1] is the second frequency and [1][1] the DS diagonal; the GS-DS off-diagonal
        // term is zero.
        EXPECT_DOUBLE_EQ(sources[0].perFrequency[1][1][1].real(), 2 * kCharge * mean / kFourKT0);
        EXPECT_EQ(sources[0].perFrequency[1][0][1], 0.0);
        EXPECT_DOUBLE_EQ(sources[0].perSample[1][1][1], std::sqrt(second / mean));
    }
    PlacedInstance instance = Place("TEST_NLCURRENT", {});
    NonlinearEvaluator evaluator(instance.Model(), instance.Record());
    const auto sources = evaluator.Noise(0, kSamples, frequencies);
    ASSERT_EQ(sources.size(), 1u);
    ASSERT_EQ(sources[0].perSample.size(), 2u);
    // I = 0.25 V1 V2 + 2 V2^3: 0.25 + 16 = 16.25 at the first sample, |-0.0625 + 0.03125| =
    // 0.03125 at the second.
    const double first = 0.25 + 16.0, second = std::fabs(0.25 * -0.25 + 2 * 0.015625), mean = (first + second) / 2;
    EXPECT_DOUBLE_EQ(sources[0].perSample[1][0][0], std::sqrt(second / mean));
    EXPECT_DOUBLE_EQ(sources[0].perFrequency[0][0][0].real(), 2 * kCharge * mean / kFourKT0);
}

TEST_F(NonlinearEvaluatorTest, SamplesAndOrdersTheModelCannotTakeAreRefused) {
    PlacedInstance instance = Place("TEST_NLPOLY", {});
    NonlinearEvaluator evaluator(instance.Model(), instance.Record());
    // Refused: a sample with one voltage for two branches, an empty sample list, and order 4,
    // above the highest order 3 tested.
    EXPECT_THROW(evaluator.Evaluate(0, {{0.5}}, 0), EvaluationError);
    EXPECT_THROW(evaluator.Evaluate(0, {}, 0), EvaluationError);
    EXPECT_THROW(evaluator.Evaluate(0, kSamples, 4), EvaluationError);

    PlacedInstance linear = Place("TEST_RES", {});
    // A linear element offers no nonlinear entry, so construction itself throws.
    EXPECT_THROW(NonlinearEvaluator(linear.Model(), linear.Record()), EvaluationError);
}

// Overrides only the setup and the current and charge equations, with branches indexed from 1;
// first order succeeds, but asking for order 2 makes the entry fail.
class KFirstOrderOnly : public KNL_NBranchModel2 {
public:
    void DeviceSetup(int) override {}
    void DeviceEval(KNLVar* v, KNLVar* i, KNLVar* q) override {
        i[1] = v[1] * v[2];
        i[2] = v[2];
        if (q) q[1] = q[2] = v[1];
    }
};

TEST_F(NonlinearEvaluatorTest, AFailingEntryIsAnErrorAndUnnamedBranchesAreNumbered) {
    // The test holds the one reference taken by AddRef; the inner scope ends the evaluator's life
    // before the final Release checks the count.
    auto* model = new KFirstOrderOnly;
    model->AddRef();
    {
        // With no record there are no branch names, so the evaluator numbers them B1 and B2.
        NonlinearEvaluator evaluator(model, nullptr);
        EXPECT_EQ(evaluator.BranchNames(), (std::vector<std::string>{"B1", "B2"}));
        // d I1 / d V2 = V1, which is -1 at the second sample.
        EXPECT_DOUBLE_EQ(evaluator.Evaluate(0, kSamples, 1)[0].current.derivatives[0][1][1], -1.0);
        try {
            evaluator.Evaluate(0, kSamples, 2);
            ADD_FAILURE() << "order 2 evaluated";
        } catch (const EvaluationError& error) {
            // The message carries the failing entry's name and the code it returned.
            EXPECT_EQ(std::string(error.what()), "the model's CalcIQDerivsN failed (0x80004005)");
        }
    }
    EXPECT_EQ(static_cast<IKElectModel*>(model)->Release(), 0u);  // the evaluator released what it took
}

}  // namespace
