// The Orlek_TRQxx plug-in loaded as the simulator loads it: the bond pad
// and the statistical resistor against their reference values and the
// required-resistance rule, the multiplicity M (checked, one value per
// sweep, 0 an open circuit), and the packaged device's records, every
// component against its component table, S parameters against ngspice on
// that table with the shells open, and its sensors' currents at a bias.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <complex>
#include <map>
#include <numbers>
#include <stdexcept>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Orlek_TRQxx/KOrlek_TRQ4B_10P_V0p1_SDD.h"
#include "Simulate/KModelComponent.h"
#include "ele_fact/ElementRegistry.h"
#include "platform/com_ptr.h"
#include "platform/text.h"
#include "sdk/IKAgregateModel.h"
#include "sdk/IKElementRecord.h"
#include "sdk/IKModelComponent.h"
#include "sdk/IKNLAgregateModel.h"
#include "simulator/HostElement.h"
#include "simulator/LinearAnalysis.h"
#include "simulator/RecordInfo.h"
#include "support/ComponentReadBack.h"
#include "support/DeviceTables.h"
#include "support/ElementLibraryTest.h"
#include "support/FakeParameters.h"
#include "support/NgspiceAc.h"
#include "support/QuietElement.h"
#include "support/ZarsimRun.h"

namespace {

using zar::host::PlacedInstance;
using Settings = std::vector<std::string>;
using Complex = std::complex<double>;

// The packaged device's record name. It is used to place the device, to find its record, and to
// pick it out of the registry's order beside the two simple elements.
constexpr const char* kDevice = "Orlek_TRQ4B_10P_V0p1";

// Looks the record up by its UTF-16 name in the process-wide registry. A missing record records a
// nonfatal failure but still hands back null, so the test goes on and its later checks fail too.
IKElementRecord* Find(const char16_t* name) {
    IKElementRecord* record = zar::host::ElementRegistry::Instance().Find(name);
    EXPECT_NE(record, nullptr);
    return record;
}

// The components of an aggregate model in order of construction.
std::vector<IKModelComponent*> Components(IKElectModel* model) {
    // Walks whichever aggregate interface the model answers to, the linear one first, until
    // GetNextComponent stops returning S_OK or hands out null. A model with neither interface
    // gives an empty list.
    std::vector<IKModelComponent*> list;
    IKModelComponent* c = nullptr;
    if (auto linear = ComPtr<IKElectModel>(model).As<IKAgregateModel>(IID_IKAgregateModel)) {
        while (linear->GetNextComponent(&c) == S_OK && c) list.push_back(c);
    } else if (auto nonlinear = ComPtr<IKElectModel>(model).As<IKNLAgregateModel>(IID_IKNLAgregateModel)) {
        while (nonlinear->GetNextComponent(&c) == S_OK && c) list.push_back(c);
    }
    // Reversing turns the enumeration order into the order in which the components were built.
    // That is the order the expected tables below are written in, and the device's component table
    // is numbered in it.
    std::reverse(list.begin(), list.end());
    return list;
}

// One level down: the children of a component's own model. Calling this on an element nested in
// the device, such as a statistical resistor or a pad, lists that element's inner parts.
std::vector<IKModelComponent*> Components(IKModelComponent* component) {
    IKElectModel* model = nullptr;  // not a new reference
    EXPECT_EQ(component->GetModel(&model), S_OK);
    return Components(model);
}

// The element the component instantiates, for example "CAP", "SRL" or "LRes_Stat_C", converted to
// UTF-8 for comparison with the tables.
std::string ElementOf(IKModelComponent* component) {
    const char16_t* name = nullptr;
    EXPECT_EQ(component->GetElementName(&name), S_OK);
    return Utf16ToUtf8(name);
}

using zar::test::NodesOf;

// The value of a component's parameter at a sweep point.
double Value(IKModelComponent* component, int index, const KIndex& point = {0, 0}) {
    // Reaches the parameter array through the concrete KModelComponent. Index 0 is the ID row in
    // every record table, so the values tested here start at index 1.
    KParamArray* array = nullptr;
    EXPECT_EQ(static_cast<KModelComponent*>(component)->GetParamArray(&array), S_OK);
    IKParameterData* data = nullptr;
    EXPECT_EQ(array->GetParameter(index, &data), S_OK) << ElementOf(component) << " parameter " << index;
    // Stays 0 when the component has no data at that index; the failed expectation above already
    // reports which parameter it was.
    double value = 0.0;
    if (data) {
        EXPECT_EQ(data->GetReal(&point, &value), S_OK);
    }
    return value;
}

// The multiplier lives on the Ex2 interface. QueryInterface adds a reference, which is released
// once the value has been read.
double Multiplier(IKModelComponent* component) {
    IKModelComponentEx2* ex2 = nullptr;
    EXPECT_EQ(component->QueryInterface(IID_IKModelComponentEx2, reinterpret_cast<void**>(&ex2)), S_OK);
    // -1 is kept when the interface or the getter is missing. No expected multiplier in these
    // tests is negative, so that case always shows up as a mismatch.
    double m = -1.0;
    if (ex2) {
        EXPECT_EQ(ex2->GetMultiplier(&m), S_OK);
        ex2->Release();
    }
    return m;
}

// Runs the library fixture's setup before loading the plug-in, which sits one directory above the
// test plug-in directory, the way the simulator loads it.
class OrlekTRQxxTest : public zar::test::ElementLibraryTest {
protected:
    void SetUp() override {
        ElementLibraryTest::SetUp();
        plugins.Load(std::string(ZAR_TEST_PLUGIN_DIR) + "/../Orlek_TRQxx.so");
    }

    // Places an instance at the given frequencies and runs the linear analysis with a 50 ohm
    // reference. shellsOpen is passed through and is used by the device comparison against
    // ngspice.
    static std::vector<zar::host::LinearPoint> Analyse(const std::string& element, const Settings& settings,
                                                       std::vector<double> frequencies, bool shellsOpen = false) {
        PlacedInstance instance = Place(element, settings, std::move(frequencies));
        return zar::host::RunLinearAnalysis(instance, 50.0, shellsOpen);
    }
};

// Purely relative, with no absolute floor: an expected value of 0 demands an exact 0.
void ExpectRelative(double actual, double expected, double tolerance, const std::string& what) {
    EXPECT_LE(std::fabs(actual - expected), tolerance * std::fabs(expected)) << what << ": " << actual << " vs "
                                                                             << expected;
}

// ---------------------------------------------------------------- records

TEST_F(OrlekTRQxxTest, RegistersItsThreeElementsInOrder) {
    // Keeps only the three Orlek records in the order the registry holds them; any other record,
    // such as the cells or the sensors, is skipped.
    std::vector<std::string> order;
    for (IKElementRecord* record : zar::host::ElementRegistry::Instance().Records()) {
        const std::string name = zar::host::DescribeRecord(record).name;
        if (name == "BPad_C" || name == "LRes_Stat_C" || name == kDevice) order.push_back(name);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"BPad_C", "LRes_Stat_C", kDevice}));
}

// One expected row per parameter, mirroring the fields of ParamInfo that are compared one by one
// below.
TEST_F(OrlekTRQxxTest, RecordsAndParameterTables) {
    struct Row {
        const char* name;
        int type, unit;
        unsigned flags;
        const char* defaultText;
        const char* description;
    };
    // The ID row and the temperature row appear in all three tables: first and last for the simple
    // elements, and before M in the resistor's table.
    const Row id{"ID", 4, 16, 0, "X", "Element ID"};
    const Row temperature{"SIMULATION_TEMPERATURE", 0, 6, 1, "_TEMP", "Global Temperature"};
    struct Case {
        const char16_t* element;
        int nodes, modelType, deviceFlag;
        std::vector<std::string> branchNames;
        std::vector<Row> rows;
    };
    // The three elements differ only in their node count, model type, device flag, branch names
    // and parameter rows. The device has 17 branch names: one per terminal, then two empty ones.
    const std::vector<Case> cases = {
        {u"BPad_C", 2, 3, 0, {},
         {id, {"L_m", 0, 15, 0, "1.000000e-004", "Description"}, {"W_m", 0, 15, 0, "1.000000e-004", "Description"},
          {"Shield", 0, 15, 0, "0.000000e+000", "Description"}, temperature}},
        {u"LRes_Stat_C", 3, 3, 0, {},
         {id, {"L_m", 0, 15, 0, "1.000000e-004", "Description"}, {"W_m", 0, 15, 0, "1.000000e-005", "Description"},
          {"T_K", 0, 15, 0, "2.979000e+002", "Description"}, {"R_Req", 0, 15, 0, "2.000000e+001", "Description"},
          {"Mode", 0, 15, 0, "0.000000e+000", "Description"},
          {"Rsil_Stat", 0, 15, 0, "0.000000e+000", "Description"}, temperature,
          {"M", 0, 15, 0, "1", "Multiplicity\nM>=0"}}},
        {u"Orlek_TRQ4B_10P_V0p1", 15, 6, 1,
         {"_i_i_1", "_i_i_2", "_i_i_3", "_i_i_4", "_i_i_5", "_i_i_6", "_i_i_7", "_i_i_8", "_i_i_9", "_i_i_10",
          "_i_i_11", "_i_i_12", "_i_i_13", "_i_i_14", "_i_i_15", "", ""},
         {id, {"DTA", 0, 15, 0, "0.000000e+000", "Description"}, {"Rth", 0, 15, 0, "3.000000e+000", "Description"},
          temperature}},
    };
    // Everything before the node count is shared by all three records.
    for (const Case& c : cases) {
        const zar::host::RecordInfo info = zar::host::DescribeRecord(Find(c.element));
        SCOPED_TRACE(info.name);
        EXPECT_EQ(info.path, "user\\lumped\\" + info.name);
        EXPECT_EQ(info.symbol, "daru@vuvedoz.idu");
        EXPECT_EQ(info.description, "Verilog-A translation");
        EXPECT_EQ(info.vendor, "ZAR");
        EXPECT_EQ(info.recordCode, 1);
        EXPECT_EQ(info.flags, 0x804u);
        EXPECT_EQ(info.shortCode, "");
        EXPECT_EQ(info.numbNodes, c.nodes);
        EXPECT_EQ(info.modelType, c.modelType);
        EXPECT_EQ(info.deviceFlag, c.deviceFlag);
        EXPECT_EQ(info.branchNames, c.branchNames);
        // Asserted before the loop so that a short parameter list cannot be indexed past its end.
        ASSERT_EQ(info.params.size(), c.rows.size());
        EXPECT_EQ(info.numbParams, int(c.rows.size()));
        for (std::size_t k = 0; k < c.rows.size(); ++k) {
            const zar::host::ParamInfo& p = info.params[k];
            const Row& r = c.rows[k];
            EXPECT_EQ(p.name, r.name);
            EXPECT_EQ(p.type, r.type) << r.name;
            EXPECT_EQ(p.unit, r.unit) << r.name;
            EXPECT_EQ(p.flags, r.flags) << r.name;
            EXPECT_EQ(p.defaultText, r.defaultText) << r.name;
            EXPECT_EQ(p.description, r.description) << r.name;
        }
    }
    // Only the device lists operating points; the next test checks what it lists.
    EXPECT_TRUE(zar::host::DescribeRecord(Find(u"BPad_C")).opPoints.empty());
    EXPECT_TRUE(zar::host::DescribeRecord(Find(u"LRes_Stat_C")).opPoints.empty());
}

// The seventeen references, then what they merge: each sensor's current
// under its instance name, then the two cells.
TEST_F(OrlekTRQxxTest, DeviceOperatingPointsListTheSensorsThenTheCells) {
    // The sensors in the order they appear in the device's component table.
    const std::vector<std::string> sensors = {"13", "14", "8",  "7",  "15", "10", "3", "16",
                                              "17", "18", "19", "20", "21", "22", "23"};
    // The expected head of the list: 15 sensor references, the two cell references with LDMOS2
    // first as in the table, then the 15 sensor currents. That makes 32 names before the cells'
    // own entries.
    std::vector<std::string> expected;
    for (const std::string& s : sensors) expected.push_back("Short" + s + "^ISENSE");
    expected.push_back("LDMOS2^Orlek_TRQ9B");
    expected.push_back("LDMOS1^Orlek_TRQ9B");
    for (const std::string& s : sensors) expected.push_back("Short" + s + ".I");
    const std::vector<std::string> names = zar::host::DescribeRecord(Find(u"Orlek_TRQ4B_10P_V0p1")).opPoints;
    // Strictly greater, so at least one cell entry follows the merged names.
    ASSERT_GT(names.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + std::ptrdiff_t(expected.size())), expected);
    const std::vector<std::string> cells(names.begin() + std::ptrdiff_t(expected.size()), names.end());
    ASSERT_FALSE(cells.empty());
    // rfind(prefix, 0) == 0 is a starts-with test. The cell entries must form a nonempty LDMOS2
    // run followed by LDMOS1 entries; with no LDMOS1 entry at all, firstLdmos1 is the end and
    // every entry must start with LDMOS2.
    const auto firstLdmos1 =
        std::find_if(cells.begin(), cells.end(), [](const std::string& n) { return n.rfind("LDMOS1.", 0) == 0; });
    EXPECT_GT(firstLdmos1 - cells.begin(), 0);
    for (auto it = cells.begin(); it != cells.end(); ++it)
        EXPECT_EQ(it->rfind(it < firstLdmos1 ? "LDMOS2." : "LDMOS1.", 0), 0u) << *it;
}

// ---------------------------------------------------------------- BPad_C

TEST_F(OrlekTRQxxTest, BondPadValues) {
    // The expected capacitance and substrate resistance for each setting. The shield value selects
    // the capacitance per area only when it is exactly 0, 1 or 2; 0.5 and 3 give 0.
    struct Case {
        Settings settings;
        double C;
        double R;
        double cTolerance;  // relative; 0 exact
    };
    // At the defaults, 100 um by 100 um: A = 1e4 um², so C = 6.5 × 1e4 × 1e-18 = 6.5e-14. R =
    // ln((200 × 240 + 1e4) / 1e4) × 131.579 / 300 + 0.001 ≈ 0.7720. At 110 um by 250 um, A = 27500
    // um² and C = 1.7875e-13.
    const std::vector<Case> cases = {
        {{}, 6.5e-14, 0.7719903147159534, 0},
        {{"L_m=0.00011", "W_m=0.00025"}, 1.7875e-13, 0.3472804253851391, 1e-12},
        {{"Shield=0.5"}, 0.0, 0.7719903147159534, 0},
        {{"Shield=1"}, 8.5e-14, 0.7719903147159534, 1e-12},
        {{"Shield=2"}, 11.5e-14, 0.7719903147159534, 1e-12},
        {{"Shield=3"}, 0.0, 0.7719903147159534, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.settings));
        PlacedInstance pad = Place("BPad_C", c.settings, {1e9});
        const auto parts = Components(pad.Model());
        // Node 1 is shared by the capacitor and the resistor, which makes the pad a single series
        // branch.
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_EQ(ElementOf(parts[0]), "CAP");
        EXPECT_EQ(NodesOf(parts[0]), (std::vector<int>{2, 1}));
        EXPECT_EQ(ElementOf(parts[1]), "RES");
        EXPECT_EQ(NodesOf(parts[1]), (std::vector<int>{1, 3}));
        // Products that come out of the formula exactly are compared bit for bit; the scaled areas
        // only to 1e-12.
        if (c.cTolerance == 0)
            EXPECT_EQ(Value(parts[0], 1), c.C);
        else
            ExpectRelative(Value(parts[0], 1), c.C, c.cTolerance, "C");
        // The substrate resistance depends only on the size, so it is exact in every case,
        // including the shield settings.
        EXPECT_EQ(Value(parts[1], 1), c.R);
        EXPECT_EQ(Multiplier(parts[0]), 1.0);
        EXPECT_EQ(Multiplier(parts[1]), 1.0);
    }
    // Terminal 1 to the capacitor, terminal 2 to the resistor: one series branch.
    const auto points = Analyse("BPad_C", {}, {1e9});
    // At 1 GHz the capacitor's 1 / (2π × 1e9 × 6.5e-14) ≈ 2449 ohm dominates the 0.77 ohm, so |y|
    // ≈ 4.08e-4 S. Y12 is the negative of Y11 for a single branch between the two terminals.
    const Complex y = 1.0 / (0.7719903147159534 + 1.0 / Complex(0.0, 2 * std::numbers::pi * 1e9 * 6.5e-14));
    EXPECT_LE(std::abs(points[0].y(0, 0) - y), 1e-12 * std::abs(y));
    EXPECT_LE(std::abs(points[0].y(0, 1) + y), 1e-12 * std::abs(y));
}

// ---------------------------------------------------------------- LRes_Stat_C

struct ResistorValues {
    // Head resistance, the R and L of one body section, and the R and C of the end and inner
    // substrate branches.
    double Rh, bodyR, bodyL, endR, endC, innerR, innerC;
};

void ExpectResistorValues(const std::vector<IKModelComponent*>& parts, const ResistorValues& v, double M,
                          double tolerance) {
    // Nine parts in construction order: the two heads, three body sections from node 4 down to
    // node 1, the end branches at nodes 4 and 1, and the inner branches at nodes 2 and 3. The body
    // sections and end branches are interleaved. Every substrate branch runs from node 7.
    ASSERT_EQ(parts.size(), 9u);
    struct Expected {
        const char* element;
        std::vector<int> nodes;
        double first;
        double second;  // NaN: no second value
    };
    // NaN marks a RES, which has only one value; the second value is checked only where the entry
    // has one.
    const double none = std::nan("");
    const std::vector<Expected> expected = {
        {"RES", {5, 4}, v.Rh, none},         {"SRL", {4, 3}, v.bodyR, v.bodyL},   {"SRL", {3, 2}, v.bodyR, v.bodyL},
        {"SRC", {7, 4}, v.endR, v.endC},     {"SRL", {2, 1}, v.bodyR, v.bodyL},   {"SRC", {7, 1}, v.endR, v.endC},
        {"SRC", {7, 2}, v.innerR, v.innerC}, {"SRC", {7, 3}, v.innerR, v.innerC}, {"RES", {1, 6}, v.Rh, none},
    };
    // A tolerance of 0 demands bit equality; otherwise the comparison is relative.
    const auto check = [&](double actual, double wanted, const std::string& what) {
        if (tolerance == 0)
            EXPECT_EQ(actual, wanted) << what;
        else
            ExpectRelative(actual, wanted, tolerance, what);
    };
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const std::string what = "component " + std::to_string(k + 1);
        EXPECT_EQ(ElementOf(parts[k]), expected[k].element) << what;
        check(Value(parts[k], 1), expected[k].first, what + " value 1");
        if (!std::isnan(expected[k].second)) check(Value(parts[k], 2), expected[k].second, what + " value 2");
        // The multiplier is checked on every part, so M reaches each component rather than only
        // the first.
        EXPECT_EQ(Multiplier(parts[k]), M) << what;
    }
}

// At its defaults (Mode 0, 10 um wide, 100 um long, kT 1 at T_K 297.9).
const ResistorValues kDefaultResistor{2.2492378185687594, 9.666666666666666, 1.7133333333333335e-11, 6915.122923601093,
                                      1.74e-14,           3457.5614618005466, 3.48e-14};

// At T_K 297.9, kT = (297.9 − 272.9 − 25) × 0.003 + 1 = 1. With w = 10 and wc = 32, Rc = 21 / 32
// and Re = ln(3) × 1.45, which gives Rh = 2.2492. Rb = 10 × 2.9 = 29 ohm, a third of it per
// section. A = 1740, so the end capacitance is 0.5 × 1740 × 60 / 3 aF = 1.74e-14 F.
TEST_F(OrlekTRQxxTest, StatisticalResistorDefaults) {
    PlacedInstance resistor = Place("LRes_Stat_C", {}, {1e9});
    ExpectResistorValues(Components(resistor.Model()), kDefaultResistor, 1.0, 0);
    // T_K 297.9 as written gives kT 1: the same values.
    PlacedInstance written = Place("LRes_Stat_C", {"T_K=297.9"}, {1e9});
    ExpectResistorValues(Components(written.Model()), kDefaultResistor, 1.0, 0);
}

// Rsil_Stat 10: body and end resistances 10 % up, the contact part of the
// head resistance (Rc = 0.65625 at the defaults) and the substrate unchanged.
TEST_F(OrlekTRQxxTest, StatisticalResistorSpread) {
    PlacedInstance resistor = Place("LRes_Stat_C", {"Rsil_Stat=10"}, {1e9});
    // Rc = 21 / (10 + 2 + 20) at kT 1, the part of Rh that Rsil_Stat does not scale (Rh = s Re +
    // Rc).
    const double Rc = 0.65625;
    ResistorValues v = kDefaultResistor;
    // Recomputed in a different order from the element's own arithmetic, so the comparison allows
    // 1e-14 relative instead of demanding bit equality.
    v.Rh = (kDefaultResistor.Rh - Rc) * 1.1 + Rc;
    v.bodyR = kDefaultResistor.bodyR * 1.1;
    ExpectResistorValues(Components(resistor.Model()), v, 1.0, 1e-14);
}

// Mode 1: 2 Rh + Rb, the DC resistance from terminal 1 to terminal 2, is
// R_Req for any width and temperature; M resistors in parallel divide it.
TEST_F(OrlekTRQxxTest, RequiredResistanceAtDC) {
    // In Mode 1 the body length is solved from R_Req, so that Rb = R_Req − 2 (Re + Rc) for any
    // width and kT. At DC the inductances are shorts and the substrate capacitances open, so only
    // 2 Rh + Rb is seen.
    for (const char* width : {"1e-6", "5e-6", "1e-5", "4e-5"})
        for (const char* temperature : {"250", "297", "297.9", "400"})
            for (const char* required : {"19.6", "100"})
                for (const char* M : {"1", "6"}) {
                    const Settings settings = {"Mode=1", std::string("W_m=") + width, std::string("T_K=") + temperature,
                                               std::string("R_Req=") + required, std::string("M=") + M};
                    SCOPED_TRACE(::testing::PrintToString(settings));
                    const auto points = Analyse("LRes_Stat_C", settings, {0.0, 1e9});
                    // With M = 6 and R_Req = 19.6, for example, g = 6 / 19.6 ≈ 0.306 S.
                    const double g = std::stod(M) / std::stod(required);
                    ExpectRelative(-points[0].y(0, 1).real(), g, 1e-12, "-Y12");
                    // Exactly 0 at 0 Hz: no reactance contributes at DC.
                    EXPECT_EQ(points[0].y(0, 1).imag(), 0.0);
                    ExpectRelative(points[0].y(0, 0).real(), g, 1e-12, "Y11");
                    // The substrate is a capacitance: no DC path to terminal 3.
                    EXPECT_LE(std::abs(points[0].y(2, 2)), 1e-15 * g);
                }
}

TEST_F(OrlekTRQxxTest, MultiplicityScalesEveryComponent) {
    // M divides every resistance and multiplies every capacitance, so the admittance scales by
    // exactly M at every frequency, and the noise does too.
    const auto one = Analyse("LRes_Stat_C", {}, {1e8, 1e9, 1e10});
    const auto six = Analyse("LRes_Stat_C", {"M=6"}, {1e8, 1e9, 1e10});
    for (std::size_t p = 0; p < one.size(); ++p) {
        EXPECT_LE((six[p].y - 6.0 * one[p].y).norm(), 1e-12 * six[p].y.norm());
        EXPECT_LE((six[p].noise - 6.0 * one[p].noise).norm(), 1e-12 * six[p].noise.norm());
    }
    // The component values stay those of M = 1 (the zero-M test below reads Rh unchanged); the
    // factor is carried by each part's multiplier.
    PlacedInstance resistor = Place("LRes_Stat_C", {"M=6"}, {1e9});
    for (IKModelComponent* c : Components(resistor.Model())) EXPECT_EQ(Multiplier(c), 6.0);
}

// M = 0 is accepted: every component scaled by 0, the inner nodes reached
// by nothing else, the element an open circuit (no failed reduction).
TEST_F(OrlekTRQxxTest, ZeroMultiplicityIsAnOpenCircuit) {
    // With every part scaled to 0, all three ports are open: Y and the noise vanish, and S is the
    // identity, a reflection of 1 at each port.
    const auto points = Analyse("LRes_Stat_C", {"M=0"}, {0.0, 1e9});
    for (const auto& p : points) {
        EXPECT_EQ(p.y.norm(), 0.0) << p.frequency;
        EXPECT_EQ(p.noise.norm(), 0.0) << p.frequency;
        EXPECT_LE((p.s - zar::host::ComplexMatrix::Identity(3, 3)).norm(), 1e-15) << p.frequency;
    }
    PlacedInstance resistor = Place("LRes_Stat_C", {"M=0"}, {1e9});
    const auto parts = Components(resistor.Model());
    for (IKModelComponent* c : parts) EXPECT_EQ(Multiplier(c), 0.0);
    // The value is left at its M = 1 figure; only the multiplier is 0.
    EXPECT_EQ(Value(parts[0], 1), kDefaultResistor.Rh);
}

// Before anything is written: a negative M and a value that is not a number.
TEST_F(OrlekTRQxxTest, NegativeOrNaNMultiplicityIsRefused) {
    IKElementRecord* record = Find(u"LRes_Stat_C");
    for (double M : {-1.0, std::nan("")}) {
        SCOPED_TRACE(M);
        // Built by hand rather than through Place, so that M reaches the element's own
        // initialisation. The seven values follow the record's order between ID and M.
        zar::test::FakeParameterList params;
        params.Add(u"ID", IKParamDef::ElementName, {0});
        for (double v : {1e-4, 1e-5, 297.9, 20.0, 0.0, 0.0, 300.0}) params.Add(u"P", IKParamDef::Real, {v});
        params.Add(u"M", IKParamDef::Real, {M});
        zar::host::HostElement element("X1", zar::test::QuietElementOptions());
        HRESULT hr = S_OK;
        // A model is still returned, with hr set to E_FAIL and exactly one message naming the
        // violated constraint.
        IKElectModel* model = Initialize(record, &params, {1e9}, element, hr);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(hr, E_FAIL);
        EXPECT_EQ(zar::test::MessageTexts(element),
                  std::vector<std::string>{"Parameter violates model constraint M>=0"});
        // No value was written: every part keeps the unset mark, DBL_MAX, and its multiplier stays
        // 1.
        for (IKModelComponent* c : Components(model)) {
            EXPECT_EQ(Value(c, 1), DBL_MAX) << ElementOf(c);
            EXPECT_EQ(Multiplier(c), 1.0) << ElementOf(c);
        }
        // The model returned by Initialize carries a reference that is released here.
        model->Release();
    }
}

// A component has one multiplier for the whole sweep: an M that varies over
// it is refused instead of scaling every point by the last point's value.
TEST_F(OrlekTRQxxTest, MultiplicityMustNotVaryOverTheSweep) {
    try {
        // "1;2" gives one M per sweep point across the two frequencies. Placement throws
        // InstanceError, whose text names the element.
        Place("LRes_Stat_C", {"M=1;2"}, {1e9, 2e9});
        FAIL() << "a swept M was taken";
    } catch (const zar::host::InstanceError& error) {
        EXPECT_NE(std::string(error.what()).find("LRes_Stat_C: M must be the same at every sweep point"),
                  std::string::npos)
            << error.what();
    }
    // A list whose values are all equal is taken, and it gives the same admittance bit for bit as
    // the single value.
    const auto same = Analyse("LRes_Stat_C", {"M=2;2"}, {1e9, 2e9});
    const auto two = Analyse("LRes_Stat_C", {"M=2"}, {1e9, 2e9});
    for (std::size_t p = 0; p < same.size(); ++p) EXPECT_EQ(same[p].y, two[p].y);
}

// A zero width gives values that are not finite; the built-in element
// refuses its value and names itself.
TEST_F(OrlekTRQxxTest, ZeroWidthIsRefusedByTheBuiltIns) {
    for (const char* element : {"LRes_Stat_C", "BPad_C"}) {
        SCOPED_TRACE(element);
        try {
            // The pad's zero length makes its area 0, so the log in R divides by 0. The resistor's
            // zero width makes Re = ln(22 / 0) infinite. Either way the built-in RES refuses its
            // value.
            Place(element, {std::string(element) == "BPad_C" ? "L_m=0" : "W_m=0"}, {1e9});
            FAIL() << "a zero size was taken";
        } catch (const zar::host::InstanceError& error) {
            EXPECT_NE(std::string(error.what()).find("Parameter R of RES is not a finite number"), std::string::npos)
                << error.what();
        }
    }
}

TEST_F(OrlekTRQxxTest, ZarsimGivesTheRequiredConductanceAtDC) {
    // Runs the command-line simulator with its CSV written to standard output.
    const zar::test::ZarsimRun run =
        zar::test::RunZarsim("ac LRes_Stat_C Mode=1 R_Req=19.6 --freq 0:1k:2 --csv /dev/stdout", ZAR_BIN_DIR);
    ASSERT_EQ(run.status, 0) << run.errors;
    // Skips any text before the CSV header, then reads the header and the first data row, the 0 Hz
    // point.
    std::istringstream lines(run.output.substr(run.output.find("frequency,")));
    std::string header, first;
    std::getline(lines, header);
    std::getline(lines, first);
    std::vector<double> fields;
    std::istringstream cells(first);
    for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(std::stod(cell));
    ASSERT_GE(fields.size(), 5u);
    EXPECT_EQ(fields[0], 0.0);
    // With M at its default of 1 and R_Req 19.6, Y12 at DC is −1/19.6 ≈ −0.0510 S.
    ExpectRelative(fields[3], -1 / 19.6, 1e-12, "Y12 at 0 Hz");  // frequency, Y11 re, im, Y12 re
    EXPECT_EQ(fields[4], 0.0);
}

// ---------------------------------------------------------------- the device

// The device's component table and the values it writes into its
// resistors, cards and pads, copied as they stand. T is the device's
// SIMULATION_TEMPERATURE, DTA and Rth its own parameters.
const char* const kDeviceRows = R"(
| 1 | "LRes_Stat_C" | 30, 66, 65 | resistor values |
| 2 | "LRes_Stat_C" | 29, 64, 63 | resistor values |
| 3 | "Short13^ISENSE" | 62, 1, 61 | none |
| 4 | "Short14^ISENSE" | 60, 2, 59 | none |
| 5 | "Short8^ISENSE" | 60, 3, 58 | none |
| 6 | "Short7^ISENSE" | 57, 4, 56 | none |
| 7 | "Short15^ISENSE" | 57, 5, 55 | none |
| 8 | "Short10^ISENSE" | 54, 6, 53 | none |
| 9 | "Short3^ISENSE" | 52, 7, 51 | none |
| 10 | "Short16^ISENSE" | 50, 8, 49 | none |
| 11 | "Short17^ISENSE" | 50, 9, 48 | none |
| 12 | "Short18^ISENSE" | 47, 10, 46 | none |
| 13 | "Short19^ISENSE" | 47, 11, 45 | none |
| 14 | "Short20^ISENSE" | 44, 12, 43 | none |
| 15 | "Short21^ISENSE" | 42, 13, 41 | none |
| 16 | "Short22^ISENSE" | 40, 14, 39 | none |
| 17 | "Short23^ISENSE" | 38, 15, 37 | none |
| 18 | "LDMOS2^Orlek_TRQ9B" | 36, 64, 63, 35, 34 | card values |
| 19 | "LDMOS1^Orlek_TRQ9B" | 33, 66, 65, 32, 31 | card values |
| 20 | "BPad_C" | 28, 63 | pad values |
| 21 | "BPad_C" | 29, 63 | pad values |
| 22 | "BPad_C" | 27, 65 | pad values |
| 23 | "BPad_C" | 30, 65 | pad values |
| 24 | "INDRK" | 26, 50, 25 | 1 = 0.26, 2 = 8.4e-10 |
| 25 | "INDRK" | 24, 47, 23 | 1 = 0.26, 2 = 8.4e-10 |
| 26 | "K" | 22, 25 | 1 = 0.002, 2 = 1.04e-09, 3 = 8.4e-10 |
| 27 | "K" | 21, 23 | 1 = 0.002, 2 = 1.04e-09, 3 = 8.4e-10 |
| 28 | "K" | 22, 23 | 1 = 0.007, 2 = 1.04e-09, 3 = 8.4e-10 |
| 29 | "K" | 21, 25 | 1 = 0.007, 2 = 1.04e-09, 3 = 8.4e-10 |
| 30 | "K" | 25, 23 | 1 = 0.24, 2 = 8.4e-10, 3 = 8.4e-10 |
| 31 | "K" | 21, 22 | 1 = 0.19, 2 = 1.04e-09, 3 = 1.04e-09 |
| 32 | "RES" | 20, 65 | 1 = 3.3333333333333335 |
| 33 | "RES" | 33, 27 | 1 = 0.1 |
| 34 | "RES" | 36, 28 | 1 = 0.1 |
| 35 | "RES" | 19, 63 | 1 = 3.3333333333333335 |
| 36 | "CAP" | 36, 19 | 1 = 1.3199999999999998e-12 |
| 37 | "CAP" | 36, 63 | 1 = -1.3199999999999998e-12 |
| 38 | "CAP" | 33, 20 | 1 = 1.3199999999999998e-12 |
| 39 | "CAP" | 33, 65 | 1 = -1.3199999999999998e-12 |
| 40 | "CCCS" | 31, 38, 0, 38 | 1 = 1, 2 to 6 = 0 |
| 41 | "CCCS" | 34, 40, 0, 40 | 1 = 1, 2 to 6 = 0 |
| 42 | "IND" | 18, 42 | 1 = 8e-12 |
| 43 | "INDRK" | 17, 57, 22 | 1 = 0.45, 2 = 1.04e-09 |
| 44 | "INDRK" | 16, 60, 21 | 1 = 0.45, 2 = 1.04e-09 |
| 45 | "CCCS" | 27, 24, 0, 24 | 1 = 1, 2 to 6 = 0 |
| 46 | "CCCS" | 30, 17, 0, 17 | 1 = 1, 2 to 6 = 0 |
| 47 | "CCCS" | 63, 18, 0, 18 | 1 = 1, 2 to 6 = 0 |
| 48 | "CCCS" | 29, 16, 0, 16 | 1 = 1, 2 to 6 = 0 |
| 49 | "CCCS" | 28, 26, 0, 26 | 1 = 1, 2 to 6 = 0 |
| 50 | "CAP" | 64, 63 | 1 = 3e-13 |
| 51 | "CAP" | 66, 65 | 1 = 3e-13 |
| 52 | "CCCS" | 65, 18, 0, 18 | 1 = 1, 2 to 6 = 0 |
)";
// Each entry gives an index, the parameter name the element's record must have at that index, and
// its written value, which may be a sum that includes device values such as DTA or T.
const char* const kResistorValues =
    "1 `L_m` = 2.3e-05, 2 `W_m` = 5e-06, 3 `T_K` = `DTA` + 297, 4 `R_Req` = 19.6, 5 `Mode` = 1, 6 `Rsil_Stat` = 0, "
    "7 `SIMULATION_TEMPERATURE` = T, 8 `M` = 6";
const char* const kCardValues =
    "1 `NCELL` = 3, 2 `LGF` = 0.000754, 3 `PCELL` = 0.00018, 4 `DTA` = `DTA`, 5 `RTHSW` = 1, 6 `RTHCALC` = 2, "
    "7 `RTH` = `Rth` + `Rth`, 8 `CTH` = 0.35, 9 `INCGATEBARCAP` = 1, 10 `INCGATEBARIND` = 1, "
    "11 `INCDRAINBARCAP` = 1, 12 `INCDRAINBARIND` = 1, 15 `SIMULATION_TEMPERATURE` = T";
const char* const kPadValues = "1 `L_m` = 0.00011, 2 `W_m` = 0.00025, 3 `Shield` = 0, 4 `SIMULATION_TEMPERATURE` = T";

// One row of the component table: the reference text, the component's nodes, and the values
// written per parameter index.
struct DeviceRow {
    std::string reference;
    std::vector<int> nodes;
    std::map<int, zar::test::NamedWrite> writes;
    // When the reference has no caret, find returns npos and npos + 1 wraps to 0, so "LRes_Stat_C"
    // gives itself and "Short13^ISENSE" gives "ISENSE".
    std::string Element() const { return reference.substr(reference.find('^') + 1); }
};

// Keeps empty fields. Splitting "| 1 | x | 2, 3 | none |" on "|" gives six parts: an empty one
// before the first bar, four cells, and an empty one after the last bar.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    for (std::size_t next; (next = text.find(separator, at)) != std::string::npos; at = next + separator.size())
        parts.push_back(text.substr(at, next - at));
    parts.push_back(text.substr(at));
    return parts;
}

// Strips spaces and double quotes at both ends, which also unquotes the reference cells; a text
// made only of those characters becomes empty.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \"");
    const auto last = text.find_last_not_of(" \"");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// "none", "resistor values", "card values", "pad values", or
// "1 = 0.26, 2 = 8.4e-10" and "1 = 1, 2 to 6 = 0".
std::map<int, zar::test::NamedWrite> ReadWrites(const std::string& text) {
    // The four named lists stand for the long value lists above. Their entries carry parameter
    // names, which the table test checks against the element's record.
    if (text == "none") return {};
    if (text == "resistor values") return zar::test::ReadNamedWrites(kResistorValues);
    if (text == "card values") return zar::test::ReadNamedWrites(kCardValues);
    if (text == "pad values") return zar::test::ReadNamedWrites(kPadValues);
    std::map<int, zar::test::NamedWrite> writes;
    // A literal list such as "1 = 1, 2 to 6 = 0" writes 1 at index 1 and 0 at indices 2 through 6.
    // A single index splits into one part, so front and back are the same index.
    for (const std::string& entry : Split(text, ", ")) {
        const std::vector<std::string> sides = Split(entry, " = ");
        if (sides.size() != 2) throw std::invalid_argument("not a written value: " + entry);
        const std::vector<std::string> range = Split(sides[0], " to ");
        for (int i = std::stoi(range.front()); i <= std::stoi(range.back()); ++i)
            writes[i] = zar::test::ReadWrittenSum("", sides[1]);
    }
    return writes;
}

const std::vector<DeviceRow>& DeviceTable() {
    // The table is parsed once, on the first call, into a function-local static, and any malformed
    // row throws.
    static const std::vector<DeviceRow> rows = [] {
        std::vector<DeviceRow> table;
        for (const std::string& line : Split(kDeviceRows, "\n")) {
            // Skips the empty lines at both ends of the raw string.
            if (Trim(line).empty()) continue;
            const std::vector<std::string> cells = Split(line, "|");
            if (cells.size() != 6) throw std::invalid_argument("not a component row: " + line);
            // The row numbers must run 1, 2, 3 and so on, so that a row's position in the vector
            // is the index of the component it describes.
            if (std::stoi(cells[1]) != int(table.size()) + 1) throw std::invalid_argument("out of order: " + line);
            DeviceRow row{Trim(cells[2]), {}, ReadWrites(Trim(cells[4]))};
            // std::stoi skips leading spaces and stops at trailing ones, so " 30, 66, 65 " parses
            // without trimming.
            for (const std::string& n : Split(cells[3], ",")) row.nodes.push_back(std::stoi(n));
            table.push_back(std::move(row));
        }
        return table;
    }();
    return rows;
}

// Every component against its row at two sweep points with different device
// values: element, nodes, every parameter bit for bit (an index the row does
// not write keeps the unset mark, so the cards' WVBARGATE and WVBARDRAIN stay
// unset), the parameter names the value lists give, and multiplier 1. Inside,
// each resistor has M = 6 on every part and 19.6 ohm from terminal 1 to 2 at
// DC, each pad its area's capacitance and substrate resistance.
TEST_F(OrlekTRQxxTest, DeviceWritesItsComponentTableAtEveryPoint) {
    const std::vector<DeviceRow>& table = DeviceTable();
    // The table's 52 rows must match the device description's row count before the two are
    // compared row by row.
    ASSERT_EQ(table.size(), 52u);
    const KDeviceDescription& description = KOrlek_TRQ4B_10P_V0p1_SDD::s_Description;
    EXPECT_EQ(description.numbTerminals, 15);
    EXPECT_EQ(description.numbNodes, 66);
    ASSERT_EQ(description.rows.size(), table.size());
    // The reference text decides the kind of component: a caret makes it report.
    for (std::size_t k = 0; k < table.size(); ++k)
        EXPECT_EQ(Utf16ToUtf8(WideView(description.rows[k].reference)), table[k].reference) << k + 1;

    // The device values at the two sweep points. At the second, the resistors' T_K = DTA + 297 =
    // 298.5 and the cards' RTH = Rth + Rth = 4.5.
    const std::map<std::string, double> points[] = {{{"DTA", 0.0}, {"Rth", 3.0}, {"T", 310.0}},
                                                    {{"DTA", 1.5}, {"Rth", 2.25}, {"T", 250.0}}};
    // Settings written as "a;b" take one value per frequency, so each point sees its own device
    // values.
    PlacedInstance device =
        Place(kDevice, {"DTA=0;1.5", "Rth=3;2.25", "SIMULATION_TEMPERATURE=310;250"}, {1e9, 2e9});
    const auto parts = Components(device.Model());
    ASSERT_EQ(parts.size(), table.size());
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const DeviceRow& row = table[k];
        SCOPED_TRACE("row " + std::to_string(k + 1) + " " + row.reference);
        IKModelComponent* c = parts[k];
        ASSERT_EQ(ElementOf(c), row.Element());
        EXPECT_EQ(NodesOf(c), row.nodes);
        // Multiplier 1 at the device level; the resistors' M = 6 is written as a parameter and
        // appears only on their inner parts.
        EXPECT_EQ(Multiplier(c), 1.0);
        const int count = zar::test::ParamCount(c);
        const zar::host::RecordInfo element = zar::host::DescribeRecord(Find(Utf8ToUtf16(row.Element()).c_str()));
        for (const auto& [index, w] : row.writes) {
            // A written index must exist on the component, and a named write must name the
            // parameter the element's record has at that index.
            ASSERT_LT(index, count);
            if (!w.name.empty()) {
                EXPECT_EQ(element.params.at(std::size_t(index)).name, w.name);
            }
        }
        // Index 0, the ID, is skipped. Every other index is checked at both points, and an index
        // the row does not write must hold DBL_MAX.
        for (int i = 1; i < count; ++i)
            for (int p = 0; p < 2; ++p) {
                const auto w = row.writes.find(i);
                const double expected = w == row.writes.end() ? DBL_MAX : w->second.At(points[p]);
                EXPECT_EQ(zar::test::ValueOf(c, i, p), expected) << "index " << i << " at point " << p;
            }
        if (row.Element() == "LRes_Stat_C") {
            const auto inner = Components(c);
            ASSERT_EQ(inner.size(), 9u);
            for (IKModelComponent* part : inner) EXPECT_EQ(Multiplier(part), 6.0);
            // inner[1] is one body section, a third of Rb, so 2 Rh + 3 × section = 2 Rh + Rb. In
            // Mode 1 that must come to R_Req whatever T_K the device wrote.
            ExpectRelative(2 * Value(inner[0], 1) + 3 * Value(inner[1], 1), 19.6, 1e-12, "2 Rh + Rb");
        } else if (row.Element() == "BPad_C") {
            const auto inner = Components(c);
            ASSERT_EQ(inner.size(), 2u);
            // The pads are written at 110 um by 250 um with Shield 0, the same as the second case
            // of the bond pad test.
            ExpectRelative(Value(inner[0], 1), 1.7875e-13, 1e-12, "pad C");
            EXPECT_EQ(Value(inner[1], 1), 0.3472804253851391);
        }
    }
}

// The device with its cells open as ngspice sees it, written from the
// component table: sensors and the CCCS sensing paths as 0 V sources (F
// sources for the gains), INDRK as R + L, K as K on those inductors, the
// statistical resistors and pads from their values by their own closed
// forms. Nodes are the device's numbers; inner nodes of a block get a prefix.
class NgspiceDeckBuilder {
public:
    // Seventeen significant digits print every double so that it reads back as the same value, so
    // ngspice sees exactly the values the plug-in wrote.
    explicit NgspiceDeckBuilder(std::map<std::string, double> device) : m_device(std::move(device)) {
        m_text.precision(17);
    }

    std::string Text() const { return m_text.str(); }

    // Components are named x1, x2 and so on in table order. v(i) evaluates the row's write at
    // index i at the deck's device values, and at() throws if the row does not write that index.
    void Add(const DeviceRow& row) {
        const std::string name = "x" + std::to_string(++m_count);
        const std::string element = row.Element();
        std::vector<std::string> n;
        for (int node : row.nodes) n.push_back(std::to_string(node));
        const auto v = [&](int index) { return row.writes.at(index).At(m_device); };
        if (element == "LRes_Stat_C") {
            AddResistor(name, n, v);
        } else if (element == "BPad_C") {
            AddPad(name, n, v);
        } else if (element == "ISENSE") {
            // A 0 V source between the sensor's two nodes shorts them, as the sensor does.
            m_text << "V" << name << ' ' << n[0] << ' ' << n[1] << " 0\n";
        } else if (element == "CCCS") {
            // The sensing pair becomes a 0 V source, and an F source from the third node to the
            // fourth carries its current times the gain written at index 1.
            m_text << "V" << name << ' ' << n[0] << ' ' << n[1] << " 0\n";
            m_text << "F" << name << ' ' << n[2] << ' ' << n[3] << " V" << name << ' ' << v(1) << "\n";
        } else if (element == "RES") {
            m_text << "R" << name << ' ' << n[0] << ' ' << n[1] << ' ' << v(1) << "\n";
        } else if (element == "CAP") {
            m_text << "C" << name << ' ' << n[0] << ' ' << n[1] << ' ' << v(1) << "\n";
        } else if (element == "IND") {
            m_text << "L" << name << ' ' << n[0] << ' ' << n[1] << ' ' << v(1) << "\n";
        } else if (element == "INDRK") {
            // Each INDRK is a series R then L, recorded under its third node. K rows name those
            // nodes: for example, K on 22 and 25 couples the inductors of the rows whose third
            // nodes are 22 and 25.
            SeriesRL(name, n[0], n[1], v(1), v(2));
            m_inductorOn[n[2]] = {"L" + name, v(2)};
        } else if (element == "K") {
            m_couplings.push_back({name, n[0], n[1], v(1), v(2), v(3)});
        } else if (element != "Orlek_TRQ9B") {
            ADD_FAILURE() << "no ngspice form for " << element;
        }
    }

    // The couplings, once every inductor is known; each K's inductances are
    // those of the INDRK on its two nodes.
    void AddCouplings() {
        // Deferred because in the table the K rows come before two of the INDRK rows they refer
        // to. Each K's two inductances must equal those of the inductors it couples.
        for (const Coupling& k : m_couplings) {
            const Inductor& a = m_inductorOn.at(k.first);
            const Inductor& b = m_inductorOn.at(k.second);
            EXPECT_EQ(k.L1, a.L) << k.name;
            EXPECT_EQ(k.L2, b.L) << k.name;
            m_text << "K" << k.name << ' ' << a.name << ' ' << b.name << ' ' << k.k << "\n";
        }
    }

private:
    struct Inductor {
        std::string name;
        double L;
    };
    struct Coupling {
        std::string name, first, second;
        double k, L1, L2;
    };

    // An internal node, the name followed by "_m", joins the resistor to the inductor.
    void SeriesRL(const std::string& name, const std::string& a, const std::string& b, double r, double l) {
        m_text << "R" << name << ' ' << a << ' ' << name << "_m " << r << "\n";
        m_text << "L" << name << ' ' << name << "_m " << b << ' ' << l << "\n";
    }
    void SeriesRC(const std::string& name, const std::string& a, const std::string& b, double r, double c) {
        m_text << "R" << name << ' ' << a << ' ' << name << "_m " << r << "\n";
        m_text << "C" << name << ' ' << name << "_m " << b << ' ' << c << "\n";
    }

    // The statistical resistor: a three-section ladder from terminal 1
    // through the body nodes 4, 3, 2, 1 to terminal 2, an R-C branch from
    // each body node to terminal 3; M of them in parallel.
    template <class Values>
    void AddResistor(const std::string& name, const std::vector<std::string>& n, const Values& v) {
        // SIMULATION_TEMPERATURE at index 7 is not used; the temperature enters only through T_K.
        const double L_m = v(1), W_m = v(2), T_K = v(3), R_Req = v(4), Mode = v(5), Rsil_Stat = v(6), M = v(8);
        const double w = W_m * 1e6, wc = (w + 2) + 20;
        // kT is 1 at T_K = 297.9; each kelvin above or below changes it by 0.003.
        const double kT = ((T_K - 272.9) - 25) * 0.003 + 1, Rsq = kT * 2.9;
        const double Rc = kT * 21 * (1 / wc), Re = std::log((wc - 2) / w) * 0.5 * Rsq;
        // Mode 1 solves the length from R_Req, and Mode 0 takes L_m in um. Any other Mode makes
        // both terms 0.
        const double L = ((R_Req - (Re + Rc) * 2) * w / Rsq) * (Mode == 1) + (L_m * 1e6) * (Mode == 0);
        const double A = 2 * (wc * 5) + ((wc + w) * 10 * 0.5 * 2 + w * L);
        const double Cs = 0.5 * (A * 60), Rs = std::pow(A, -0.1909) * 5e7 / A;
        const double s = Rsil_Stat / 100 + 1, Rb = (L / w) * Rsq * s;
        // Only Re is scaled by the spread factor s; Rc is not.
        const double Lb = (L * L * 0.0172 - L * 2.23 + 76.7) * (20 / w) * 0.5, Rh = s * Re + Rc;
        const auto body = [&](int k) { return name + "_" + std::to_string(k); };
        // The heads run from terminal 1 to body node 4 and from body node 1 to terminal 2. M
        // divides the resistances and multiplies the capacitances, giving M resistors in parallel.
        m_text << "R" << name << "h1 " << n[0] << ' ' << body(4) << ' ' << Rh / M << "\n";
        m_text << "R" << name << "h2 " << body(1) << ' ' << n[1] << ' ' << Rh / M << "\n";
        for (int k : {4, 3, 2})
            SeriesRL(name + "b" + std::to_string(k), body(k), body(k - 1), Rb / 3 / M, (Lb + Lb) / 3 * 1e-12 / M);
        // The end branches carry the full Rs and a third of Cs in aF. The inner branches at nodes
        // 2 and 3 carry half of Rs and twice that capacitance.
        for (int k : {4, 1}) SeriesRC(name + "s" + std::to_string(k), n[2], body(k), Rs / M, Cs / 3 * 1e-18 * M);
        for (int k : {2, 3})
            SeriesRC(name + "s" + std::to_string(k), n[2], body(k), Rs * 0.5 / M, (Cs + Cs) / 3 * 1e-18 * M);
    }

    // The bond pad: its area's capacitance from terminal 1 in series with the
    // substrate resistance to terminal 2.
    template <class Values>
    void AddPad(const std::string& name, const std::vector<std::string>& n, const Values& v) {
        const double Lu = v(1) * 1e6, Wu = v(2) * 1e6, shield = v(3);
        const double A = Wu * Lu, P = Lu + Wu;
        // The shield is compared exactly: at 0, 1 and 2 the capacitance per area is 6.5, 8.5 and
        // 11.5 aF/um², and at any other value it is 0.
        const double C = (8.5 * (shield == 1) + 6.5 * (shield == 0) + 11.5 * (shield == 2)) * A * 1e-18;
        const double R = std::log((P * 240 + A) / A) * (131.57894736842104 / (P * 1.5)) + 0.001;
        m_text << "C" << name << ' ' << n[0] << ' ' << name << "_1 " << C << "\n";
        m_text << "R" << name << ' ' << name << "_1 " << n[1] << ' ' << R << "\n";
    }

    // The device values keyed as "DTA", "Rth" and "T", the names the written sums refer to.
    std::map<std::string, double> m_device;
    std::ostringstream m_text;
    int m_count = 0;
    // The inductors keyed by the third node of their INDRK, which is what K rows give.
    std::map<std::string, Inductor> m_inductorOn;
    std::vector<Coupling> m_couplings;
};

TEST_F(OrlekTRQxxTest, DeviceMatchesNgspiceWithItsShellsOpen) {
    if (!zar::test::NgspiceAvailable()) GTEST_SKIP() << "ngspice is not installed";
    const std::vector<double> frequencies = {0.5e9, 1e9, 1.5e9, 2e9, 2.5e9, 3e9};
    PlacedInstance device = Place(kDevice, {}, frequencies);
    // The analysis runs with the shells open, so the cells contribute nothing, matching a deck
    // that leaves them out.
    const auto points = zar::host::RunLinearAnalysis(device, 50.0, true);

    // The device values at which every written sum in the table is evaluated for the deck.
    NgspiceDeckBuilder deck({{"DTA", 0.0}, {"Rth", 3.0}, {"T", 300.15}});
    for (const DeviceRow& row : DeviceTable()) deck.Add(row);
    deck.AddCouplings();
    // Every port terminated in 50 ohm: ngspice's impedance is that of the
    // terminated network, Zt = (Y + I / 50)^-1, and S = 2 Zt / 50 - I.
    std::string elements = deck.Text();
    // Every port is terminated in 50 ohm, so the impedance ngspice reports is that of the
    // terminated network.
    for (int t = 1; t <= 15; ++t) elements += "Rterm" + std::to_string(t) + " " + std::to_string(t) + " 0 50\n";
    // Fifteen ports, six points from 0.5 GHz to 3 GHz, the same frequencies as the analysis.
    const auto reference = zar::test::NgspiceImpedance(elements, 15, 0.5e9, 3e9, 6);
    ASSERT_EQ(points.size(), frequencies.size());
    for (std::size_t p = 0; p < points.size(); ++p) {
        SCOPED_TRACE(points[p].frequency);
        EXPECT_EQ(points[p].y.size(), 0);  // the joined terminals have no Y
        // An open port has Zt = 50, which gives S = 2 × 50 / 50 − 1 = 1.
        const zar::host::ComplexMatrix s =
            2.0 / 50.0 * reference.impedance[p] - zar::host::ComplexMatrix::Identity(15, 15);
        ASSERT_EQ(points[p].s.rows(), 15);
        // Compared by the largest absolute difference of any entry, and the matrices are printed
        // on failure.
        EXPECT_LE((points[p].s - s).cwiseAbs().maxCoeff(), 1e-9) << "\n" << points[p].s << "\n\n" << s;
        // Terminal 1 reaches only its sensor: an open port.
        EXPECT_LE(std::abs(points[p].s(0, 0) - 1.0), 1e-15);
    }
}

// At a bias, with the cells open: one terminal of each joined pair driven,
// the other open (it follows through its sensor); every sensor reports its
// current under its instance name.
TEST_F(OrlekTRQxxTest, DeviceReportsItsSensorCurrentsAtABias) {
    // Each open terminal has a partner that is driven: 3 pairs with 2, 5 with 4, 9 with 8, and 11
    // with 10.
    const zar::test::ZarsimRun run = zar::test::RunZarsim(
        std::string("dc ") + kDevice +
            " --shells-open --bias 1=0.1,2=2.5,4=28,6=0.2,7=0.3,8=2.6,10=28.5,12=0.4,13=0,14=0.5,15=0.6"
            " --open 3,5,9,11",
        ZAR_BIN_DIR);
    ASSERT_EQ(run.status, 0) << run.errors;
    // The sensors in table order; each must have a line in the output.
    for (const char* sensor : {"13", "14", "8", "7", "15", "10", "3", "16", "17", "18", "19", "20", "21", "22", "23"}) {
        const std::string name = std::string("Short") + sensor + ".I";
        const auto at = run.output.find("  " + name + " ");
        ASSERT_NE(at, std::string::npos) << name << "\n" << run.output;
        // Only the sensor's own line is parsed. The first number after a "=" is read as its
        // voltage, and the number after the next "=" as its current.
        std::istringstream line(run.output.substr(at, run.output.find('\n', at) - at));
        std::string word, equals, unit;
        double v = 1, i = 1;
        line >> word >> word >> equals >> v >> unit >> word >> equals >> i;
        EXPECT_EQ(v, 0.0) << name;
        EXPECT_LE(std::fabs(i), 1e-9) << name;  // nothing draws DC current with the cells open
    }
    // Each open terminal follows its driven partner through the sensor: terminal 3 reads terminal
    // 2's 2.5 V, and terminal 11 reads terminal 10's 28.5 V.
    for (const char* pair : {"terminal 3    2.500000000e+00", "terminal 5    2.800000000e+01",
                             "terminal 9    2.600000000e+00", "terminal 11   2.850000000e+01"})
        EXPECT_NE(run.output.find(pair), std::string::npos) << pair;
}

// Netlists: the statistical resistor's components, which no extractor writes,
// carry "M" beside their own values, unless M is 1 (FrameworkProfilesTest
// checks the extractors' fit to the scaled admittance); the cards' unset
// WVBARGATE and WVBARDRAIN stay out of the APLAC items of their shells.
TEST_F(OrlekTRQxxTest, NetlistsShowTheMultiplicityAndLeaveUnsetValuesOut) {
    const zar::test::ZarsimRun six = zar::test::RunZarsim("netlist LRes_Stat_C M=6", ZAR_BIN_DIR);
    ASSERT_EQ(six.status, 0) << six.errors;
    // The values are printed as at M = 1, to 15 significant digits, with M = 6 beside them.
    EXPECT_NE(six.output.find("RES 5 4 R=2.24923781856876 M=6\n"), std::string::npos) << six.output;
    EXPECT_NE(six.output.find("SRL 4 3 R=9.66666666666667 L=1.71333333333333e-11 M=6\n"), std::string::npos)
        << six.output;
    const zar::test::ZarsimRun one = zar::test::RunZarsim("netlist LRes_Stat_C", ZAR_BIN_DIR);
    ASSERT_EQ(one.status, 0) << one.errors;
    EXPECT_NE(one.output.find("RES 5 4 R=2.24923781856876\n"), std::string::npos) << one.output;
    // At M = 1 no part carries " M=" at all.
    EXPECT_EQ(one.output.find(" M="), std::string::npos) << one.output;

    const zar::test::ZarsimRun aplac = zar::test::RunZarsim(std::string("netlist ") + kDevice + " --aplac", ZAR_BIN_DIR);
    std::istringstream lines(aplac.output);
    int shells = 0;
    for (std::string line; std::getline(lines, line);) {
        // Only the shell lines, those that carry IGNOREBUILTINETPARAMS, are checked.
        if (line.find("IGNOREBUILTINETPARAMS") == std::string::npos) continue;
        ++shells;
        EXPECT_EQ(line.find(" WVBARGATE="), std::string::npos) << line;
        EXPECT_EQ(line.find(" WVBARDRAIN="), std::string::npos) << line;
        EXPECT_NE(line.find(" WVBARGATER=1.5e-05 WVBARDRAINR=3e-05 "), std::string::npos) << line;
        // RTH = Rth + Rth with Rth at its default of 3.
        EXPECT_NE(line.find(" RTH=6 "), std::string::npos) << line;
        // The unset mark is DBL_MAX, about 1.8e+308, so "e+308" in a line would mean an unset
        // value had been printed.
        EXPECT_EQ(line.find("e+308"), std::string::npos) << line;
    }
    // Exactly two shells, one per cell.
    EXPECT_EQ(shells, 2) << aplac.output << aplac.errors;
}

}  // namespace
