// VA:VADaziz as an aggregate: the SWET check and its messages, the topology
// recorded from the OPEN_Ysrc_ switches and the refusal of a sweep that
// changes one, the model rows forwarded unchanged to the core by index, the
// hidden switch rows read but not forwarded, and the two noiseless
// conductances on the noise nodes. Component lookups go through the loaded
// element library.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VADaziz/KVADaziz_VA.h"
#include "simulator/HostElement.h"
#include "simulator/Sweep.h"
#include "support/ElementLibrary.h"
#include "support/FakeParameters.h"
#include "support/QuietElement.h"
#include "support/ZarsimRun.h"

namespace {

constexpr int kRows = 156;
constexpr int kACCUON = 74, kSWET = 75;
constexpr int kOpenRows[] = {144, 146, 148, 150, 152, 154};
const char* const kOpenNames[] = {"OPEN_Ysrc_TINTGND", "OPEN_Ysrc_GS", "OPEN_Ysrc_DS",
                                  "OPEN_Ysrc_SB",      "OPEN_Ysrc_DB", "OPEN_Ysrc_GD"};

bool IsInteger(int row) { return row == kACCUON || row == kSWET || row >= 132; }

// Two sweep points: real row r holds 0.25 + r (+ 1000 at point 1), ACCUON
// 1, SWET 0 then 1, the switch rows 0 except where `changes` gives a row
// with the values of both points.
zar::test::FakeParameterList Parameters(const std::vector<std::pair<int, std::vector<double>>>& changes = {}) {
    zar::test::FakeParameterList list;
    list.Add(u"ID", IKParamDef::ElementName, {0.0});
    for (int row = 1; row < kRows; ++row) {
        std::vector<double> values;
        if (!IsInteger(row))
            values = {0.25 + row, 1000.25 + row};
        else if (row == kACCUON)
            values = {1, 1};
        else if (row == kSWET)
            values = {0, 1};
        else
            values = {0, 0};
        for (const auto& [changed, v] : changes)
            if (changed == row) values = v;
        list.Add(u"P", IsInteger(row) ? IKParamDef::Integer : IKParamDef::Real, values);
    }
    return list;
}

struct Placed {
    std::string element;
    std::vector<int> nodes;
    KModelComponent* component;
};

std::vector<Placed> Components(KVADaziz_VA& model) {
    std::vector<Placed> placed;
    IKModelComponent* c = nullptr;
    for (HRESULT hr = model.GetNextComponent(&c); hr == S_OK && c; hr = model.GetNextComponent(&c)) {
        auto* component = static_cast<KModelComponent*>(c);
        const char16_t* name = nullptr;
        component->GetElementName(&name);
        placed.push_back({std::string(name, name + std::char_traits<char16_t>::length(name)), component->Nodes(),
                          component});
    }
    return placed;
}

double ValueOf(KModelComponent* component, int index, const KIndex& point) {
    IKParameterData* data = component->GetParamData(index);
    int type = 0;
    data->GetType(&type);
    if (type == IKParamDef::Integer) {
        int value = 0;
        EXPECT_EQ(data->GetInteger(&point, &value), S_OK);
        return value;
    }
    double value = 0.0;
    EXPECT_EQ(data->GetReal(&point, &value), S_OK);
    return value;
}

class GaNCoreWrapperTest : public zar::test::ElementLibraryTest {
protected:
    zar::host::Sweep sweep{{1e9, 2e9}};
    zar::host::HostElement element{"X1", zar::test::QuietElementOptions()};

    // The first error the model reported.
    std::string FirstError() const {
        for (const auto& m : element.Messages())
            if (m.kind == 0) return m.text;
        return "";
    }
};

TEST_F(GaNCoreWrapperTest, ForwardsTheModelRowsAndPlacesTheNoiseConductances) {
    zar::test::FakeParameterList params = Parameters({{137, {0, 1}}, {147, {1, 0}}});  // CNTACT5, PROBE_Ysrc_GS
    KVADaziz_VA model;
    ASSERT_EQ(model.SetupTopology(5, &params), S_OK);
    ASSERT_EQ(model.Initialize(&sweep, &params, &element), S_OK) << FirstError();
    const std::vector<Placed> placed = Components(model);
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[0].element, "_VADaziz_VA");
    EXPECT_EQ(placed[0].nodes, (std::vector<int>{4, 2, 6, 0, 7, 0, 5, 0, 2, 3, 1, 3, 3, 4, 1, 4, 2, 1}));
    EXPECT_EQ(placed[1].element, "CONDT");
    EXPECT_EQ(placed[1].nodes, (std::vector<int>{7, 0}));
    EXPECT_EQ(placed[2].element, "CONDT");
    EXPECT_EQ(placed[2].nodes, (std::vector<int>{6, 0}));
    EXPECT_EQ(model.GetNumbNodes(), 7);
    EXPECT_EQ(model.GetNumbTerminals(), 5);
    EXPECT_EQ(model.GetNumbOwnBranches(), 9);

    for (int col : {0, 1}) {
        const KIndex point{col, 0};
        SCOPED_TRACE(col);
        KModelComponent* core = placed[0].component;
        ASSERT_EQ(core->GetNumbParams(), 131);
        for (int k = 0; k < 131; ++k) {
            const int row = k + 1;
            const double expected =
                row == kACCUON ? 1.0 : row == kSWET ? double(col) : (col == 0 ? 0.25 : 1000.25) + row;
            EXPECT_EQ(ValueOf(core, k, point), expected) << k;
        }
        for (int c : {1, 2}) {
            EXPECT_EQ(ValueOf(placed[c].component, 1, point), 1.0);  // G
            EXPECT_EQ(ValueOf(placed[c].component, 2, point), 0.0);  // T
        }
    }
    EXPECT_EQ(FirstError(), "");
}

TEST_F(GaNCoreWrapperTest, SwetOutsideZeroToOneIsRefused) {
    const struct {
        int swet;
        const char* error;
    } cases[] = {{-1, "Parameter violates model constraint SWET>=0"},
                 {2, "Parameter violates model constraint SWET<=1"},
                 {0, nullptr},
                 {1, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.swet);
        zar::test::FakeParameterList params = Parameters({{kSWET, {double(c.swet), double(c.swet)}}});
        KVADaziz_VA model;
        element.ClearMessages();
        const HRESULT hr = model.Initialize(&sweep, &params, &element);
        if (c.error) {
            EXPECT_EQ(hr, E_FAIL);
            EXPECT_NE(FirstError().find(c.error), std::string::npos) << FirstError();
        } else {
            EXPECT_EQ(hr, S_OK) << FirstError();
        }
    }
}

// A switch that differs from the one recorded at the topology's set-up fails
// with its name, the first in the order TINTGND, GS, DS, SB, DB, GD; before
// any set-up nothing is compared.
TEST_F(GaNCoreWrapperTest, SweptOpenSwitchIsATopologyChange) {
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(kOpenNames[k]);
        zar::test::FakeParameterList recorded = Parameters();
        // This switch and every later one change at the second point.
        std::vector<std::pair<int, std::vector<double>>> changes;
        for (int later = k; later < 6; ++later) changes.push_back({kOpenRows[later], {0, 1}});
        zar::test::FakeParameterList swept = Parameters(changes);
        KVADaziz_VA model;
        element.ClearMessages();
        ASSERT_EQ(model.SetupTopology(5, &recorded), S_OK);
        EXPECT_EQ(model.Initialize(&sweep, &swept, &element), E_FAIL);
        EXPECT_NE(FirstError().find(std::string("Sweep of model parameter caused a change in topology. The "
                                                "condition that changed is (") +
                                    kOpenNames[k] + ")."),
                  std::string::npos)
            << FirstError();
    }
    zar::test::FakeParameterList swept = Parameters({{148, {0, 1}}});
    KVADaziz_VA unset;
    element.ClearMessages();
    EXPECT_EQ(unset.Initialize(&sweep, &swept, &element), S_OK) << FirstError();
}

// zarsim reaches the core through the element and names its eight sources;
// a refused SWET stops the placement with its message.
TEST_F(GaNCoreWrapperTest, PlacedElementEvaluatesItsCoreWithNoise) {
    const std::string plugins = " --plugins " + zar::platform::ExecutableFolder();
    const zar::test::ZarsimRun run = zar::test::RunZarsim(
        "eval VA:VADaziz LEVEL=303 SWIGATE=1 IGINV=1e-3 SWJUNCAP=1 --v '-1,0.01,0.02,0,1,5,0,5,-4' --noise 1e3,1e6" +
        plugins);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.output.find("component _VADaziz_VA"), std::string::npos) << run.output;
    const char* names[] = {"thermal0", "thermal1", "flicker2", "thermal3", "thermal4", "thermal5", "shot6", "shot7"};
    for (int k = 0; k < 8; ++k)
        EXPECT_NE(run.output.find("noise source " + std::to_string(k + 1) + ": " + names[k]), std::string::npos)
            << names[k];

    const zar::test::ZarsimRun refused =
        zar::test::RunZarsim("eval VA:VADaziz SWET=2 --v '-1,0.01,0.02,0,1,5,0,5,-4'" + plugins);
    EXPECT_NE(refused.status, 0);
    EXPECT_NE((refused.output + refused.errors).find("Parameter violates model constraint SWET<=1"),
              std::string::npos)
        << refused.errors;
}

}  // namespace
