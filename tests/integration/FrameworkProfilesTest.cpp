// The two builds of the framework in one process: the element library's,
// in the test plug-in test_elements, and the device plug-ins' later build,
// in test_extended. Each answers its own interfaces and words its own
// message; the later build's components carry a multiplier.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com_ptr.h"
#include "platform/message_box.h"
#include "sdk/IKAgregateModel.h"
#include "sdk/IKExtract_Model.h"
#include "sdk/IKModelComponent.h"
#include "sdk/IKNLAgregateModel.h"
#include "simulator/AggregateWalk.h"
#include "simulator/LinearAnalysis.h"
#include "simulator/NetlistWriter.h"
#include "simulator/PluginSet.h"
#include "standin/StandInData.h"
#include "support/QuietElement.h"

namespace {

using zar::host::ComplexMatrix;
using zar::host::LinearPoint;

class FrameworkProfilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        plugins.Load(std::string(ZAR_TEST_PLUGIN_DIR) + "/test_elements.so");
        plugins.Load(std::string(ZAR_TEST_PLUGIN_DIR) + "/test_extended.so");
        zar::platform::SetMessageBoxEcho(false);
        zar::platform::ClearRecordedMessageBoxes();
    }
    void TearDown() override { zar::platform::SetMessageBoxEcho(true); }

    static std::unique_ptr<zar::host::PlacedInstance> Place(const std::string& element,
                                                            const std::vector<std::string>& settings = {},
                                                            std::vector<double> frequencies = {1e9}) {
        return std::make_unique<zar::host::PlacedInstance>(
            element, zar::host::PlacedInstance::ParseSettings(settings), std::move(frequencies),
            zar::test::QuietElementOptions());
    }
    static std::vector<LinearPoint> Analyse(const std::string& element, const std::vector<std::string>& settings,
                                            const std::vector<double>& frequencies) {
        auto instance = Place(element, settings, frequencies);
        return zar::host::RunLinearAnalysis(*instance, 50.0);
    }

    zar::host::PluginSet plugins;
};

TEST_F(FrameworkProfilesTest, EachBuildWordsAnUnknownComponentItsOwnWay) {
    const struct {
        const char* element;
        const char* text;
    } cases[] = {{"TEST_AGG_MISSING", "Unable to locate the component named 'NO_SUCH_ELEMENT'"},
                 {"TEST_EXT_MISSING", "Unable to locate the component named NO_SUCH_ELEMENT"}};
    for (const auto& c : cases) {
        zar::platform::ClearRecordedMessageBoxes();
        try {
            Place(c.element);
        } catch (const std::exception&) {
            // The aggregate cannot initialise without its component.
        }
        const auto boxes = zar::platform::RecordedMessageBoxes();
        ASSERT_FALSE(boxes.empty()) << c.element;
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].caption, "Error Creating Component in Aggregate Model");
    }
}

TEST_F(FrameworkProfilesTest, NonlinearAggregateInterfacesEndAtEx4InTheLaterBuild) {
    const IID ids[] = {IID_IKNLAgregateModel, IID_IKNLAgregateModelEx, IID_IKNLAgregateModelEx2,
                       IID_IKNLAgregateModelEx3, IID_IKNLAgregateModelEx4};
    for (const char* element : {"TEST_NLAGG", "TEST_EXT_NLAGG"}) {
        auto instance = Place(element);
        IKElectModel* model = instance->Model();
        void* first = nullptr;
        ASSERT_EQ(model->QueryInterface(IID_IKNLAgregateModel, &first), S_OK);
        for (const IID& iid : ids) {
            void* part = nullptr;
            EXPECT_EQ(model->QueryInterface(iid, &part), S_OK);
            EXPECT_EQ(part, first);
            static_cast<IUnknown*>(part)->Release();
        }
        static_cast<IUnknown*>(first)->Release();
        void* ex5 = nullptr;
        const HRESULT hr = model->QueryInterface(IID_IKNLAgregateModelEx5, &ex5);
        EXPECT_EQ(hr, std::string(element) == "TEST_NLAGG" ? S_OK : E_NOINTERFACE) << element;
        if (ex5) static_cast<IUnknown*>(ex5)->Release();
    }
}

// The later build's components answer their multiplier; the library's do not.
TEST_F(FrameworkProfilesTest, ComponentsOfTheLaterBuildAnswerTheirMultiplier) {
    for (const char* element : {"TEST_AGG_RC", "TEST_EXT_MULT"}) {
        auto instance = Place(element, std::string(element) == "TEST_EXT_MULT" ? std::vector<std::string>{"M=6"}
                                                                               : std::vector<std::string>{});
        IKAgregateModel* aggregate = nullptr;
        ASSERT_EQ(instance->Model()->QueryInterface(IID_IKAgregateModel, reinterpret_cast<void**>(&aggregate)), S_OK);
        IKModelComponent* component = nullptr;
        ASSERT_EQ(aggregate->GetNextComponent(&component), S_OK);
        IKModelComponentEx2* ex2 = nullptr;
        const HRESULT hr = component->QueryInterface(IID_IKModelComponentEx2, reinterpret_cast<void**>(&ex2));
        if (std::string(element) == "TEST_AGG_RC") {
            EXPECT_EQ(hr, E_NOINTERFACE);
        } else {
            ASSERT_EQ(hr, S_OK);
            double multiplier = 0;
            EXPECT_EQ(ex2->GetMultiplier(&multiplier), S_OK);
            EXPECT_EQ(multiplier, 6.0);
        }
        aggregate->Release();
    }
}

// A multiplier of 6 makes six of each component in parallel: Y and noise x 6.
TEST_F(FrameworkProfilesTest, MultiplierScalesAdmittanceAndNoise) {
    const std::vector<double> f = {1e8, 2e9};
    const auto one = Analyse("TEST_EXT_MULT", {"R=30", "C=2p", "M=1"}, f);
    const auto six = Analyse("TEST_EXT_MULT", {"R=30", "C=2p", "M=6"}, f);
    for (std::size_t k = 0; k < f.size(); ++k) {
        EXPECT_LT((six[k].y - 6.0 * one[k].y).norm(), 1e-12 * six[k].y.norm());
        EXPECT_LT((six[k].noise - 6.0 * one[k].noise).norm(), 1e-12 * six[k].noise.norm());
    }
    // Analysed again, the components' models still answer their own matrices.
    const auto again = Analyse("TEST_EXT_MULT", {"R=30", "C=2p", "M=1"}, f);
    EXPECT_EQ((again[0].y - one[0].y).norm(), 0.0);
}

// In a netlist, a multiplied component that an extractor writes is fitted to
// its scaled admittance (TEST_RES at level 1, TEST_CAP at level 2, as the
// extraction map says); one written as itself carries "M", unless M is 1.
TEST_F(FrameworkProfilesTest, NetlistsFitTheScaledAdmittanceOrWriteTheMultiplier) {
    const struct {
        const char* multiplier;
        int level;
        const char* text;
    } cases[] = {
        {"M=6", 1, "SUBCKT 1 2\n  TEST_CAP 2 0 C=2e-12 M=6\n  SUBCKT 1 2\n    R 1 2 5\n  ENDS\nENDS\n"},
        {"M=1", 1, "SUBCKT 1 2\n  TEST_CAP 2 0 C=2e-12\n  SUBCKT 1 2\n    R 1 2 30\n  ENDS\nENDS\n"},
        {"M=6", 2, "SUBCKT 1 2\n  SUBCKT 2 0\n    C 2 0 1.2e-11\n  ENDS\n  SUBCKT 1 2\n    R 1 2 5\n  ENDS\nENDS\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.multiplier) + " at level " + std::to_string(c.level));
        auto instance = Place("TEST_EXT_MULT", {"R=30", "C=2p", c.multiplier});
        ComPtr<IKExtract_ModelEx> extract;
        ASSERT_EQ(instance->Model()->QueryInterface(IID_IKExtract_ModelEx, reinterpret_cast<void**>(extract.Put())),
                  S_OK);
        zar::host::NetlistWriter writer;
        ASSERT_EQ(extract->ExtractModel(&writer, c.level, nullptr), S_OK);
        EXPECT_EQ(writer.Text(), c.text);
        EXPECT_TRUE(writer.Errors().empty());
    }
}

// The simulator flattens a nonlinear aggregate: each leaf scaled by its
// multiplier, a passive aggregate's elements, which it assembles by their
// stamps, by the product of theirs and the aggregate's.
TEST_F(FrameworkProfilesTest, FlatteningScalesEachLeafByItsMultiplier) {
    const struct {
        const char* element;
        std::vector<std::string> settings;
        double m;
    } cases[] = {{"TEST_EXT_NLAGG", {"M=1"}, 1.0},
                 {"TEST_EXT_NLAGG", {"M=4"}, 4.0},
                 {"TEST_EXT_NLNESTED", {"M=3", "MI=2"}, 6.0},
                 {"TEST_EXT_NLNESTED", {"M=0.5"}, 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " " + c.settings.front());
        const auto instance = Place(c.element, c.settings, {1e9});
        const auto flat = zar::host::AssembledAggregate(instance->Model(), 2);
        ASSERT_TRUE(flat);
        ASSERT_EQ(flat->leaves.size(), 1u);
        EXPECT_EQ(flat->leaves[0].element, "RES");
        EXPECT_EQ(flat->leaves[0].multiplier, c.m);
        const auto points = Analyse(c.element, c.settings, {1e9});
        EXPECT_NEAR(points[0].y(0, 1).real(), -c.m / 100.0, 1e-15);
        EXPECT_NEAR(points[0].noise(0, 0).real(), 300.15 / 290.0 * c.m / 100.0, 1e-15);
    }
}

// A Touchstone block placed through a node array with a count, its file
// written with the string setter, is the block itself.
TEST_F(FrameworkProfilesTest, TouchstoneComponentOnANodeArrayIsTheBlock) {
    const std::string file = std::string(ZAR_BIN_DIR) + "/Orlek_TRQ4A_50_Data1.s2p";
    const std::vector<double> f = {0.0, 1e9, 3.1e9};
    const auto placed = Analyse("TEST_EXT_NPORT", {"FILE=" + file}, f);
    const auto alone = Analyse("NPORT_F", {"N=2", "FILE=" + file}, f);
    for (std::size_t k = 0; k < f.size(); ++k)
        EXPECT_LT((placed[k].y - ComplexMatrix(alone[k].y.topLeftCorner(2, 2))).norm(), 1e-12 * placed[k].y.norm());
}

}  // namespace
