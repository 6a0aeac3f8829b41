// The GaN core elements of the element library, loaded as the simulator
// loads them: both records with their parameter tables, branch names and
// synthesis objects, the hidden core placed and evaluated through the host
// (output sets, partial sets, the three numeric instances, the LEVEL
// warning).
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "ele_fact/ElementRegistry.h"
#include "platform/text.h"
#include "sdk/IKElementRecord.h"
#include "sdk/IKNLElectModel.h"
#include "sdk/IKNLElectModel_N.h"
#include "sdk/IKReportOpPoint.h"
#include "sdk/IKSynthParameters.h"
#include "simulator/NonlinearEvaluator.h"
#include "simulator/OneBasedTable.h"
#include "simulator/PlacedInstance.h"
#include "simulator/PluginSet.h"
#include "simulator/RecordInfo.h"
#include "support/HostCapture.h"
#include "support/QuietElement.h"

namespace {

using zar::host::NonlinearEvaluator;
using zar::host::PlacedInstance;

// The library is found one directory above the test plugin directory.
const std::string kLibrary = std::string(ZAR_TEST_PLUGIN_DIR) + "/../Orlek_Ampvault.so";

// Looks the record up by name in the process-wide element registry.
IKElementRecord* Find(const char16_t* name) { return zar::host::ElementRegistry::Instance().Find(name); }

// Branch order is one-based in the calls below: GetBranchName(1) is BG and GetBranchName(9) is GD,
// and kProduced follows the same order.
const std::vector<std::string> kBranches = {"BG", "NOI2Ground", "NOIGround", "TINTGND", "GS",
                                            "DS", "SB",         "DB",        "GD"};

// The operating point of the model's reference check: table defaults,
// 300 K, gate 1 V and drain 5 V above the source.
const std::vector<double> kBias = {-1, 0.01, 0.02, 0, 1, 5, 0, 5, -4};

class VADazizElementsTest : public zar::test::HostCaptureTest {
protected:
    // The library is loaded before each test and every plugin unloaded after it, before the base
    // fixture tears down.
    void SetUp() override {
        HostCaptureTest::SetUp();
        plugins.Load(kLibrary);
    }
    void TearDown() override {
        plugins.UnloadAll();
        HostCaptureTest::TearDown();
    }
    // Builds an instance from "NAME=value" settings at a single sweep point of 1e9, with messages
    // kept quiet.
    static PlacedInstance Place(const std::string& name, const std::vector<std::string>& settings) {
        return PlacedInstance(name, PlacedInstance::ParseSettings(settings), {1e9},
                              zar::test::QuietElementOptions());
    }
    zar::host::PluginSet plugins;
};

TEST_F(VADazizElementsTest, RecordsDescribeTheHiddenCoreAndTheVisibleElement) {
    const auto core = zar::host::DescribeRecord(Find(u"_VADaziz_VA"));
    EXPECT_EQ(core.path, "user\\lumped\\_VADaziz_VA");
    EXPECT_EQ(core.symbol, "daru@vuvedoz.idu");
    EXPECT_EQ(core.description, "Describe the element");
    EXPECT_EQ(core.vendor, "ZAR");
    EXPECT_EQ(core.numbNodes, 18);
    // The visible record holds 25 more rows than the core's 131: its ID row plus 24 switch rows.
    EXPECT_EQ(core.numbParams, 131);
    EXPECT_EQ(core.modelType, 6);
    EXPECT_EQ(core.recordCode, 1);
    EXPECT_EQ(core.flags, 0x4000u);
    EXPECT_EQ(core.deviceFlag, 0);
    EXPECT_TRUE(core.branchNames.empty());
    EXPECT_TRUE(core.opPoints.empty());
    EXPECT_EQ(core.shortCode, "");

    const auto visible = zar::host::DescribeRecord(Find(u"VA:VADaziz"));
    EXPECT_EQ(visible.path, "user\\lumped\\VA:VADaziz");
    EXPECT_EQ(visible.symbol, "daru@vuvedoz.idu");
    EXPECT_EQ(visible.description, "Verilog-A translation");
    EXPECT_EQ(visible.numbNodes, 5);
    EXPECT_EQ(visible.numbParams, 156);
    EXPECT_EQ(visible.modelType, 6);
    EXPECT_EQ(visible.recordCode, 1);
    EXPECT_EQ(visible.flags, 0x20804u);
    EXPECT_EQ(visible.deviceFlag, 1);
    EXPECT_EQ(visible.branchNames, kBranches);
    EXPECT_TRUE(visible.opPoints.empty());

    // Both records report zero for both statics.
    for (const char16_t* name : {u"_VADaziz_VA", u"VA:VADaziz"}) {
        int first = -1, second = -1;
        EXPECT_EQ(Find(name)->GetModelStatics(&first, &second), S_OK);
        EXPECT_EQ(first, 0);
        EXPECT_EQ(second, 0);
    }
}

TEST_F(VADazizElementsTest, VisibleTableRepeatsTheCoreTableBehindItsID) {
    const auto core = zar::host::DescribeRecord(Find(u"_VADaziz_VA"));
    const auto visible = zar::host::DescribeRecord(Find(u"VA:VADaziz"));
    ASSERT_EQ(core.params.size(), 131u);
    ASSERT_EQ(visible.params.size(), 156u);
    // The visible table is shifted by one, since its row 0 is ID, so core row k sits at visible
    // row k + 1.
    for (std::size_t k = 0; k < 131; ++k) {
        SCOPED_TRACE(core.params[k].name);
        const auto& c = core.params[k];
        const auto& v = visible.params[k + 1];
        EXPECT_EQ(v.name, c.name);
        EXPECT_EQ(v.type, c.type);
        EXPECT_EQ(v.defaultText, c.defaultText);
        // Only ACCUON and SWET are integers; every other core row is real.
        const bool integer = c.name == "ACCUON" || c.name == "SWET";
        EXPECT_EQ(c.type, integer ? IKParamDef::Integer : IKParamDef::Real);
        EXPECT_EQ(c.unit, 15);
        EXPECT_EQ(c.flags, 0u);
        EXPECT_EQ(c.description, "Description");
        // Only the visible copy of this row carries unit 6, flag 1 and the global-temperature
        // description; the core copy matches every other row.
        if (c.name == "SIMULATION_TEMPERATURE") {
            EXPECT_EQ(v.unit, 6);
            EXPECT_EQ(v.flags, 1u);
            EXPECT_EQ(v.description, "Global Temperature");
        } else {
            EXPECT_EQ(v.unit, 15);
            EXPECT_EQ(v.flags, 0u);
            EXPECT_EQ(v.description, c.name == "SWET" ? "Description\n0<=SWET<=1" : "Description");
        }
    }
    // Some rows whose texts are easy to mistype.
    EXPECT_EQ(core.params[0].defaultText, "102");
    EXPECT_EQ(core.params[8].defaultText, "-(1.000000e+000)");
    EXPECT_EQ(core.params[73].name, "ACCUON");
    EXPECT_EQ(core.params[112].defaultText, "10");
    EXPECT_EQ(core.params[130].name, "SIMULATION_TEMPERATURE");
    EXPECT_EQ(core.params[130].defaultText, "_TEMP");

    EXPECT_EQ(visible.params[0].name, "ID");
    EXPECT_EQ(visible.params[0].type, IKParamDef::ElementName);
    EXPECT_EQ(visible.params[0].unit, 16);
    EXPECT_EQ(visible.params[0].defaultText, "X");
    EXPECT_EQ(visible.params[0].description, "Element ID");
    std::vector<std::string> switches;
    // i runs 0 to 11, giving twelve names, CNTACT0 to CNTACT11.
    for (int i = 0; i <= 11; ++i) switches.push_back("CNTACT" + std::to_string(i));
    // Six branches with an OPEN and a PROBE row each add twelve more, so the switch rows fill 132
    // to 155, the last of the 156.
    for (const char* branch : {"TINTGND", "GS", "DS", "SB", "DB", "GD"}) {
        switches.push_back(std::string("OPEN_Ysrc_") + branch);
        switches.push_back(std::string("PROBE_Ysrc_") + branch);
    }
    for (std::size_t i = 0; i < switches.size(); ++i) {
        const auto& row = visible.params[132 + i];
        EXPECT_EQ(row.name, switches[i]);
        EXPECT_EQ(row.type, IKParamDef::Integer);
        EXPECT_EQ(row.unit, 15);
        EXPECT_EQ(row.flags, 0x420011u);
        EXPECT_EQ(row.defaultText, "1");
        EXPECT_EQ(row.description, "Description");
    }
}

TEST_F(VADazizElementsTest, BranchNamesAnswerBySignlessIndexOnTheVisibleElementOnly) {
    const char16_t* name = nullptr;
    // The index's sign is ignored: 4 and -4 both give TINTGND, the fourth name.
    ASSERT_EQ(Find(u"VA:VADaziz")->GetBranchName(4, &name), S_OK);
    EXPECT_EQ(std::u16string(name), u"TINTGND");
    ASSERT_EQ(Find(u"VA:VADaziz")->GetBranchName(-4, &name), S_OK);
    EXPECT_EQ(std::u16string(name), u"TINTGND");
    ASSERT_EQ(Find(u"VA:VADaziz")->GetBranchName(9, &name), S_OK);
    EXPECT_EQ(std::u16string(name), u"GD");
    // 0 and 10 lie outside 1 to 9 and are refused.
    EXPECT_EQ(Find(u"VA:VADaziz")->GetBranchName(0, &name), E_INVALIDARG);
    EXPECT_EQ(Find(u"VA:VADaziz")->GetBranchName(10, &name), E_INVALIDARG);
    // The hidden core has no branch names, so every index is refused there.
    for (int index : {-1, 0, 1, 4, 9})
        EXPECT_EQ(Find(u"_VADaziz_VA")->GetBranchName(index, &name), E_INVALIDARG) << index;
}

TEST_F(VADazizElementsTest, SynthesisMakesEveryBranchPresentAndLeavesTheProbes) {
    IKSynthParameters* synth = nullptr;
    ASSERT_EQ(Find(u"VA:VADaziz")->QueryInterface(IID_IKSynthParameters, reinterpret_cast<void**>(&synth)), S_OK);
    std::vector<double> values(156, 7.0);
    EXPECT_EQ(synth->SynthParameters(values.data(), nullptr), S_OK);
    for (int row = 0; row < 156; ++row) {
        // Rows 132 to 143 are the CNTACT switches; from 144 on the even rows are the OPEN rows
        // (144 is OPEN_Ysrc_TINTGND), while the odd PROBE rows keep their 7.
        const bool cleared = (row >= 132 && row <= 143) || (row >= 144 && row % 2 == 0);
        EXPECT_EQ(values[row], cleared ? 0.0 : 7.0) << row;
    }
    // Without a value array the call fails.
    EXPECT_EQ(synth->SynthParameters(nullptr, nullptr), E_FAIL);
    void* none = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(Find(u"_VADaziz_VA")->QueryInterface(IID_IKSynthParameters, &none), E_NOINTERFACE);
}

TEST_F(VADazizElementsTest, DynamicModelHasFiveNodesAndNoData) {
    // AddRef and Release return constants and never delete, so the instance can live on the stack;
    // SetNumbNodes only records the count.
    struct Instance final : IKDynamicModelInstance {
        HRESULT QueryInterface(REFIID, void** ppv) override {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        ULONG AddRef() override { return 2; }
        ULONG Release() override { return 1; }
        HRESULT SetNumbNodes(int count) override {
            nodes = count;
            return S_OK;
        }
        int nodes = 0;
    } instance;
    IKSetupDynamicModel* dynamic = nullptr;
    ASSERT_EQ(Find(u"VA:VADaziz")->QueryInterface(IID_IKSetupDynamicModel, reinterpret_cast<void**>(&dynamic)),
              S_OK);
    EXPECT_EQ(dynamic->SetupDynamicModel(nullptr, &instance), S_OK);
    EXPECT_EQ(instance.nodes, 5);
    void* data = nullptr;
    // The model offers no dynamic data: the call fails.
    EXPECT_EQ(dynamic->GetDynamicModelData(nullptr, nullptr, nullptr, &data), E_FAIL);
}

// Outputs the equations produce, by branch, and the branches of their partials.
struct Produced {
    // Whether the branch produces a current and a charge, and the one-based branches each one has
    // partials with respect to.
    bool current, charge;
    std::vector<int> currentPartials, chargePartials;
};
const Produced kProduced[9] = {
    {true, true, {4, 5, 6, 7}, {5, 6, 7}},                       // BG
    {false, false, {}, {}},                                      // NOI2Ground
    {true, true, {2, 4, 5, 6, 7}, {3, 4, 5, 6, 7}},              // NOIGround
    {true, false, {1, 4, 5, 6, 7, 8, 9}, {}},                    // TINTGND
    {true, true, {4, 5, 6, 7}, {3, 4, 5, 6, 7}},                 // GS
    {true, true, {2, 4, 5, 6, 7}, {4, 5, 6, 7}},                 // DS
    {true, true, {4, 5, 6, 7}, {4, 5, 6, 7}},                    // SB
    {true, true, {4, 5, 6, 7, 8}, {7, 8}},                       // DB
    {true, true, {4, 5, 6, 7}, {3, 4, 5, 6, 7}},                 // GD
};

void ExpectPartialSet(const zar::host::OutputSeries& series, const std::vector<int>& partials) {
    // absent is indexed from zero, so branch j sits at j - 1; a partial must be absent exactly
    // when the branch is not listed.
    for (int j = 1; j <= 9; ++j) {
        const bool listed = std::find(partials.begin(), partials.end(), j) != partials.end();
        EXPECT_EQ(series.absent[j - 1], !listed) << "branch " << j;
    }
}

TEST_F(VADazizElementsTest, CoreProducesItsOutputsWithExactlyTheirPartials) {
    PlacedInstance core = Place("_VADaziz_VA", {"SIMULATION_TEMPERATURE=300"});
    NonlinearEvaluator evaluator(core.Model(), core.Record());
    // The last argument selects the derivative orders: 0 gives values only, 1 adds first partials,
    // and 3 gives three orders of derivatives.
    const auto values = evaluator.Evaluate(0, {kBias}, 0);
    const auto first = evaluator.Evaluate(0, {kBias}, 1);
    const auto higher = evaluator.Evaluate(0, {kBias}, 3);
    for (int b = 1; b <= 9; ++b) {
        SCOPED_TRACE(kBranches[b - 1]);
        const Produced& produced = kProduced[b - 1];
        // DBL_MAX marks an output the core does not produce, so the checks below compare against
        // it before testing finiteness.
        const double current = values[b - 1].current.values[0];
        const double charge = values[b - 1].charge->values[0];
        EXPECT_EQ(current == DBL_MAX, !produced.current);
        EXPECT_EQ(charge == DBL_MAX, !produced.charge);
        if (produced.current) {
            EXPECT_TRUE(std::isfinite(current));
        }
        if (produced.charge) {
            EXPECT_TRUE(std::isfinite(charge));
        }
        // The three instances give the same values.
        EXPECT_EQ(first[b - 1].current.values[0], current);
        EXPECT_EQ(first[b - 1].charge->values[0], charge);
        EXPECT_EQ(higher[b - 1].current.values[0], current);
        EXPECT_EQ(higher[b - 1].charge->values[0], charge);
        ExpectPartialSet(first[b - 1].current, produced.currentPartials);
        ExpectPartialSet(first[b - 1].charge.value(), produced.chargePartials);
        // Higher orders: values with every derivative zero, those of the
        // outputs the core leaves undefined (value DBL_MAX) included.
        for (const zar::host::OutputSeries* series : {&higher[b - 1].current, &higher[b - 1].charge.value()}) {
            // Order 3 yields three derivative orders, each indexed by branch.
            ASSERT_EQ(series->derivatives.size(), 3u);
            for (const auto& order : series->derivatives)
                for (const auto& byBranch : order) EXPECT_EQ(byBranch[0], 0.0);
        }
    }
    // The drain current flows at this bias.
    EXPECT_GT(values[5].current.values[0], 0);
}

TEST_F(VADazizElementsTest, PartialsAgreeWithCentralDifferences) {
    // The same checks run with SWIGATE, SWIMPACT, SWGIDL, SWJUNCAP and SWET set to 1.
    PlacedInstance core = Place("_VADaziz_VA", {"SIMULATION_TEMPERATURE=300", "SWIGATE=1", "SWIMPACT=1",
                                                "SWGIDL=1", "SWJUNCAP=1", "SWET=1"});
    NonlinearEvaluator evaluator(core.Model(), core.Record());
    const auto first = evaluator.Evaluate(0, {kBias}, 1);
    for (int j = 1; j <= 9; ++j) {
        // Each bias in turn is moved by ±h, and the partial is compared with (f(x + h) - f(x - h))
        // / 2h.
        const double h = 1e-6;
        auto up = kBias, down = kBias;
        up[j - 1] += h;
        down[j - 1] -= h;
        // Both shifted points go into one evaluation: values[0] at the upper point and values[1]
        // at the lower.
        const auto at = evaluator.Evaluate(0, {up, down}, 0);
        for (int b = 1; b <= 9; ++b) {
            const Produced& produced = kProduced[b - 1];
            const auto check = [&](const zar::host::OutputSeries& d, const zar::host::OutputSeries& v, bool has) {
                // An output that is not produced, or a partial the core declares absent, is
                // skipped.
                if (!has || d.absent[j - 1]) return;
                const double fd = (v.values[0] - v.values[1]) / (2 * h);
                // First order, with respect to branch j, at sample 0.
                const double derivative = d.derivatives[0][j - 1][0];
                // The tolerance mixes a part relative to the difference and one relative to the
                // value, plus 1e-20 so that zeros still compare; with fd 2 and value 3 it is 2e-5
                // + 3e-6.
                EXPECT_NEAR(derivative, fd, 1e-5 * std::fabs(fd) + 1e-6 * std::fabs(v.values[0]) + 1e-20)
                    << kBranches[b - 1] << " by " << kBranches[j - 1];
            };
            check(first[b - 1].current, at[b - 1].current, produced.current);
            check(first[b - 1].charge.value(), at[b - 1].charge.value(), produced.charge);
        }
    }
}

// Two samples evaluated through the simulator's entry, during an
// operating-point report or not.
std::vector<double> CurrentsOfTwoSamples(IKElectModel* model, bool reporting) {
    IKNLElectModel* nonlinear = nullptr;
    IKNLElectModel_N* nBranch = nullptr;
    IKReportOpPoint* report = nullptr;
    // Each successful query adds a reference, given back by the Release calls at the end.
    EXPECT_EQ(model->QueryInterface(IID_IKNLElectModel, reinterpret_cast<void**>(&nonlinear)), S_OK);
    EXPECT_EQ(model->QueryInterface(IID_IKNLElectModel_N, reinterpret_cast<void**>(&nBranch)), S_OK);
    EXPECT_EQ(model->QueryInterface(IID_IKReportOpPoint, reinterpret_cast<void**>(&report)), S_OK);
    // Both sample columns hold the same bias, so the two samples must give the same currents.
    zar::host::OneBasedMatrix<double> V(9, 2), I(9, 2), Q(9, 2);
    for (int b = 1; b <= 9; ++b) V(b, 1) = V(b, 2) = kBias[b - 1];
    nonlinear->SetAnalysis(2, 0, 1);
    // Only the report's begin is conditional; its end is called in both cases.
    if (reporting) report->BeginOpPointReport(1);
    EXPECT_EQ(nBranch->CalcIQ(0, V.Table(), I.Table(), Q.Table()), S_OK);
    report->EndOpPointReport();
    std::vector<double> currents;
    // The currents are taken from the second sample.
    for (int b = 1; b <= 9; ++b) currents.push_back(I(b, 2));
    report->Release();
    nBranch->Release();
    nonlinear->Release();
    return currents;
}

TEST_F(VADazizElementsTest, LevelOtherThanThreeHundredThreeIsReportedOncePerEvaluationDuringAReport) {
    const std::string warning = "Warning: Value of LEVEL-parameter does not correspond to model level";
    // 303.5 also warns, so the level is not rounded to 303 before the comparison.
    for (const std::string level : {"102", "303", "303.5"}) {
        SCOPED_TRACE(level);
        PlacedInstance core = Place("_VADaziz_VA", {"SIMULATION_TEMPERATURE=300", "LEVEL=" + level});
        const auto quiet = CurrentsOfTwoSamples(core.Model(), false);
        // The quiet run adds no messages, so any found after the reported run come from that run.
        EXPECT_TRUE(core.Element().Messages().empty());
        const auto reported = CurrentsOfTwoSamples(core.Model(), true);
        EXPECT_EQ(reported, quiet);
        const auto& messages = core.Element().Messages();
        // Two warnings for two samples: one per evaluation, and none for level 303.
        ASSERT_EQ(messages.size(), level == "303" ? 0u : 2u);
        for (const auto& message : messages) {
            EXPECT_EQ(message.kind, 2);
            EXPECT_EQ(message.code, 0u);
            EXPECT_EQ(message.text, warning);
            EXPECT_TRUE(message.throughMessageInterface);
        }
    }
}

}  // namespace
