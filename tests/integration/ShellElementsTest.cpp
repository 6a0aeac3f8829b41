// The shell elements VA:ldiode, VEZUVOR010 and DUVUVAV602 placed through the
// host: their records and tables, the switches their parameter synthesis
// writes, their node count per instance, their zero admittance and shell
// answer; and the analyses that refuse an element that is or holds a shell
// unless the user leaves the shells open.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ele_fact/ElementRegistry.h"
#include "platform/com_ptr.h"
#include "platform/text.h"
#include "sdk/IKElementRecord.h"
#include "sdk/IKQuerryShell.h"
#include "sdk/IKSynthParameters.h"
#include "simulator/LinearAnalysis.h"
#include "simulator/PlacedInstance.h"
#include "simulator/PluginSet.h"
#include "simulator/RecordInfo.h"
#include "support/HostCapture.h"
#include "support/QuietElement.h"
#include "support/TempFolder.h"
#include "support/ZarsimRun.h"

namespace {

using zar::host::ElementRegistry;
using zar::host::PlacedInstance;

const std::string kLibrary = std::string(ZAR_TEST_PLUGIN_DIR) + "/../Orlek_Ampvault.so";
const std::string kLibraryFolder = std::string(ZAR_TEST_PLUGIN_DIR) + "/..";

IKElementRecord* Find(const std::string& name) { return ElementRegistry::Instance().Find(Utf8ToUtf16(name)); }

// Row of a table by name; -1 when it has none.
int Row(const zar::host::RecordInfo& info, const std::string& name) {
    for (std::size_t i = 0; i < info.params.size(); ++i)
        if (info.params[i].name == name) return static_cast<int>(i);
    return -1;
}

class ShellElementsTest : public zar::test::HostCaptureTest {
protected:
    void SetUp() override {
        HostCaptureTest::SetUp();
        plugins.Load(kLibrary);
    }
    void TearDown() override {
        plugins.UnloadAll();
        HostCaptureTest::TearDown();
    }
    // Runs the record's parameter synthesis on values (one per row).
    static HRESULT Synthesize(const std::string& element, std::vector<double>& values) {
        ComPtr<IKSynthParameters> synthesis;
        EXPECT_EQ(Find(element)->QueryInterface(IID_IKSynthParameters, reinterpret_cast<void**>(synthesis.Put())),
                  S_OK);
        return synthesis->SynthParameters(values.data(), nullptr);
    }
    zar::host::PluginSet plugins;
};

TEST_F(ShellElementsTest, RecordsCarryTheirValuesAndTables) {
    struct Expected {
        const char* name;
        int nodes, params, recordCode;
        const char* symbol;
        unsigned temperatureFlags;
        int temperatureRow;
    };
    for (const Expected& e : {Expected{"VA:ldiode", 3, 17, 1, "daru@vuvedoz.idu", 1, 12},
                              Expected{"VEZUVOR010", 5, 144, 2, "Orlek_rfldmos_3e2t@Orlek_Ampvault.syf", 0, 123},
                              Expected{"DUVUVAV602", 5, 184, 2, "Orlek_rfldmos_3e2t@Orlek_Ampvault.syf", 1, 163}}) {
        IKElementRecord* record = Find(e.name);
        ASSERT_NE(record, nullptr) << e.name;
        const auto info = zar::host::DescribeRecord(record);
        EXPECT_EQ(info.path, std::string("user\\lumped\\") + e.name);
        EXPECT_EQ(info.numbNodes, e.nodes) << e.name;
        EXPECT_EQ(info.numbParams, e.params) << e.name;
        EXPECT_EQ(info.modelType, 6) << e.name;
        EXPECT_EQ(info.flags, 0x20804u) << e.name;
        EXPECT_EQ(info.recordCode, e.recordCode) << e.name;
        EXPECT_EQ(info.deviceFlag, 1) << e.name;
        EXPECT_EQ(info.symbol, e.symbol) << e.name;
        EXPECT_EQ(info.description, "Verilog-A translation") << e.name;
        EXPECT_TRUE(info.branchNames.empty()) << e.name;
        EXPECT_TRUE(info.opPoints.empty()) << e.name;
        // ID first, the temperature row, then the switches.
        ASSERT_EQ(info.params.size(), std::size_t(e.params));
        EXPECT_EQ(info.params[0].name, "ID");
        const auto& temperature = info.params[std::size_t(e.temperatureRow)];
        EXPECT_EQ(temperature.name, "SIMULATION_TEMPERATURE") << e.name;
        EXPECT_EQ(temperature.flags, e.temperatureFlags) << e.name;
        EXPECT_EQ(temperature.unit, 6) << e.name;
        EXPECT_EQ(temperature.defaultText, "_TEMP") << e.name;
        for (int i = e.temperatureRow + 1; i < e.params; ++i) {
            EXPECT_EQ(info.params[std::size_t(i)].flags, 0x420011u) << e.name << " row " << i;
            EXPECT_EQ(info.params[std::size_t(i)].defaultText, "1") << e.name << " row " << i;
        }
        // No row beyond the count.
        IKParamDef* def = nullptr;
        EXPECT_EQ(record->GetParamDef(e.params - 1, &def), S_OK);
        EXPECT_EQ(record->GetParamDef(e.params, &def), E_INVALIDARG);
        const char16_t* branch = nullptr;
        EXPECT_EQ(record->GetBranchName(1, &branch), E_INVALIDARG);
    }
}

// VEZUVOR010's four conditional defaults follow "type"; the host resolves
// them when it builds an instance's values.
TEST_F(ShellElementsTest, ConditionalDefaultsFollowTheType) {
    const auto info = zar::host::DescribeRecord(Find("VEZUVOR010"));
    struct Case {
        const char* name;
        double type1, other;
    };
    for (const Case& c : {Case{"ETASR", 5e-3, 5e-1}, Case{"ETAPH", 1.35, 3.75}, Case{"NUEXP", 5.25, 3.23},
                          Case{"ETASAT", 1.1, 0.86}}) {
        const int row = Row(info, c.name);
        ASSERT_GT(row, 0) << c.name;
        EXPECT_EQ(info.params[std::size_t(row)].flags, 0x20u);
        EXPECT_EQ(info.params[std::size_t(row)].defaultText, "");
        for (const auto& [type, expected] : {std::pair{"1", c.type1}, std::pair{"-1", c.other}}) {
            auto values = zar::host::BuildInstanceParameters(Find("VEZUVOR010"), {{"type", type}});
            double value = 0.0;
            const KIndex first{0, 0};
            ASSERT_EQ(values->At(row)->GetReal(&first, &value), S_OK);
            EXPECT_DOUBLE_EQ(value, expected) << c.name << " type " << type;
        }
    }
}

TEST_F(ShellElementsTest, DiodeSwitchesFollowSwdio) {
    struct Case {
        double swdio;
        double cntact12, cntact13;
    };
    for (const Case& c : {Case{0.0, 0.0, 1.0}, Case{0.5, 1.0, 0.0}, Case{1.0, 1.0, 0.0}}) {
        std::vector<double> values(17, 7.0);
        values[10] = c.swdio;
        ASSERT_EQ(Synthesize("VA:ldiode", values), S_OK);
        EXPECT_EQ(values[13], c.cntact12) << c.swdio;
        EXPECT_EQ(values[14], c.cntact13) << c.swdio;
        EXPECT_EQ(values[15], 0.0) << c.swdio;  // OPEN_Ysrc_PN: the branch is there
        EXPECT_EQ(values[16], 7.0) << c.swdio;  // PROBE_Ysrc_PN kept
        for (int i = 0; i < 13; ++i) EXPECT_EQ(values[std::size_t(i)], i == 10 ? c.swdio : 7.0);
    }
}

// Whatever the other values, CNTACT0..7 and the six OPEN_Ysrc_ rows are 0
// and the PROBE_Ysrc_ rows keep their values.
TEST_F(ShellElementsTest, LdmosSwitchesAreAllPresent) {
    for (const char* name : {"VEZUVOR010", "DUVUVAV602"}) {
        const auto info = zar::host::DescribeRecord(Find(name));
        for (double fill : {-3.0, 0.0, 5.0}) {
            std::vector<double> values(info.params.size(), fill);
            ASSERT_EQ(Synthesize(name, values), S_OK);
            for (std::size_t i = 0; i < values.size(); ++i) {
                const std::string& row = info.params[i].name;
                const bool zero = row.rfind("CNTACT", 0) == 0 || row.rfind("OPEN_Ysrc_", 0) == 0;
                EXPECT_EQ(values[i], zero ? 0.0 : fill) << name << " " << row;
            }
        }
    }
}

TEST_F(ShellElementsTest, ModelsAreShellsWithZeroAdmittance) {
    for (const auto& [name, nodes] : {std::pair{"VA:ldiode", 3}, std::pair{"VEZUVOR010", 5},
                                      std::pair{"DUVUVAV602", 5}}) {
        PlacedInstance instance(name, {}, {1e9, 2e9}, zar::test::QuietElementOptions());
        EXPECT_EQ(instance.NodeCount(), nodes) << name;
        ComPtr<IKQuerryShell> shell;
        ASSERT_EQ(instance.Model()->QueryInterface(IID_IKQuerryShell, reinterpret_cast<void**>(shell.Put())), S_OK);
        EXPECT_EQ(shell->IsShell(), S_OK);
        EXPECT_EQ(instance.Model()->IsNullModel(), 0);
        for (int k = 0; k < 2; ++k) {
            const KIndex point{k, 0};
            KComplex** rows = nullptr;
            int size = 0;
            ASSERT_EQ(instance.Model()->GetYMatrix(&point, &rows, &size), S_OK);
            ASSERT_EQ(size, nodes) << name;
            for (int i = 1; i <= size; ++i)
                for (int j = 1; j <= size; ++j) EXPECT_TRUE(rows[i][j].re == 0.0 && rows[i][j].im == 0.0) << name;
        }
        // Refused by the analysis unless left open; then nothing flows.
        EXPECT_THROW(zar::host::RunLinearAnalysis(instance, 50.0), zar::host::AnalysisError) << name;
        const auto points = zar::host::RunLinearAnalysis(instance, 50.0, true);
        ASSERT_EQ(points.size(), 2u);
        EXPECT_TRUE(points[0].y.isZero(0.0));
        EXPECT_TRUE(points[0].noise.isZero(0.0));
    }
}

// ac, eval and dc refuse a card on a shell, naming the shell; with
// --shells-open they run, warn and name the shells in the output files.
TEST_F(ShellElementsTest, AnalysesRefuseShellsUnlessLeftOpen) {
    for (const std::string command : {"ac Orlek_TRQ9A --freq 1g", "eval VA:ldiode --v 0", "dc DUVUVAV602",
                                       "sp Orlek_TRQ9B --ports 1,2 --freq 1g"}) {
        const auto refused = zar::test::RunZarsim(command, kLibraryFolder);
        EXPECT_EQ(refused.status, 1) << command << refused.errors;
        EXPECT_NE(refused.errors.find("shells"), std::string::npos) << command << refused.errors;
        const auto open = zar::test::RunZarsim(command + " --shells-open", kLibraryFolder);
        EXPECT_EQ(open.status, 0) << command << open.errors;
        EXPECT_NE(open.errors.find("warning: shells left open"), std::string::npos) << command << open.errors;
    }
    const auto refused = zar::test::RunZarsim("ac Orlek_TRQ9A --freq 1g", kLibraryFolder);
    EXPECT_NE(refused.errors.find("VEZUVOR010(1)"), std::string::npos) << refused.errors;

    zar::test::TempFolder folder;
    const std::string touchstone = folder.Path() + "/card.s5p", csv = folder.Path() + "/card.csv";
    const auto run = zar::test::RunZarsim("ac Orlek_TRQ9A --freq 1g --shells-open --touchstone " + touchstone +
                                              " --csv " + csv,
                                          kLibraryFolder);
    ASSERT_EQ(run.status, 0) << run.errors;
    for (const auto& [path, comment] : {std::pair{touchstone, std::string("! zarsim ac Orlek_TRQ9A; shells left open: "
                                                                          "VEZUVOR010(1)")},
                                        std::pair{csv, std::string("# shells left open: VEZUVOR010(1)")}}) {
        std::ifstream file(path);
        std::string first;
        std::getline(file, first);
        EXPECT_EQ(first, comment) << path;
    }
}

}  // namespace
