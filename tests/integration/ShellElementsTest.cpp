// The shell elements VA:ldiode, VEZUVOR010 and DUVUVAV602 placed through the
// host: their records and tables, the switches their parameter synthesis
// writes, their node count per instance, their zero admittance and shell
// answer; and the analyses that refuse an element that is or holds a shell
// unless the user leaves the shells open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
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

// Path to the plugin library, one folder above the test plugin directory; SetUp loads it before
// every test and TearDown unloads it afterwards.
const std::string kLibrary = std::string(ZAR_TEST_PLUGIN_DIR) + "/../Orlek_Ampvault.so";
// Folder handed to every zarsim run so that the command-line program finds the same library that
// the fixture loads.
const std::string kLibraryFolder = std::string(ZAR_TEST_PLUGIN_DIR) + "/..";

// Looks the name up in the process-wide registry instance, converting the UTF-8 name to UTF-16
// first; only the first test checks the result for null before using it.
IKElementRecord* Find(const std::string& name) { return ElementRegistry::Instance().Find(Utf8ToUtf16(name)); }

// Row of a table by name; -1 when it has none.
int Row(const zar::host::RecordInfo& info, const std::string& name) {
    // Linear scan where the first matching name wins; the result is the table position, so the ID
    // row gives 0. Callers that need a model row assert a result above 0, which rejects both a
    // missing name and the ID row.
    for (std::size_t i = 0; i < info.params.size(); ++i)
        if (info.params[i].name == name) return static_cast<int>(i);
    return -1;
}

// Fixture shared by every test here: the base capture is set up before the library is loaded and
// torn down only after it is unloaded, so the library's whole lifetime falls inside the capture.
class ShellElementsTest : public zar::test::HostCaptureTest {
protected:
    void SetUp() override {
        HostCaptureTest::SetUp();
        // Loading happens per test, so each test starts from a freshly loaded library.
        plugins.Load(kLibrary);
    }
    void TearDown() override {
        // Unloads in the reverse order of SetUp, before the base class ends its capture.
        plugins.UnloadAll();
        HostCaptureTest::TearDown();
    }
    // Runs the record's parameter synthesis on values (one per row).
    static HRESULT Synthesize(const std::string& element, std::vector<double>& values) {
        // The record must offer IKSynthParameters; the QueryInterface check uses EXPECT rather
        // than ASSERT because gtest's ASSERT macros only work in functions returning void.
        ComPtr<IKSynthParameters> synthesis;
        EXPECT_EQ(Find(element)->QueryInterface(IID_IKSynthParameters, reinterpret_cast<void**>(synthesis.Put())),
                  S_OK);
        // The values are rewritten in place, so the caller must size the vector to the record's
        // row count; row i of the vector is row i of the table, counting ID as row 0.
        return synthesis->SynthParameters(values.data(), nullptr);
    }
    // Owns the loaded libraries for the lifetime of one test.
    zar::host::PluginSet plugins;
};

TEST_F(ShellElementsTest, RecordsCarryTheirValuesAndTables) {
    // What one record must report: node and row counts, record code, symbol text, and the flags
    // and position of its SIMULATION_TEMPERATURE row.
    struct Expected {
        const char* name;
        int nodes, params, recordCode;
        const char* symbol;
        unsigned temperatureFlags;
        int temperatureRow;
    };
    // The rows after the temperature row are the switches. VA:ldiode has 17 rows with temperature
    // at 12, which leaves rows 13 to 16 as its four switches. VEZUVOR010 has switches at rows 124
    // to 143 and DUVUVAV602 at rows 164 to 183, twenty each.
    for (const Expected& e : {Expected{"VA:ldiode", 3, 17, 1, "daru@vuvedoz.idu", 1, 12},
                              Expected{"VEZUVOR010", 5, 144, 2, "Orlek_rfldmos_3e2t@Orlek_Ampvault.syf", 0, 123},
                              Expected{"DUVUVAV602", 5, 184, 2, "Orlek_rfldmos_3e2t@Orlek_Ampvault.syf", 1, 163}}) {
        IKElementRecord* record = Find(e.name);
        // Stops this iteration at once, because every later check dereferences the record.
        ASSERT_NE(record, nullptr) << e.name;
        const auto info = zar::host::DescribeRecord(record);
        // The path is the fixed prefix with backslash separators followed by the element name.
        EXPECT_EQ(info.path, std::string("user\\lumped\\") + e.name);
        EXPECT_EQ(info.numbNodes, e.nodes) << e.name;
        EXPECT_EQ(info.numbParams, e.params) << e.name;
        EXPECT_EQ(info.modelType, 6) << e.name;
        // All three records share the same model type, flags and device flag; only the counts,
        // code, symbol and temperature details vary.
        EXPECT_EQ(info.flags, 0x20804u) << e.name;
        EXPECT_EQ(info.recordCode, e.recordCode) << e.name;
        EXPECT_EQ(info.deviceFlag, 1) << e.name;
        EXPECT_EQ(info.symbol, e.symbol) << e.name;
        EXPECT_EQ(info.description, "Verilog-A translation") << e.name;
        // None of the three records exposes branches or operating points; the GetBranchName check
        // below confirms this from the record side.
        EXPECT_TRUE(info.branchNames.empty()) << e.name;
        EXPECT_TRUE(info.opPoints.empty()) << e.name;
        // ID first, the temperature row, then the switches.
        ASSERT_EQ(info.params.size(), std::size_t(e.params));
        EXPECT_EQ(info.params[0].name, "ID");
        // The temperature row sits right after the model rows. For example, VEZUVOR010 has 122
        // model rows at indexes 1 to 122, so its temperature row is 123.
        const auto& temperature = info.params[std::size_t(e.temperatureRow)];
        EXPECT_EQ(temperature.name, "SIMULATION_TEMPERATURE") << e.name;
        // VEZUVOR010's temperature row carries flags 0, while the other two carry 1.
        EXPECT_EQ(temperature.flags, e.temperatureFlags) << e.name;
        EXPECT_EQ(temperature.unit, 6) << e.name;
        EXPECT_EQ(temperature.defaultText, "_TEMP") << e.name;
        // Every switch row has the same flags and the default text "1", so a new switch row must
        // match this or the test fails.
        for (int i = e.temperatureRow + 1; i < e.params; ++i) {
            EXPECT_EQ(info.params[std::size_t(i)].flags, 0x420011u) << e.name << " row " << i;
            EXPECT_EQ(info.params[std::size_t(i)].defaultText, "1") << e.name << " row " << i;
        }
        // No row beyond the count.
        IKParamDef* def = nullptr;
        // GetParamDef is zero-based: the last valid index is the count minus one, and the count
        // itself is rejected with E_INVALIDARG.
        EXPECT_EQ(record->GetParamDef(e.params - 1, &def), S_OK);
        EXPECT_EQ(record->GetParamDef(e.params, &def), E_INVALIDARG);
        const char16_t* branch = nullptr;
        // With no branch names, even index 1 is rejected.
        EXPECT_EQ(record->GetBranchName(1, &branch), E_INVALIDARG);
    }
}

// The model rows of the two LDMOS shells as index, name, "(integer)" where
// the row is an integer, the default text and the constraint text where
// there is one; copied as they stand.
const char* const kVezuvor010Rows = R"rows(
1 `type` (integer) "1"; 2 `LEVEL` (integer) "60", "60<=LEVEL<=60"; 3 `TR` "2.100000e+001", "TR>=-(2.731500e+002)";
4 `VFB` "-(9.500000e-001)"; 5 `STVFB` "3.500000e-003"; 6 `KO` "1.945000e+000", "KO>=1.000000e-012";
7 `KPINV` "0.000000e+000", "KPINV>=0.000000e+000"; 8 `PHIB` "9.427000e-001", "PHIB>=1.000000e-012";
9 `STPHIB` "-(2.699000e-003)"; 10 `BET` "6.171000e-002", "BET>=0.000000e+000"; 11 `ETABET` "1.300000e+000";
12 `THESR` "1.236000e-002", "THESR>=1.000000e-012"; 13 `ETASR` (conditional default);
14 `THEPH` "2.595000e-002", "THEPH>=1.000000e-012"; 15 `ETAPH` (conditional default);
16 `ETAMOB` "1.300000e+000", "ETAMOB>=0.000000e+000"; 17 `STETAMOB` "0.000000e+000";
18 `NU` "2.000000e+000", "NU>=1.000000e+000"; 19 `NUEXP` (conditional default); 20 `CS` "6.000000e-001";
21 `ETACS` "0.000000e+000", "ETACS>=0.000000e+000"; 22 `THESAT` "2.000000e+000", "THESAT>=0.000000e+000";
23 `ETASAT` (conditional default); 24 `THESATG` "1.500000e-001"; 25 `THETH` "0.000000e+000", "THETH>=0.000000e+000";
26 `SDIBL` "8.092000e-003", "SDIBL>=1.000000e-012"; 27 `MO` "3.984000e-001", "0.000000e+000<=MO<=5.000000e-001";
28 `SSF` "2.283000e-003", "SSF>=1.000000e-012"; 29 `ALP` "8.691000e-002", "ALP>=1.000000e-008";
30 `VP` "5.000000e-002", "VP>=1.000000e-012"; 31 `MEXP` "2.000000e+000", "MEXP>=1.000000e+000";
32 `A1CH` "2.400000e+000", "A1CH>=0.000000e+000"; 33 `STA1CH` "0.000000e+000";
34 `A2CH` "3.200000e+001", "A2CH>=1.000000e-012"; 35 `A3CH` "1.000000e+000", "A3CH>=0.000000e+000";
36 `TOX` "2.500000e-008", "TOX>=1.000000e-012"; 37 `COX` "1.000000e-013", "COX>=0.000000e+000";
38 `PART` "5.000000e-001", "PART>=0.000000e+000"; 39 `ADJ` "1.000000e+000", "ADJ>=0.000000e+000";
40 `XDEP1` "1.000000e+000", "XDEP1>=0.000000e+000"; 41 `DELQ` "0.000000e+000", "DELQ>=0.000000e+000";
42 `LENGTH` "6.000000e-007", "LENGTH>=1.000000e-008"; 43 `RON` "4.800000e+001", "RON>=1.000000e-006";
44 `ETARON` "6.800000e-001", "ETARON>=0"; 45 `RSAT` "3.500000e+003", "RSAT>=1.000000e-006";
46 `NSAT` "2.400000e-001"; 47 `VSAT` "2.600000e+000", "VSAT>=1.000000e-006";
48 `ETAVSAT` "1.800000e-001", "ETAVSAT>=0"; 49 `EC` "2.200000e+006", "EC>=1";
50 `PSAT` "1.600000e+000", "PSAT>=1.000000e+000"; 51 `VPDR` "2.400000e+001", "VPDR>=-(1.000000e+000)";
52 `DCH` "1.000000e+021", "1.000000e+011<=DCH<=1.000000e+029";
53 `DSUB` "1.000000e+021", "-(1.000000e+000)<=DSUB<=1.000000e+029";
54 `VSUB` "6.000000e-001", "VSUB>=5.000000e-002"; 55 `VGAP` "1.200000e+000", "VGAP>=1.000000e-001";
56 `VDEP` "4.000000e-003", "VDEP>=0"; 57 `A1DR` "5.500000e-004", "A1DR>=0.000000e+000"; 58 `STA1DR` "0.000000e+000";
59 `A2DR` "6.000000e+001", "A2DR>=1.000000e-012"; 60 `A3DR` "1.000000e+000", "A3DR>=0.000000e+000";
61 `RBB` "45", "RBB>=1.000000e-006"; 62 `ETARBB` "0.000000e+000", "ETARBB>=0"; 63 `CDIODE1` "6.500000e-014";
64 `VBIDIODE1` "6.000000e-001", "VBIDIODE1>=5.000000e-002";
65 `PDIODE1` "3.000000e-001", "5.000000e-002<=PDIODE1<=9.900000e-001"; 66 `CDIODE2` "7.000000e-014";
67 `VBIDIODE2` "6.000000e-001", "VBIDIODE2>=5.000000e-002";
68 `PDIODE2` "3.000000e-001", "5.000000e-002<=PDIODE2<=9.900000e-001"; 69 `NDIODE2` "5.000000e-001", "NDIODE2>=0";
70 `SDIODE2` "1.000000e+000", "SDIODE2>=0"; 71 `CDIODE3` "6.000000e-014";
72 `VBIDIODE3` "8.000000e-001", "VBIDIODE3>=5.000000e-002";
73 `PDIODE3` "3.500000e-001", "5.000000e-002<=PDIODE3<=9.900000e-001"; 74 `GMIN` "1.000000e-011", "GMIN>=0";
75 `RTH` "8.000000e+001", "RTH>=1.000000e-008"; 76 `CTH` "1.000000e-003", "CTH>=0";
77 `ATH` "1.300000e+000", "ATH>=0"; 78 `EXRTH` "1", "0<=EXRTH<=1"; 79 `DTA` "0.000000e+000";
80 `TSCALE` "1.000000e+000", "TSCALE>=1"; 81 `RTHSW` (integer) "0", "0<=RTHSW<=1";
82 `NCELL` "1", "NCELL>=1.000000e-008"; 83 `NCELLR` "1", "NCELLR>=1.000000e-008";
84 `LGF` "1.000000e-004", "LGF>=1.000000e-008"; 85 `LGFR` "1.000000e-004", "LGFR>=1.000000e-008";
86 `PCELL` "4.000000e-005", "PCELL>=1.000000e-008"; 87 `PCELLR` "4.000000e-005", "PCELLR>=1.000000e-008";
88 `VDSBR` "65", "VDSBR>=0"; 89 `DODEBUG` (integer) "0", "0<=DODEBUG<=1"; 90 `NGATECON` "6", "NGATECON>=1";
91 `WGATE` "3.000000e-006", "WGATE>=1.000000e-008"; 92 `WDRAIN` "6.500000e-006", "WDRAIN>=1.000000e-008";
93 `DPCOVERAGE` "5.000000e-001", "DPCOVERAGE>=0"; 94 `LEXTG` "5.000000e-006", "LEXTG>=1.000000e-008";
95 `LEXTD` "2.500000e-005", "LEXTD>=1.000000e-008"; 96 `INCGATEBARCAP` "1", "0<=INCGATEBARCAP<=1";
97 `INCGATEBARIND` "1", "0<=INCGATEBARIND<=1"; 98 `INCDRAINBARCAP` "1", "0<=INCDRAINBARCAP<=1";
99 `INCDRAINBARIND` "1", "0<=INCDRAINBARIND<=1"; 100 `WVBARGATE` "1.500000e-005", "WVBARGATE>=1.000000e-008";
101 `WVBARDRAIN` "3.000000e-005", "WVBARDRAIN>=1.000000e-008";
102 `RMETAL` "1.000000e-002", "RMETAL>=1.000000e-008"; 103 `RPOLY` "3", "RPOLY>=1.000000e-008";
104 `WGATEPOLY` "4.000000e-007", "WGATEPOLY>=1.000000e-010"; 105 `TFING` "2.800000e-006", "TFING>=1.000000e-010";
106 `RSUB` "1.000000e-004", "RSUB>=1.000000e-010"; 107 `TTOPOX` "6.000000e-006", "TTOPOX>=1.000000e-010";
108 `TSUB` "1.200000e-004", "TSUB>=1.000000e-010"; 109 `MUTUALON` "1", "-(1)<=MUTUALON<=1";
110 `CIGB1` "2.400000e-014", "CIGB1>=0"; 111 `CIGB2` "2.000000e-016", "CIGB2>=0";
112 `CIGB3` "9.000000e-015", "CIGB3>=0"; 113 `CIGB41` "0", "CIGB41>=0"; 114 `CIGB42` "0", "CIGB42>=0";
115 `CIGGS` "5.600000e-014", "CIGGS>=0"; 116 `CIGGB` "5.480000e-014", "CIGGB>=0";
117 `CIDB1` "1.280000e-014", "CIDB1>=0"; 118 `CIDB2` "2.000000e-016", "CIDB2>=0";
119 `CIDB3` "1.880000e-014", "CIDB3>=0"; 120 `CIDDB` "2.480000e-014", "CIDDB>=0";
121 `CIGD1` "2.300000e-015", "CIGD1>=0"; 122 `CIGD2` "3.940000e-015", "CIGD2>=0"
)rows";
// Same format as the VEZUVOR010 text above: entries are separated by semicolons, and entry k gives
// the expected contents of table row k, because row 0 is ID.
const char* const kDuvuvav602Rows = R"rows(
1 `LEVEL` (integer) "602"; 2 `TYPE` (integer) "1", "-(1)<=TYPE<=1"; 3 `NCELL` "1", "NCELL>=1.000000e-008";
4 `LGF` "1.000000e-004", "LGF>=1.000000e-008"; 5 `PCELL` "4.000000e-005", "PCELL>=1.000000e-008";
6 `DTA` "0.000000e+000"; 7 `RTHSW` (integer) "0", "0<=RTHSW<=1"; 8 `RTHCALC` (integer) "0", "0<=RTHCALC<=2";
9 `RTH` "1.000000e-003", "RTH>=1.000000e-008"; 10 `CTH` "1.000000e-012", "CTH>=0";
11 `INCGATEBARCAP` "0", "0<=INCGATEBARCAP<=1"; 12 `INCGATEBARIND` "0", "0<=INCGATEBARIND<=1000";
13 `INCDRAINBARCAP` "0", "0<=INCDRAINBARCAP<=1"; 14 `INCDRAINBARIND` "0", "0<=INCDRAINBARIND<=1000";
15 `WVBARGATE` "1.000000e-005", "WVBARGATE>=1.000000e-008";
16 `WVBARDRAIN` "1.000000e-005", "WVBARDRAIN>=1.000000e-008"; 17 `NCELLR` "1", "NCELLR>=1.000000e-008";
18 `LGFR` "1.000000e-004", "LGFR>=1.000000e-008"; 19 `PCELLR` "4.000000e-005", "PCELLR>=1.000000e-008";
20 `WVBARGATER` "1.500000e-005", "WVBARGATER>=1.000000e-008";
21 `WVBARDRAINR` "3.000000e-005", "WVBARDRAINR>=1.000000e-008"; 22 `TR` "2.100000e+001", "TR>=-(2.731500e+002)";
23 `VFB` "-(1.050000e+000)"; 24 `STVFB` "0"; 25 `KO` "5.000000e-001", "KO>=1.000000e-012";
26 `KPINV` "0.000000e+000", "KPINV>=0.000000e+000"; 27 `PHIB` "9.500000e-001", "PHIB>=1.000000e-012";
28 `STPHIB` "0"; 29 `BET` "1.900000e-003", "BET>=0.000000e+000"; 30 `ETABET` "1.300000e+000";
31 `THESR` "3.562000e-001", "THESR>=1.000000e-012"; 32 `ETASR` "5.000000e-003", "ETASR>=0.000000e+000";
33 `THEPH` "1.290000e-002", "THEPH>=1.000000e-012"; 34 `ETAPH` "1.350000e+000", "ETAPH>=0.000000e+000";
35 `ETAMOB` "1.300000e+000", "ETAMOB>=0.000000e+000"; 36 `STETAMOB` "0.000000e+000";
37 `NU` "2.000000e+000", "NU>=1.000000e+000"; 38 `NUEXP` "5.250000e+000", "NUEXP>=0.000000e+000";
39 `CS` "0.000000e+000"; 40 `ETACS` "0.000000e+000", "ETACS>=0.000000e+000";
41 `THESAT` "2.513000e-001", "THESAT>=0.000000e+000"; 42 `ETASAT` "0.000000e+000", "ETASAT>=0.000000e+000";
43 `THESATG` "0.000000e+000"; 44 `THETH` "0.000000e+000", "THETH>=0.000000e+000";
45 `SDIBL` "3.590000e-005", "SDIBL>=1.000000e-012"; 46 `MO` "0.000000e+000", "0.000000e+000<=MO<=1.000000e+000";
47 `SSF` "1.200000e-002", "SSF>=1.000000e-012"; 48 `ALP` "2.500000e-002", "ALP>=1.000000e-008";
49 `VP` "5.000000e-002", "VP>=1.000000e-012"; 50 `MEXP` "2.000000e+000", "MEXP>=1.000000e+000";
51 `A1CH` "0.000000e+000", "A1CH>=0.000000e+000"; 52 `STA1CH` "0.000000e+000";
53 `A2CH` "1.000000e+000", "A2CH>=1.000000e-012"; 54 `A3CH` "0.000000e+000", "A3CH>=0.000000e+000";
55 `TOX` "3.200000e-009", "TOX>=1.000000e-012"; 56 `COX` "2.980000e-014", "COX>=0.000000e+000";
57 `PART` "5.000000e-001", "PART>=0.000000e+000"; 58 `ADJ` "1.000000e+000", "ADJ>=0.000000e+000";
59 `XDEP1` "1.000000e+000", "XDEP1>=0.000000e+000"; 60 `DELQ` "0.000000e+000", "DELQ>=0.000000e+000";
61 `LENGTH` "5.000000e-007", "LENGTH>=1.000000e-008"; 62 `VFBOV` "0.000000e+000";
63 `KOV` "2.500000e+000", "KOV>=1.000000e-012"; 64 `CGSO` "0.000000e+000", "CGSO>=0.000000e+000";
65 `CGDO` "0.000000e+000", "CGDO>=0.000000e+000"; 66 `RON` "1.000000e+000", "RON>=1.000000e-006";
67 `ETARON` "0", "ETARON>=0"; 68 `RSAT` "1.000000e+000", "RSAT>=1.000000e-006"; 69 `NSAT` "0";
70 `VSAT` "10", "VSAT>=1.000000e-006"; 71 `ETAVSAT` "0", "ETAVSAT>=0"; 72 `EC` "1.000000e+006", "EC>=1";
73 `PSAT` "1", "PSAT>=1.000000e+000"; 74 `VPDR` "100", "VPDR>=-(1.000000e+000)";
75 `VPDR1` "100", "VPDR1>=-(1.000000e+000)"; 76 `DCH` "1.000000e+015", "1.000000e+011<=DCH<=1.000000e+029";
77 `DSUB` "1.000000e+015", "-(1.000000e+000)<=DSUB<=1.000000e+029";
78 `VSUB` "6.000000e-001", "VSUB>=5.000000e-002"; 79 `VGAP` "1.200000e+000", "VGAP>=1.000000e-001";
80 `VDEP` "5.000000e-003", "VDEP>=0"; 81 `A1DR` "0", "A1DR>=0.000000e+000"; 82 `STA1DR` "0.000000e+000";
83 `A2DR` "1.000000e+000", "A2DR>=1.000000e-012"; 84 `A3DR` "0.000000e+000", "A3DR>=0.000000e+000";
85 `RBB` "1", "RBB>=1.000000e-006"; 86 `ETARBB` "0.000000e+000", "ETARBB>=0"; 87 `RPW` "1.000000e+002", "RPW>=0";
88 `LPW` "1.000000e-005", "LPW>=0"; 89 `CSOURCE` "1.000000e-010", "CSOURCE>=0"; 90 `CDIODE1` "1.000000e-015";
91 `VBIDIODE1` "7.000000e-001", "VBIDIODE1>=5.000000e-002";
92 `PDIODE1` "3.000000e-001", "5.000000e-002<=PDIODE1<=9.900000e-001"; 93 `CDIODE2` "1.000000e-015";
94 `VBIDIODE2` "7.000000e-001", "VBIDIODE2>=5.000000e-002";
95 `PDIODE2` "3.000000e-001", "5.000000e-002<=PDIODE2<=9.900000e-001"; 96 `NDIODE2` "0", "NDIODE2>=0";
97 `SDIODE2` "0.000000e+000", "SDIODE2>=0"; 98 `CDIODE3` "1.000000e-015";
99 `VBIDIODE3` "7.000000e-001", "VBIDIODE3>=5.000000e-002";
100 `PDIODE3` "3.000000e-001", "5.000000e-002<=PDIODE3<=9.900000e-001";
101 `REPI` "1.000000e-008", "REPI>=1.000000e-008"; 102 `TEPI` "1.000000e-006", "TEPI>=1.000000e-008";
103 `DEPEPI1` "1.000000e-001", "0<=DEPEPI1<1"; 104 `DEPEPI3` "1.000000e-001", "0<=DEPEPI3<1";
105 `LDEX` "3.000000e-006", "LDEX>=1.000000e-008"; 106 `GMIN` "1.000000e-011", "GMIN>=0";
107 `RTHWS` "1.000000e-003", "RTHWS>=1.000000e-008"; 108 `CTHWS` "1.000000e-012", "CTHWS>=0";
109 `ATH` "0.000000e+000", "ATH>=0"; 110 `EXRTH` "0", "0<=EXRTH<=1"; 111 `TSCALE` "1.000000e+000", "TSCALE>=1";
112 `RTHCOR` "0", "RTHCOR>=0"; 113 `KAPPA` "150", "KAPPA>=1"; 114 `TSUBTH` "2.500000e-004", "TSUBTH>=1.000000e-006";
115 `LTH` "1.000000e-005", "LTH>=1.000000e-008"; 116 `VDSBR` "1000", "VDSBR>=0";
117 `NGATECON` "100", "NGATECON>=1"; 118 `WGATE` "1.000000e-005", "WGATE>=1.000000e-008";
119 `WDRAIN` "1.000000e-005", "WDRAIN>=1.000000e-008"; 120 `LEPI` "1.000000e-005", "LEPI>=1.000000e-008";
121 `LEXTG` "1.000000e-005", "LEXTG>=1.000000e-008"; 122 `LEXTD` "1.000000e-005", "LEXTD>=1.000000e-008";
123 `RMETAL` "1.000000e-004", "RMETAL>=1.000000e-008"; 124 `RPOLY` "1.000000e-002", "RPOLY>=1.000000e-008";
125 `RPOLYVER` "1.000000e-002", "RPOLYVER>=1.000000e-008";
126 `WGATEPOLY` "1.000000e-006", "WGATEPOLY>=1.000000e-010"; 127 `TFING` "1.000000e-005", "TFING>=1.000000e-010";
128 `RSUB` "1.000000e-006", "RSUB>=1.000000e-010"; 129 `RSOURCE` "1.000000e-001", "RSOURCE>=1.000000e-010";
130 `RSHIELD` "1.000000e-003", "RSHIELD>=1.000000e-010"; 131 `TZ` "5.000000e-004", "TZ>=1.000000e-010";
132 `TSUB` "5.000000e-004", "TSUB>=1.000000e-010"; 133 `INDUCON` "0", "-(1)<=INDUCON<=1";
134 `MUTUALON` "0", "-(10)<=MUTUALON<=10"; 135 `REDDYON` "1", "1.000000e-006<=REDDYON<=10";
136 `CIGB1` "1.000000e-015", "CIGB1>=0"; 137 `CIGB2` "1.000000e-015", "CIGB2>=0";
138 `CIGB3` "1.000000e-015", "CIGB3>=0"; 139 `CIGB41` "1.000000e-015", "CIGB41>=0";
140 `CIGB42` "1.000000e-015", "CIGB42>=0"; 141 `CIGGS` "1.000000e-015", "CIGGS>=0";
142 `CIDB1` "1.000000e-015", "CIDB1>=0"; 143 `CIDB2` "1.000000e-015", "CIDB2>=0";
144 `CIDB3` "1.000000e-015", "CIDB3>=0"; 145 `CIGD11` "1.000000e-015", "CIGD11>=0";
146 `CIGD12` "1.000000e-015", "CIGD12>=0"; 147 `CIGD2` "1.000000e-015", "CIGD2>=0";
148 `CIGD3` "1.000000e-015", "CIGD3>=0"; 149 `CIGD4` "1.000000e-015", "CIGD4>=0";
150 `RIGB1` "1.000000e-008", "RIGB1>=1.000000e-008"; 151 `RIGB3` "1.000000e-008", "RIGB3>=1.000000e-008";
152 `RIDB1` "1.000000e-008", "RIDB1>=1.000000e-008"; 153 `RIDB3` "1.000000e-008", "RIDB3>=1.000000e-008";
154 `DISTR1` "1.000000e-001", "DISTR1>=1.000000e-008"; 155 `DISTR2` "5.000000e-001", "DISTR2>=1.000000e-008";
156 `DISTR3` "10", "DISTR3>=1.000000e-008"; 157 `DISTL1` "3.300000e-001", "DISTL1>=1.000000e-008";
158 `DISTL2` "3.300000e-001", "DISTL2>=1.000000e-008"; 159 `DISTL3` "3.300000e-001", "DISTL3>=1.000000e-008";
160 `DISTC1` "3.300000e-001", "DISTC1>=1.000000e-008"; 161 `DISTC2` "3.300000e-001", "DISTC2>=1.000000e-008";
162 `DISTC3` "3.300000e-001", "DISTC3>=1.000000e-008"
)rows";
// VEZUVOR010's rows whose default follows "type".
const std::vector<std::pair<std::string, std::string>> kConditionalDefaults = {
    {"ETASR", "[Default=(((type == 1)) ? 5.000000e-003 : 5.000000e-001)]Description"},
    {"ETAPH", "[Default=(((type == 1)) ? 1.350000e+000 : 3.750000e+000)]Description"},
    {"NUEXP", "[Default=(((type == 1)) ? 5.250000e+000 : 3.230000e+000)]Description"},
    {"ETASAT", "[Default=(((type == 1)) ? 1.100000e+000 : 8.600000e-001)]Description"}};

// One parsed entry of the row text. index is 1-based as written; integer and conditional record
// the markers; defaultText and constraint stay empty when the entry has no quoted text for them,
// which is always the case for conditional rows.
struct ModelRow {
    int index;
    std::string name;
    bool integer, conditional;
    std::string defaultText, constraint;
};

// The text between the quotes that start at `at`; `at` moves past them.
std::string Quoted(const std::string& entry, std::size_t& at) {
    // The search for the opening quote starts at `at`, so repeated calls walk left to right
    // through an entry.
    const auto open = entry.find('"', at);
    // If there is no opening quote, close is set to npos as well, so one check below covers both a
    // missing opening quote and a missing closing quote.
    const auto close = open == std::string::npos ? open : entry.find('"', open + 1);
    if (close == std::string::npos) throw std::invalid_argument("no quoted text: " + entry);
    // Moving `at` past the closing quote lets the next call find the following pair. In `3 \`TR\`
    // "2.100000e+001", "TR>=..."`, the first call returns 2.100000e+001 and the second returns the
    // constraint.
    at = close + 1;
    // The returned text excludes both quotes.
    return entry.substr(open + 1, close - open - 1);
}

// "3 `TR` \"2.100000e+001\", \"TR>=-(2.731500e+002)\"; 13 `ETASR` (conditional default); ..."
std::vector<ModelRow> ReadModelRows(const std::string& text) {
    std::vector<ModelRow> rows;
    std::stringstream in(text);
    // Splitting on ';' yields one entry per row. The last entry has no trailing semicolon and
    // getline still yields it; a trailing semicolon would leave a whitespace-only entry, which
    // throws below.
    for (std::string entry; std::getline(in, entry, ';');) {
        ModelRow row{};
        // If no backtick is found, tick + 1 wraps around to 0 and the second search also fails, so
        // the single npos check rejects entries that have no name.
        const auto tick = entry.find('`'), close = entry.find('`', tick + 1);
        if (close == std::string::npos) throw std::invalid_argument("not a model row: " + entry);
        // stoi skips the leading newline and spaces and stops at the space before the name, so
        // "\n1 " gives 1.
        row.index = std::stoi(entry.substr(0, tick));
        row.name = entry.substr(tick + 1, close - tick - 1);
        std::size_t at = close + 1;
        // Markers are searched for only after the closing backtick, so a name can never be
        // mistaken for a marker.
        row.integer = entry.find("(integer)", at) != std::string::npos;
        row.conditional = entry.find("(conditional default)", at) != std::string::npos;
        // Conditional entries have no quoted default; their expected description comes from
        // kConditionalDefaults instead.
        if (!row.conditional) {
            row.defaultText = Quoted(entry, at);
            // A second quoted string is optional. Rows such as VFB have none and keep an empty
            // constraint.
            if (entry.find('"', at) != std::string::npos) row.constraint = Quoted(entry, at);
        }
        rows.push_back(row);
    }
    return rows;
}

// Every model row between ID and SIMULATION_TEMPERATURE: name, type, unit,
// flags, default text and description with its constraint.
TEST_F(ShellElementsTest, ModelRowsCarryTheirDefaultsAndConstraints) {
    // Each case pairs an element with its row text and the number of model rows that text must
    // yield.
    for (const auto& [element, text, count] :
         {std::tuple{"VEZUVOR010", kVezuvor010Rows, 122}, std::tuple{"DUVUVAV602", kDuvuvav602Rows, 162}}) {
        SCOPED_TRACE(element);
        const std::vector<ModelRow> rows = ReadModelRows(text);
        // Catches a malformed or truncated row text before any comparison with the table.
        ASSERT_EQ(rows.size(), std::size_t(count));
        const auto info = zar::host::DescribeRecord(Find(element));
        // Guarantees that the row at count + 1, checked after the loop, exists.
        ASSERT_GT(info.params.size(), std::size_t(count));
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const ModelRow& row = rows[k];
            SCOPED_TRACE(row.name);
            // Entries must be numbered 1, 2, 3 and so on without gaps, so position k in the parsed
            // list is row k + 1 of the table.
            ASSERT_EQ(row.index, int(k) + 1);
            // The offset of one skips the ID row at index 0.
            const zar::host::ParamInfo& p = info.params[k + 1];
            EXPECT_EQ(p.name, row.name);
            // Rows marked (integer) must be integer-typed and all others real.
            EXPECT_EQ(p.type, row.integer ? IKParamDef::Integer : IKParamDef::Real);
            EXPECT_EQ(p.unit, 15);
            // Only conditional rows carry flag 0x20; ConditionalDefaultsFollowTheType checks the
            // same flag from the name side.
            EXPECT_EQ(p.flags, row.conditional ? 0x20u : 0u);
            EXPECT_EQ(p.defaultText, row.defaultText);
            // The description is "Description", with a newline and the constraint appended when
            // the row has one. For TR it is "Description\nTR>=-(2.731500e+002)".
            std::string description = row.constraint.empty() ? "Description" : "Description\n" + row.constraint;
            if (row.conditional) {
                const auto conditional =
                    std::find_if(kConditionalDefaults.begin(), kConditionalDefaults.end(),
                                 [&](const auto& c) { return c.first == row.name; });
                ASSERT_NE(conditional, kConditionalDefaults.end());
                // A conditional row's whole description is the table entry, which embeds the
                // default expression in brackets ahead of "Description".
                description = conditional->second;
            }
            EXPECT_EQ(p.description, description);
        }
        // Confirms that the model rows end exactly where the temperature row begins.
        EXPECT_EQ(info.params[std::size_t(count) + 1].name, "SIMULATION_TEMPERATURE");
    }
}

// VEZUVOR010's four conditional defaults follow "type"; the host resolves
// them when it builds an instance's values.
TEST_F(ShellElementsTest, ConditionalDefaultsFollowTheType) {
    // The table is read once; each instance below is built fresh from the record.
    const auto info = zar::host::DescribeRecord(Find("VEZUVOR010"));
    struct Case {
        const char* name;
        double type1, other;
    };
    for (const Case& c : {Case{"ETASR", 5e-3, 5e-1}, Case{"ETAPH", 1.35, 3.75}, Case{"NUEXP", 5.25, 3.23},
                          Case{"ETASAT", 1.1, 0.86}}) {
        // Looked up by name rather than by a fixed index, so the check does not depend on where
        // the row sits.
        const int row = Row(info, c.name);
        ASSERT_GT(row, 0) << c.name;
        EXPECT_EQ(info.params[std::size_t(row)].flags, 0x20u);
        // These rows have no default text; their value exists only once an instance resolves it.
        EXPECT_EQ(info.params[std::size_t(row)].defaultText, "");
        // The expression tests type == 1, so "-1" selects the second branch. For ETASR, type "1"
        // gives 5e-3 and type "-1" gives 0.5.
        for (const auto& [type, expected] : {std::pair{"1", c.type1}, std::pair{"-1", c.other}}) {
            // Only type is overridden and every other row keeps its default; each pass builds a
            // new set of values.
            auto values = zar::host::BuildInstanceParameters(Find("VEZUVOR010"), {{"type", type}});
            double value = 0.0;
            // Reads the value at the first point, index {0, 0}.
            const KIndex first{0, 0};
            // The values are indexed by the same row number as the record's table.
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
        // Seventeen rows, one per VA:ldiode row, all filled with 7.0 so that any row the synthesis
        // changes stands out; row 10 holds swdio.
        std::vector<double> values(17, 7.0);
        values[10] = c.swdio;
        // The three cases give swdio 0 → CNTACT12 = 0 and CNTACT13 = 1, while 0.5 and 1 both give
        // CNTACT12 = 1 and CNTACT13 = 0; no other values are tested.
        ASSERT_EQ(Synthesize("VA:ldiode", values), S_OK);
        EXPECT_EQ(values[13], c.cntact12) << c.swdio;
        EXPECT_EQ(values[14], c.cntact13) << c.swdio;
        EXPECT_EQ(values[15], 0.0) << c.swdio;  // OPEN_Ysrc_PN: the branch is there
        EXPECT_EQ(values[16], 7.0) << c.swdio;  // PROBE_Ysrc_PN kept
        // The synthesis writes only rows 13 to 15: rows 0 to 12, including the temperature row,
        // keep 7.0, and row 10 keeps the swdio that was passed in.
        for (int i = 0; i < 13; ++i) EXPECT_EQ(values[std::size_t(i)], i == 10 ? c.swdio : 7.0);
    }
}

// Whatever the other values, CNTACT0..7 and the six OPEN_Ysrc_ rows are 0
// and the PROBE_Ysrc_ rows keep their values.
TEST_F(ShellElementsTest, LdmosSwitchesAreAllPresent) {
    // The rule is checked by row name, so it holds whatever the row positions are in either table.
    for (const char* name : {"VEZUVOR010", "DUVUVAV602"}) {
        const auto info = zar::host::DescribeRecord(Find(name));
        // Negative, zero and positive fills show that the zeroed rows do not depend on what was
        // there before.
        for (double fill : {-3.0, 0.0, 5.0}) {
            std::vector<double> values(info.params.size(), fill);
            ASSERT_EQ(Synthesize(name, values), S_OK);
            for (std::size_t i = 0; i < values.size(); ++i) {
                const std::string& row = info.params[i].name;
                // rfind(prefix, 0) == 0 is a prefix test. Every other row, PROBE_Ysrc_ rows
                // included, must come back holding the fill value.
                const bool zero = row.rfind("CNTACT", 0) == 0 || row.rfind("OPEN_Ysrc_", 0) == 0;
                EXPECT_EQ(values[i], zero ? 0.0 : fill) << name << " " << row;
            }
        }
    }
}

TEST_F(ShellElementsTest, ModelsAreShellsWithZeroAdmittance) {
    // Expected node counts per instance: 3 for the diode and 5 for each LDMOS element.
    for (const auto& [name, nodes] : {std::pair{"VA:ldiode", 3}, std::pair{"VEZUVOR010", 5},
                                      std::pair{"DUVUVAV602", 5}}) {
        // Placed with no parameter overrides at two points, which is why the matrix loop below and
        // the analysis result both have two entries.
        PlacedInstance instance(name, {}, {1e9, 2e9}, zar::test::QuietElementOptions());
        EXPECT_EQ(instance.NodeCount(), nodes) << name;
        ComPtr<IKQuerryShell> shell;
        ASSERT_EQ(instance.Model()->QueryInterface(IID_IKQuerryShell, reinterpret_cast<void**>(shell.Put())), S_OK);
        // S_OK from IsShell marks the model as a shell; it still does not count as a null model,
        // as the next check shows.
        EXPECT_EQ(shell->IsShell(), S_OK);
        EXPECT_EQ(instance.Model()->IsNullModel(), 0);
        for (int k = 0; k < 2; ++k) {
            const KIndex point{k, 0};
            KComplex** rows = nullptr;
            int size = 0;
            // The matrix comes back with rows and columns indexed from 1 to size, as the loops
            // below read it.
            ASSERT_EQ(instance.Model()->GetYMatrix(&point, &rows, &size), S_OK);
            ASSERT_EQ(size, nodes) << name;
            for (int i = 1; i <= size; ++i)
                for (int j = 1; j <= size; ++j) EXPECT_TRUE(rows[i][j].re == 0.0 && rows[i][j].im == 0.0) << name;
        }
        // Refused by the analysis unless left open; then nothing flows.
        EXPECT_THROW(zar::host::RunLinearAnalysis(instance, 50.0), zar::host::AnalysisError) << name;
        const auto points = zar::host::RunLinearAnalysis(instance, 50.0, true);
        ASSERT_EQ(points.size(), 2u);
        // isZero(0.0) demands exact zeros; only the first point's admittance and noise are
        // checked.
        EXPECT_TRUE(points[0].y.isZero(0.0));
        EXPECT_TRUE(points[0].noise.isZero(0.0));
    }
}

// ac, eval and dc refuse a card on a shell, naming the shell; with
// --shells-open they run, warn and name the shells in the output files.
TEST_F(ShellElementsTest, AnalysesRefuseShellsUnlessLeftOpen) {
    // Covers card and single-element runs, including sp, which the comment above does not list.
    // Each command runs twice, first without and then with --shells-open.
    for (const std::string command : {"ac Orlek_TRQ9A --freq 1g", "eval VA:ldiode --v 0", "dc DUVUVAV602",
                                       "sp Orlek_TRQ9B --ports 1,2 --freq 1g"}) {
        const auto refused = zar::test::RunZarsim(command, kLibraryFolder);
        // A refused run exits with status 1 and mentions "shells" in its error text.
        EXPECT_EQ(refused.status, 1) << command << refused.errors;
        EXPECT_NE(refused.errors.find("shells"), std::string::npos) << command << refused.errors;
        const auto open = zar::test::RunZarsim(command + " --shells-open", kLibraryFolder);
        EXPECT_EQ(open.status, 0) << command << open.errors;
        // An open run exits with status 0 but still writes the warning to the error stream.
        EXPECT_NE(open.errors.find("warning: shells left open"), std::string::npos) << command << open.errors;
    }
    // A refused run must name the shell it holds; this card names VEZUVOR010(1).
    const auto refused = zar::test::RunZarsim("ac Orlek_TRQ9A --freq 1g", kLibraryFolder);
    EXPECT_NE(refused.errors.find("VEZUVOR010(1)"), std::string::npos) << refused.errors;

    // The output files go into a temporary folder, so the runs write nothing outside it.
    zar::test::TempFolder folder;
    const std::string touchstone = folder.Path() + "/card.s5p", csv = folder.Path() + "/card.csv";
    // A single open ac run writes both a Touchstone file and a CSV file.
    const auto run = zar::test::RunZarsim("ac Orlek_TRQ9A --freq 1g --shells-open --touchstone " + touchstone +
                                              " --csv " + csv,
                                          kLibraryFolder);
    ASSERT_EQ(run.status, 0) << run.errors;
    // The first line of each file is a comment naming the open shells: it starts with "!" in the
    // Touchstone file, where it also repeats the command, and with "#" in the CSV file.
    for (const auto& [path, comment] : {std::pair{touchstone, std::string("! zarsim ac Orlek_TRQ9A; shells left open: "
                                                                          "VEZUVOR010(1)")},
                                        std::pair{csv, std::string("# shells left open: VEZUVOR010(1)")}}) {
        std::ifstream file(path);
        std::string first;
        // Only the first line is compared; the rest of each file is left unchecked.
        std::getline(file, first);
        EXPECT_EQ(first, comment) << path;
    }
}

}  // namespace
