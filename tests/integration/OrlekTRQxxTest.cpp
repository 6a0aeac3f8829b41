// The Orlek_TRQxx plug-in loaded as the simulator loads it: the bond pad
// and the statistical resistor against the documented values and the
// required-resistance rule, the multiplicity M (checked, one value per
// sweep, 0 an open circuit), and the packaged device's records, written
// values, S parameters against ngspice with the shells open, and its
// sensors' currents at a bias.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <complex>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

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
#include "support/ElementLibraryTest.h"
#include "support/FakeParameters.h"
#include "support/NgspiceAc.h"
#include "support/QuietElement.h"
#include "support/ZarsimRun.h"

namespace {

using zar::host::PlacedInstance;
using Settings = std::vector<std::string>;
using Complex = std::complex<double>;

constexpr const char* kDevice = "Orlek_TRQ4B_10P_V0p1";

IKElementRecord* Find(const char16_t* name) {
    IKElementRecord* record = zar::host::ElementRegistry::Instance().Find(name);
    EXPECT_NE(record, nullptr);
    return record;
}

// The components of an aggregate model in order of construction.
std::vector<IKModelComponent*> Components(IKElectModel* model) {
    std::vector<IKModelComponent*> list;
    IKModelComponent* c = nullptr;
    if (auto linear = ComPtr<IKElectModel>(model).As<IKAgregateModel>(IID_IKAgregateModel)) {
        while (linear->GetNextComponent(&c) == S_OK && c) list.push_back(c);
    } else if (auto nonlinear = ComPtr<IKElectModel>(model).As<IKNLAgregateModel>(IID_IKNLAgregateModel)) {
        while (nonlinear->GetNextComponent(&c) == S_OK && c) list.push_back(c);
    }
    std::reverse(list.begin(), list.end());
    return list;
}

std::vector<IKModelComponent*> Components(IKModelComponent* component) {
    IKElectModel* model = nullptr;  // not a new reference
    EXPECT_EQ(component->GetModel(&model), S_OK);
    return Components(model);
}

std::string ElementOf(IKModelComponent* component) {
    const char16_t* name = nullptr;
    EXPECT_EQ(component->GetElementName(&name), S_OK);
    return Utf16ToUtf8(name);
}

using zar::test::NodesOf;

// The value of a component's parameter at a sweep point.
double Value(IKModelComponent* component, int index, const KIndex& point = {0, 0}) {
    KParamArray* array = nullptr;
    EXPECT_EQ(static_cast<KModelComponent*>(component)->GetParamArray(&array), S_OK);
    IKParameterData* data = nullptr;
    EXPECT_EQ(array->GetParameter(index, &data), S_OK) << ElementOf(component) << " parameter " << index;
    double value = 0.0;
    if (data) {
        EXPECT_EQ(data->GetReal(&point, &value), S_OK);
    }
    return value;
}

double Multiplier(IKModelComponent* component) {
    IKModelComponentEx2* ex2 = nullptr;
    EXPECT_EQ(component->QueryInterface(IID_IKModelComponentEx2, reinterpret_cast<void**>(&ex2)), S_OK);
    double m = -1.0;
    if (ex2) {
        EXPECT_EQ(ex2->GetMultiplier(&m), S_OK);
        ex2->Release();
    }
    return m;
}

class OrlekTRQxxTest : public zar::test::ElementLibraryTest {
protected:
    void SetUp() override {
        ElementLibraryTest::SetUp();
        plugins.Load(std::string(ZAR_TEST_PLUGIN_DIR) + "/../Orlek_TRQxx.so");
    }

    static std::vector<zar::host::LinearPoint> Analyse(const std::string& element, const Settings& settings,
                                                       std::vector<double> frequencies, bool shellsOpen = false) {
        PlacedInstance instance = Place(element, settings, std::move(frequencies));
        return zar::host::RunLinearAnalysis(instance, 50.0, shellsOpen);
    }
};

void ExpectRelative(double actual, double expected, double tolerance, const std::string& what) {
    EXPECT_LE(std::fabs(actual - expected), tolerance * std::fabs(expected)) << what << ": " << actual << " vs "
                                                                             << expected;
}

// ---------------------------------------------------------------- records

TEST_F(OrlekTRQxxTest, RegistersItsThreeElementsInOrder) {
    std::vector<std::string> order;
    for (IKElementRecord* record : zar::host::ElementRegistry::Instance().Records()) {
        const std::string name = zar::host::DescribeRecord(record).name;
        if (name == "BPad_C" || name == "LRes_Stat_C" || name == kDevice) order.push_back(name);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"BPad_C", "LRes_Stat_C", kDevice}));
}

TEST_F(OrlekTRQxxTest, RecordsAndParameterTables) {
    struct Row {
        const char* name;
        int type, unit;
        unsigned flags;
        const char* defaultText;
        const char* description;
    };
    const Row id{"ID", 4, 16, 0, "X", "Element ID"};
    const Row temperature{"SIMULATION_TEMPERATURE", 0, 6, 1, "_TEMP", "Global Temperature"};
    struct Case {
        const char16_t* element;
        int nodes, modelType, deviceFlag;
        std::vector<std::string> branchNames;
        std::vector<Row> rows;
    };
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
    EXPECT_TRUE(zar::host::DescribeRecord(Find(u"BPad_C")).opPoints.empty());
    EXPECT_TRUE(zar::host::DescribeRecord(Find(u"LRes_Stat_C")).opPoints.empty());
}

// The seventeen references, then what they merge: each sensor's current
// under its instance name, then the two cells.
TEST_F(OrlekTRQxxTest, DeviceOperatingPointsListTheSensorsThenTheCells) {
    const std::vector<std::string> sensors = {"13", "14", "8",  "7",  "15", "10", "3", "16",
                                              "17", "18", "19", "20", "21", "22", "23"};
    std::vector<std::string> expected;
    for (const std::string& s : sensors) expected.push_back("Short" + s + "^ISENSE");
    expected.push_back("LDMOS2^Orlek_TRQ9B");
    expected.push_back("LDMOS1^Orlek_TRQ9B");
    for (const std::string& s : sensors) expected.push_back("Short" + s + ".I");
    const std::vector<std::string> names = zar::host::DescribeRecord(Find(u"Orlek_TRQ4B_10P_V0p1")).opPoints;
    ASSERT_GT(names.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + std::ptrdiff_t(expected.size())), expected);
    const std::vector<std::string> cells(names.begin() + std::ptrdiff_t(expected.size()), names.end());
    ASSERT_FALSE(cells.empty());
    const auto firstLdmos1 =
        std::find_if(cells.begin(), cells.end(), [](const std::string& n) { return n.rfind("LDMOS1.", 0) == 0; });
    EXPECT_GT(firstLdmos1 - cells.begin(), 0);
    for (auto it = cells.begin(); it != cells.end(); ++it)
        EXPECT_EQ(it->rfind(it < firstLdmos1 ? "LDMOS2." : "LDMOS1.", 0), 0u) << *it;
}

// ---------------------------------------------------------------- BPad_C

TEST_F(OrlekTRQxxTest, BondPadValues) {
    struct Case {
        Settings settings;
        double C;
        double R;
        double cTolerance;  // relative; 0 exact
    };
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
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_EQ(ElementOf(parts[0]), "CAP");
        EXPECT_EQ(NodesOf(parts[0]), (std::vector<int>{2, 1}));
        EXPECT_EQ(ElementOf(parts[1]), "RES");
        EXPECT_EQ(NodesOf(parts[1]), (std::vector<int>{1, 3}));
        if (c.cTolerance == 0)
            EXPECT_EQ(Value(parts[0], 1), c.C);
        else
            ExpectRelative(Value(parts[0], 1), c.C, c.cTolerance, "C");
        EXPECT_EQ(Value(parts[1], 1), c.R);
        EXPECT_EQ(Multiplier(parts[0]), 1.0);
        EXPECT_EQ(Multiplier(parts[1]), 1.0);
    }
    // Terminal 1 to the capacitor, terminal 2 to the resistor: one series branch.
    const auto points = Analyse("BPad_C", {}, {1e9});
    const Complex y = 1.0 / (0.7719903147159534 + 1.0 / Complex(0.0, 2 * std::numbers::pi * 1e9 * 6.5e-14));
    EXPECT_LE(std::abs(points[0].y(0, 0) - y), 1e-12 * std::abs(y));
    EXPECT_LE(std::abs(points[0].y(0, 1) + y), 1e-12 * std::abs(y));
}

// ---------------------------------------------------------------- LRes_Stat_C

struct ResistorValues {
    double Rh, bodyR, bodyL, endR, endC, innerR, innerC;
};

void ExpectResistorValues(const std::vector<IKModelComponent*>& parts, const ResistorValues& v, double M,
                          double tolerance) {
    ASSERT_EQ(parts.size(), 9u);
    struct Expected {
        const char* element;
        std::vector<int> nodes;
        double first;
        double second;  // NaN: no second value
    };
    const double none = std::nan("");
    const std::vector<Expected> expected = {
        {"RES", {5, 4}, v.Rh, none},         {"SRL", {4, 3}, v.bodyR, v.bodyL},   {"SRL", {3, 2}, v.bodyR, v.bodyL},
        {"SRC", {7, 4}, v.endR, v.endC},     {"SRL", {2, 1}, v.bodyR, v.bodyL},   {"SRC", {7, 1}, v.endR, v.endC},
        {"SRC", {7, 2}, v.innerR, v.innerC}, {"SRC", {7, 3}, v.innerR, v.innerC}, {"RES", {1, 6}, v.Rh, none},
    };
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
        EXPECT_EQ(Multiplier(parts[k]), M) << what;
    }
}

// At its defaults (Mode 0, 10 um wide, 100 um long, kT 1 at T_K 297.9).
const ResistorValues kDefaultResistor{2.2492378185687594, 9.666666666666666, 1.7133333333333335e-11, 6915.122923601093,
                                      1.74e-14,           3457.5614618005466, 3.48e-14};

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
    const double Rc = 0.65625;
    ResistorValues v = kDefaultResistor;
    v.Rh = (kDefaultResistor.Rh - Rc) * 1.1 + Rc;
    v.bodyR = kDefaultResistor.bodyR * 1.1;
    ExpectResistorValues(Components(resistor.Model()), v, 1.0, 1e-14);
}

// Mode 1: 2 Rh + Rb, the DC resistance from terminal 1 to terminal 2, is
// R_Req for any width and temperature; M resistors in parallel divide it.
TEST_F(OrlekTRQxxTest, RequiredResistanceAtDC) {
    for (const char* width : {"1e-6", "5e-6", "1e-5", "4e-5"})
        for (const char* temperature : {"250", "297", "297.9", "400"})
            for (const char* required : {"19.6", "100"})
                for (const char* M : {"1", "6"}) {
                    const Settings settings = {"Mode=1", std::string("W_m=") + width, std::string("T_K=") + temperature,
                                               std::string("R_Req=") + required, std::string("M=") + M};
                    SCOPED_TRACE(::testing::PrintToString(settings));
                    const auto points = Analyse("LRes_Stat_C", settings, {0.0, 1e9});
                    const double g = std::stod(M) / std::stod(required);
                    ExpectRelative(-points[0].y(0, 1).real(), g, 1e-12, "-Y12");
                    EXPECT_EQ(points[0].y(0, 1).imag(), 0.0);
                    ExpectRelative(points[0].y(0, 0).real(), g, 1e-12, "Y11");
                    // The substrate is a capacitance: no DC path to terminal 3.
                    EXPECT_LE(std::abs(points[0].y(2, 2)), 1e-15 * g);
                }
}

TEST_F(OrlekTRQxxTest, MultiplicityScalesEveryComponent) {
    const auto one = Analyse("LRes_Stat_C", {}, {1e8, 1e9, 1e10});
    const auto six = Analyse("LRes_Stat_C", {"M=6"}, {1e8, 1e9, 1e10});
    for (std::size_t p = 0; p < one.size(); ++p) {
        EXPECT_LE((six[p].y - 6.0 * one[p].y).norm(), 1e-12 * six[p].y.norm());
        EXPECT_LE((six[p].noise - 6.0 * one[p].noise).norm(), 1e-12 * six[p].noise.norm());
    }
    PlacedInstance resistor = Place("LRes_Stat_C", {"M=6"}, {1e9});
    for (IKModelComponent* c : Components(resistor.Model())) EXPECT_EQ(Multiplier(c), 6.0);
}

// M = 0 is accepted: every component scaled by 0, the inner nodes reached
// by nothing else, the element an open circuit (no failed reduction).
TEST_F(OrlekTRQxxTest, ZeroMultiplicityIsAnOpenCircuit) {
    const auto points = Analyse("LRes_Stat_C", {"M=0"}, {0.0, 1e9});
    for (const auto& p : points) {
        EXPECT_EQ(p.y.norm(), 0.0) << p.frequency;
        EXPECT_EQ(p.noise.norm(), 0.0) << p.frequency;
        EXPECT_LE((p.s - zar::host::ComplexMatrix::Identity(3, 3)).norm(), 1e-15) << p.frequency;
    }
    PlacedInstance resistor = Place("LRes_Stat_C", {"M=0"}, {1e9});
    const auto parts = Components(resistor.Model());
    for (IKModelComponent* c : parts) EXPECT_EQ(Multiplier(c), 0.0);
    EXPECT_EQ(Value(parts[0], 1), kDefaultResistor.Rh);
}

// Before anything is written: a negative M and a value that is not a number.
TEST_F(OrlekTRQxxTest, NegativeOrNaNMultiplicityIsRefused) {
    IKElementRecord* record = Find(u"LRes_Stat_C");
    for (double M : {-1.0, std::nan("")}) {
        SCOPED_TRACE(M);
        zar::test::FakeParameterList params;
        params.Add(u"ID", IKParamDef::ElementName, {0});
        for (double v : {1e-4, 1e-5, 297.9, 20.0, 0.0, 0.0, 300.0}) params.Add(u"P", IKParamDef::Real, {v});
        params.Add(u"M", IKParamDef::Real, {M});
        zar::host::HostElement element("X1", zar::test::QuietElementOptions());
        HRESULT hr = S_OK;
        IKElectModel* model = Initialize(record, &params, {1e9}, element, hr);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(hr, E_FAIL);
        EXPECT_EQ(zar::test::MessageTexts(element),
                  std::vector<std::string>{"Parameter violates model constraint M>=0"});
        for (IKModelComponent* c : Components(model)) {
            EXPECT_EQ(Value(c, 1), DBL_MAX) << ElementOf(c);
            EXPECT_EQ(Multiplier(c), 1.0) << ElementOf(c);
        }
        model->Release();
    }
}

// A component has one multiplier for the whole sweep: an M that varies over
// it is refused instead of scaling every point by the last point's value.
TEST_F(OrlekTRQxxTest, MultiplicityMustNotVaryOverTheSweep) {
    try {
        Place("LRes_Stat_C", {"M=1;2"}, {1e9, 2e9});
        FAIL() << "a swept M was taken";
    } catch (const zar::host::InstanceError& error) {
        EXPECT_NE(std::string(error.what()).find("LRes_Stat_C: M must be the same at every sweep point"),
                  std::string::npos)
            << error.what();
    }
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
            Place(element, {std::string(element) == "BPad_C" ? "L_m=0" : "W_m=0"}, {1e9});
            FAIL() << "a zero size was taken";
        } catch (const zar::host::InstanceError& error) {
            EXPECT_NE(std::string(error.what()).find("Parameter R of RES is not a finite number"), std::string::npos)
                << error.what();
        }
    }
}

TEST_F(OrlekTRQxxTest, ZarsimGivesTheRequiredConductanceAtDC) {
    const zar::test::ZarsimRun run =
        zar::test::RunZarsim("ac LRes_Stat_C Mode=1 R_Req=19.6 --freq 0:1k:2 --csv /dev/stdout", ZAR_BIN_DIR);
    ASSERT_EQ(run.status, 0) << run.errors;
    std::istringstream lines(run.output.substr(run.output.find("frequency,")));
    std::string header, first;
    std::getline(lines, header);
    std::getline(lines, first);
    std::vector<double> fields;
    std::istringstream cells(first);
    for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(std::stod(cell));
    ASSERT_GE(fields.size(), 5u);
    EXPECT_EQ(fields[0], 0.0);
    ExpectRelative(fields[3], -1 / 19.6, 1e-12, "Y12 at 0 Hz");  // frequency, Y11 re, im, Y12 re
    EXPECT_EQ(fields[4], 0.0);
}

// ---------------------------------------------------------------- the device

// What the device writes, read back from its components: the cards get DTA,
// twice Rth and the temperature (index 15) and keep WVBARGATE and WVBARDRAIN
// unset; the resistors T_K = DTA + 297 and M = 6; every pad and resistor the
// temperature; the sensors nothing.
TEST_F(OrlekTRQxxTest, DeviceWritesItsComponents) {
    struct Case {
        Settings settings;
        double DTA, Rth, T;
    };
    for (const Case& c : {Case{{"SIMULATION_TEMPERATURE=310"}, 0.0, 3.0, 310.0},
                          Case{{"DTA=1.5", "Rth=2.25", "SIMULATION_TEMPERATURE=250"}, 1.5, 2.25, 250.0}}) {
        SCOPED_TRACE(::testing::PrintToString(c.settings));
        PlacedInstance device = Place(kDevice, c.settings, {1e9});
        const auto parts = Components(device.Model());
        ASSERT_EQ(parts.size(), 52u);
        for (std::size_t k : {0u, 1u}) {
            ASSERT_EQ(ElementOf(parts[k]), "LRes_Stat_C");
            const std::vector<double> expected = {2.3e-05, 5e-06, c.DTA + 297, 19.6, 1, 0, c.T, 6};
            for (int i = 1; i <= 8; ++i) EXPECT_EQ(Value(parts[k], i), expected[std::size_t(i - 1)]) << k << " " << i;
            EXPECT_EQ(Multiplier(parts[k]), 1.0);
            // Inside: M = 6 on every part, 19.6 ohm from terminal 1 to 2 at DC.
            const auto inner = Components(parts[k]);
            ASSERT_EQ(inner.size(), 9u);
            for (IKModelComponent* part : inner) EXPECT_EQ(Multiplier(part), 6.0);
            ExpectRelative(2 * Value(inner[0], 1) + 3 * Value(inner[1], 1), 19.6, 1e-12, "2 Rh + Rb");
        }
        // Terminal t on the middle node of the sensor built t-th.
        for (std::size_t k = 2; k < 17; ++k) {
            EXPECT_EQ(ElementOf(parts[k]), "ISENSE");
            EXPECT_EQ(NodesOf(parts[k])[1], int(k) - 1);
        }
        for (std::size_t k : {17u, 18u}) {
            ASSERT_EQ(ElementOf(parts[k]), "Orlek_TRQ9B");
            const std::map<int, double> expected = {{1, 3},     {2, 0.000754}, {3, 0.00018}, {4, c.DTA},
                                                    {5, 1},     {6, 2},        {7, c.Rth + c.Rth},
                                                    {8, 0.35},  {9, 1},        {10, 1},      {11, 1},
                                                    {12, 1},    {13, DBL_MAX}, {14, DBL_MAX}, {15, c.T}};
            for (const auto& [index, value] : expected) EXPECT_EQ(Value(parts[k], index), value) << k << " " << index;
        }
        for (std::size_t k = 19; k < 23; ++k) {
            ASSERT_EQ(ElementOf(parts[k]), "BPad_C");
            const std::vector<double> expected = {0.00011, 0.00025, 0, c.T};
            for (int i = 1; i <= 4; ++i) EXPECT_EQ(Value(parts[k], i), expected[std::size_t(i - 1)]) << k << " " << i;
            const auto inner = Components(parts[k]);
            ExpectRelative(Value(inner[0], 1), 1.7875e-13, 1e-12, "pad C");
            EXPECT_EQ(Value(inner[1], 1), 0.3472804253851391);
        }
    }
}

// The device with its cells open as ngspice sees it: sensors and the CCCS
// sensing paths as 0 V sources (F sources for the gains), INDRK as R + L,
// K as K on those inductors, the blocks by the values their components
// hold, each scaled by its multiplier. Nodes are the device's numbers;
// inner nodes of a block get a prefix.
class NgspiceDeckBuilder {
public:
    std::string Text() const { return m_text.str(); }

    void Add(IKModelComponent* component, const std::vector<std::string>& nodes, const std::string& prefix) {
        const std::string element = ElementOf(component);
        const std::string name = prefix + std::to_string(++m_count);
        const double m = Multiplier(component);
        if (element == "LRes_Stat_C" || element == "BPad_C") {
            // Terminals are the last nodes of a linear block.
            const auto inner = Components(component);
            const int terminals = element == "BPad_C" ? 2 : 3, count = element == "BPad_C" ? 3 : 7;
            for (IKModelComponent* part : inner) {
                std::vector<std::string> mapped;
                for (int n : NodesOf(part))
                    mapped.push_back(n > count - terminals ? nodes[std::size_t(n - (count - terminals) - 1)]
                                                           : name + "_" + std::to_string(n));
                Add(part, mapped, name + "_");
            }
        } else if (element == "ISENSE") {
            m_text << "V" << name << ' ' << nodes[0] << ' ' << nodes[1] << " 0\n";
        } else if (element == "CCCS") {
            m_text << "V" << name << ' ' << nodes[0] << ' ' << nodes[1] << " 0\n";
            m_text << "F" << name << ' ' << nodes[2] << ' ' << nodes[3] << " V" << name << ' ' << Value(component, 1)
                   << "\n";
        } else if (element == "RES") {
            m_text << "R" << name << ' ' << nodes[0] << ' ' << nodes[1] << ' ' << Value(component, 1) / m << "\n";
        } else if (element == "CAP") {
            m_text << "C" << name << ' ' << nodes[0] << ' ' << nodes[1] << ' ' << Value(component, 1) * m << "\n";
        } else if (element == "IND") {
            m_text << "L" << name << ' ' << nodes[0] << ' ' << nodes[1] << ' ' << Value(component, 1) / m << "\n";
        } else if (element == "SRL" || element == "INDRK") {
            m_text << "R" << name << ' ' << nodes[0] << ' ' << name << "_m " << Value(component, 1) / m << "\n";
            m_text << "L" << name << ' ' << name << "_m " << nodes[1] << ' ' << Value(component, 2) / m << "\n";
            if (element == "INDRK") m_inductorOn[nodes[2]] = {"L" + name, Value(component, 2)};
        } else if (element == "SRC") {
            m_text << "R" << name << ' ' << nodes[0] << ' ' << name << "_m " << Value(component, 1) / m << "\n";
            m_text << "C" << name << ' ' << name << "_m " << nodes[1] << ' ' << Value(component, 2) * m << "\n";
        } else if (element == "K") {
            m_couplings.push_back({name, nodes[0], nodes[1], Value(component, 1), Value(component, 2),
                                   Value(component, 3)});
        } else if (element != "Orlek_TRQ9B") {
            ADD_FAILURE() << "no ngspice form for " << element;
        }
    }

    // The couplings, once every inductor is known; each K's inductances are
    // those of the INDRK on its two nodes.
    void AddCouplings() {
        for (const Coupling& k : m_couplings) {
            const Inductor& a = m_inductorOn.at(k.first);
            const Inductor& b = m_inductorOn.at(k.second);
            EXPECT_EQ(k.L1, a.L) << k.name;
            EXPECT_EQ(k.L2, b.L) << k.name;
            m_text << "K" << k.name << ' ' << a.name << ' ' << b.name << ' ' << k.k << "\n";
        }
    }

    NgspiceDeckBuilder() { m_text.precision(17); }

private:
    struct Inductor {
        std::string name;
        double L;
    };
    struct Coupling {
        std::string name, first, second;
        double k, L1, L2;
    };
    std::ostringstream m_text;
    int m_count = 0;
    std::map<std::string, Inductor> m_inductorOn;
    std::vector<Coupling> m_couplings;
};

TEST_F(OrlekTRQxxTest, DeviceMatchesNgspiceWithItsShellsOpen) {
    if (!zar::test::NgspiceAvailable()) GTEST_SKIP() << "ngspice is not installed";
    const std::vector<double> frequencies = {0.5e9, 1e9, 1.5e9, 2e9, 2.5e9, 3e9};
    PlacedInstance device = Place(kDevice, {}, frequencies);
    const auto points = zar::host::RunLinearAnalysis(device, 50.0, true);

    NgspiceDeckBuilder deck;
    for (IKModelComponent* component : Components(device.Model())) {
        std::vector<std::string> nodes;
        for (int n : NodesOf(component)) nodes.push_back(std::to_string(n));
        deck.Add(component, nodes, "x");
    }
    deck.AddCouplings();
    // Every port terminated in 50 ohm: ngspice's impedance is that of the
    // terminated network, Zt = (Y + I / 50)^-1, and S = 2 Zt / 50 - I.
    std::string elements = deck.Text();
    for (int t = 1; t <= 15; ++t) elements += "Rterm" + std::to_string(t) + " " + std::to_string(t) + " 0 50\n";
    const auto reference = zar::test::NgspiceImpedance(elements, 15, 0.5e9, 3e9, 6);
    ASSERT_EQ(points.size(), frequencies.size());
    for (std::size_t p = 0; p < points.size(); ++p) {
        SCOPED_TRACE(points[p].frequency);
        EXPECT_EQ(points[p].y.size(), 0);  // the joined terminals have no Y
        const zar::host::ComplexMatrix s =
            2.0 / 50.0 * reference.impedance[p] - zar::host::ComplexMatrix::Identity(15, 15);
        ASSERT_EQ(points[p].s.rows(), 15);
        EXPECT_LE((points[p].s - s).cwiseAbs().maxCoeff(), 1e-9) << "\n" << points[p].s << "\n\n" << s;
        // Terminal 1 reaches only its sensor: an open port.
        EXPECT_LE(std::abs(points[p].s(0, 0) - 1.0), 1e-15);
    }
}

// At a bias, with the cells open: one terminal of each joined pair driven,
// the other open (it follows through its sensor); every sensor reports its
// current under its instance name.
TEST_F(OrlekTRQxxTest, DeviceReportsItsSensorCurrentsAtABias) {
    const zar::test::ZarsimRun run = zar::test::RunZarsim(
        std::string("dc ") + kDevice +
            " --shells-open --bias 1=0.1,2=2.5,4=28,6=0.2,7=0.3,8=2.6,10=28.5,12=0.4,13=0,14=0.5,15=0.6"
            " --open 3,5,9,11",
        ZAR_BIN_DIR);
    ASSERT_EQ(run.status, 0) << run.errors;
    for (const char* sensor : {"13", "14", "8", "7", "15", "10", "3", "16", "17", "18", "19", "20", "21", "22", "23"}) {
        const std::string name = std::string("Short") + sensor + ".I";
        const auto at = run.output.find("  " + name + " ");
        ASSERT_NE(at, std::string::npos) << name << "\n" << run.output;
        std::istringstream line(run.output.substr(at, run.output.find('\n', at) - at));
        std::string word, equals, unit;
        double v = 1, i = 1;
        line >> word >> word >> equals >> v >> unit >> word >> equals >> i;
        EXPECT_EQ(v, 0.0) << name;
        EXPECT_LE(std::fabs(i), 1e-9) << name;  // nothing draws DC current with the cells open
    }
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
    EXPECT_NE(six.output.find("RES 5 4 R=2.24923781856876 M=6\n"), std::string::npos) << six.output;
    EXPECT_NE(six.output.find("SRL 4 3 R=9.66666666666667 L=1.71333333333333e-11 M=6\n"), std::string::npos)
        << six.output;
    const zar::test::ZarsimRun one = zar::test::RunZarsim("netlist LRes_Stat_C", ZAR_BIN_DIR);
    ASSERT_EQ(one.status, 0) << one.errors;
    EXPECT_NE(one.output.find("RES 5 4 R=2.24923781856876\n"), std::string::npos) << one.output;
    EXPECT_EQ(one.output.find(" M="), std::string::npos) << one.output;

    const zar::test::ZarsimRun aplac = zar::test::RunZarsim(std::string("netlist ") + kDevice + " --aplac", ZAR_BIN_DIR);
    std::istringstream lines(aplac.output);
    int shells = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("IGNOREBUILTINETPARAMS") == std::string::npos) continue;
        ++shells;
        EXPECT_EQ(line.find(" WVBARGATE="), std::string::npos) << line;
        EXPECT_EQ(line.find(" WVBARDRAIN="), std::string::npos) << line;
        EXPECT_NE(line.find(" WVBARGATER=1.5e-05 WVBARDRAINR=3e-05 "), std::string::npos) << line;
        EXPECT_NE(line.find(" RTH=6 "), std::string::npos) << line;
        EXPECT_EQ(line.find("e+308"), std::string::npos) << line;
    }
    EXPECT_EQ(shells, 2) << aplac.output << aplac.errors;
}

}  // namespace
