// The Orlek_TRQ4A_50 plug-in: its four records in registration order and
// their removal in reverse; the bond pad's values and admittance; the
// bond-wire block against the Touchstone block it wraps; what the die and
// the packaged device write at every sweep point, the die's components
// against its table; the packaged device at
// Ths = 25 with its shells open against ngspice on the subcircuits the
// stand-in data files were computed from; and the zarsim command lines.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <complex>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "DataFiles/DataFilePath.h"
#include "Orlek_TRQ4A_50/KBB1_DWuq_sym_lossy_RFLDMOS1_SDD.h"
#include "Orlek_TRQ4A_50/KOrlek_TRQ4A_50_V0p6_SDD.h"
#include "Orlek_TRQ4A_50/Kbondpad_tovrik4_SDD.h"
#include "ele_fact/ElementRegistry.h"
#include "platform/loader.h"
#include "platform/text.h"
#include "platform/com_ptr.h"
#include "sdk/IKEnumParamData.h"
#include "sdk/IKParameterData.h"
#include "simulator/AggregateWalk.h"
#include "simulator/HostElement.h"
#include "simulator/LinearAnalysis.h"
#include "simulator/PlacedInstance.h"
#include "simulator/PluginSet.h"
#include "simulator/RecordInfo.h"
#include "simulator/Sweep.h"
#include "support/ComponentReadBack.h"
#include "support/DeviceTables.h"
#include "support/FakeParameters.h"
#include "support/HostCapture.h"
#include "support/NgspiceAc.h"
#include "support/QuietElement.h"
#include "support/TempFolder.h"
#include "support/ZarsimRun.h"

namespace zar::host {
// A record as a failing comparison shows it.
void PrintTo(const RecordInfo& r, std::ostream* out) {
    *out << r.name << " path " << r.path << " symbol " << r.symbol << " description \"" << r.description
         << "\" vendor " << r.vendor << " code \"" << r.shortCode << "\" nodes " << r.numbNodes << " params "
         << r.numbParams << " model " << r.modelType << " record " << r.recordCode << " device " << r.deviceFlag
         << " flags " << r.flags << " branches";
    // Branch names are quoted one by one, so empty names, which the die's record has, still show
    // as "" in a failure message.
    for (const auto& b : r.branchNames) *out << " \"" << b << '"';
    *out << " operating points";
    // The flat list of operating points as the record reports it, each reference followed by the
    // names merged through it.
    for (const auto& o : r.opPoints) *out << ' ' << o;
    // Each own entry then follows on its own line with its reference flag and merged names, so a
    // failure message shows both the flat list and its grouping.
    for (const auto& o : r.ownOpPoints) {
        *out << "\n  own " << o.name << (o.reference ? " (reference):" : ":");
        for (const auto& m : o.merged) *out << ' ' << m;
    }
    // One line per parameter: name, type code, unit, flags, default text and description, the
    // fields RecordsAndParameterTables compares.
    for (const auto& p : r.params)
        *out << "\n  " << p.name << " type " << p.type << " unit " << p.unit << " flags " << p.flags << " \""
             << p.defaultText << "\" \"" << p.description << '"';
}
}  // namespace zar::host

namespace {

using zar::host::PlacedInstance;
using Complex = std::complex<double>;

// The plug-in folder's parent. The plug-ins and the data files the tests name are looked for here,
// and MissingDataFileTest copies from it.
const std::string kBin = std::string(ZAR_TEST_PLUGIN_DIR) + "/..";
const std::string kPlugin = kBin + "/Orlek_TRQ4A_50.so";

// The fixture for most tests: the capture set up by HostCaptureTest, plus both plug-ins loaded
// anew for each test.
class Orlek_TRQ4A_50Test : public zar::test::HostCaptureTest {
protected:
    void SetUp() override {
        HostCaptureTest::SetUp();
        // Orlek_Ampvault.so goes in before the plug-in under test, so what it registers is present
        // when this one loads. The die's Orlek_TRQ9A cards are looked up in the registry, and that
        // name is not among this plug-in's four records.
        plugins.Load(kBin + "/Orlek_Ampvault.so");
        plugins.Load(kPlugin);
    }
    void TearDown() override {
        // Unloading comes first so records are removed while the capture is still in place. The
        // resolver is then cleared so the interception installed by the removal test does not
        // reach later loads.
        plugins.UnloadAll();
        zar::platform::SetSymbolResolver({});
        HostCaptureTest::TearDown();
    }

    // Builds an instance from "name=value" settings over the given frequencies, with the quiet
    // element options used throughout.
    static PlacedInstance Place(const std::string& name, const std::vector<std::string>& settings,
                                std::vector<double> frequencies) {
        return PlacedInstance(name, PlacedInstance::ParseSettings(settings), std::move(frequencies),
                              zar::test::QuietElementOptions());
    }

    // Filled in every SetUp and emptied in TearDown.
    zar::host::PluginSet plugins;
};

// The names of the records removed from the simulator, in order.
std::vector<std::string> g_removed;
// Holds the plug-in's real removal function, taken when the resolver is asked for it at load;
// RecordingRemove forwards to it.
HRESULT (*g_remove)(IKElementRecord*) = nullptr;
// Stands in for ZAR_RemoveEleRecord. It notes the record's name, then hands the record on, so the
// test sees the order of removal while removal itself still happens.
HRESULT RecordingRemove(IKElementRecord* record) {
    // Only the name: the record has already freed what it built on request.
    const char16_t* name = nullptr;
    record->GetName(&name);
    g_removed.push_back(Utf16ToUtf8(name));
    return g_remove(record);
}

// Which of the plug-in's four names the registry holds now, in a fixed order; the list is empty
// once all four are removed.
std::vector<std::string> PluginRecordNames() {
    std::vector<std::string> names;
    for (const char16_t* name : {u"BB1_DWuq_sym_lossy_RFLDMOS1", u"bondpad_tovrik4", u"BW_Die2_Wuq_alu5_om2_WCDMA_data",
                                 u"Orlek_TRQ4A_50_V0p6"})
        if (zar::host::ElementRegistry::Instance().Find(name)) names.push_back(Utf16ToUtf8(name));
    return names;
}

TEST_F(Orlek_TRQ4A_50Test, RegistersFourElementsAndRemovesThemInReverseOrder) {
    // Unloads what SetUp loaded, so the next load goes through the intercepting resolver and
    // registers anew.
    plugins.UnloadAll();
    // Every other symbol resolves as usual. For the removal function the real address is kept in
    // g_remove and RecordingRemove is returned in its place.
    zar::platform::SetSymbolResolver([](void* handle, const char* name) -> void* {
        if (std::strcmp(name, "ZAR_RemoveEleRecord") != 0) return zar::platform::DefaultSymbolResolver(handle, name);
        g_remove = reinterpret_cast<HRESULT (*)(IKElementRecord*)>(zar::platform::DefaultSymbolResolver(handle, name));
        return reinterpret_cast<void*>(&RecordingRemove);
    });
    // g_removed is global and may hold names from an earlier run, so it is emptied before the
    // load.
    g_removed.clear();
    plugins.Load(kPlugin);
    std::vector<std::string> registered;
    // Walking the registry and keeping only the plug-in's names gives their order there and drops
    // any other records the registry holds.
    for (IKElementRecord* record : zar::host::ElementRegistry::Instance().Records()) {
        const std::string name = zar::host::DescribeRecord(record).name;
        const auto plugin = PluginRecordNames();
        if (std::find(plugin.begin(), plugin.end(), name) != plugin.end()) registered.push_back(name);
    }
    EXPECT_EQ(registered, (std::vector<std::string>{"BB1_DWuq_sym_lossy_RFLDMOS1", "bondpad_tovrik4",
                                                    "BW_Die2_Wuq_alu5_om2_WCDMA_data", "Orlek_TRQ4A_50_V0p6"}));
    // Unloading calls the intercepted removal once per record; the expected order is the reverse
    // of the order of registration above.
    plugins.UnloadAll();
    EXPECT_EQ(g_removed, (std::vector<std::string>{"Orlek_TRQ4A_50_V0p6", "BW_Die2_Wuq_alu5_om2_WCDMA_data",
                                                   "bondpad_tovrik4", "BB1_DWuq_sym_lossy_RFLDMOS1"}));
    // After removal none of the four names can be found.
    EXPECT_TRUE(PluginRecordNames().empty());
}

TEST_F(Orlek_TRQ4A_50Test, RecordsAndParameterTables) {
    using zar::host::ParamInfo;
    using zar::host::RecordInfo;
    // Every record begins with this ID parameter and ends with the simulation temperature; the
    // parameters in between are reals built by the lambda below.
    const ParamInfo id{"ID", 4, 16, 0, "X", "Element ID"};
    const ParamInfo temperature{"SIMULATION_TEMPERATURE", 0, 6, 1, "_TEMP", "Global Temperature"};
    // All record-specific parameters share type 0, flags 15, no unit and the description
    // "Description"; only name and default text differ.
    const auto real = [](const char* name, const char* defaultText) {
        return ParamInfo{name, 0, 15, 0, defaultText, "Description"};
    };
    // What every record of the plug-in shares, and what sets each apart.
    const auto record = [](const char* name, int nodes, int modelType, int deviceFlag, const char* description,
                           std::vector<std::string> branchNames, std::vector<zar::host::OpPointEntry> opPoints,
                           std::vector<ParamInfo> params) {
        RecordInfo r;
        r.name = name;
        // The path joins a fixed folder string with the record's name, e.g.
        // user\lumped\bondpad_tovrik4.
        r.path = std::string("user\\lumped\\") + name;
        r.symbol = "daru@vuvedoz.idu";
        r.description = description;
        r.vendor = "ZAR";
        r.numbNodes = nodes;
        // The count is taken from the list so it cannot drift from it: the die has ID, Ths,
        // Scale_factor, radius1 and the temperature, 5 in all.
        r.numbParams = static_cast<int>(params.size());
        r.modelType = modelType;
        r.recordCode = 1;
        r.deviceFlag = deviceFlag;
        r.flags = 0x804;
        r.branchNames = std::move(branchNames);
        r.params = std::move(params);
        // The flat list puts each reference before the names merged through it. For the packaged
        // device that gives BB1^BB1_DWuq_sym_lossy_RFLDMOS1 followed by its five BB1.-prefixed
        // names, six entries.
        for (const auto& entry : opPoints) {
            r.opPoints.push_back(entry.name);
            r.opPoints.insert(r.opPoints.end(), entry.merged.begin(), entry.merged.end());
        }
        r.ownOpPoints = std::move(opPoints);
        return r;
    };
    // Default texts are in the exponent form the records carry, e.g. "2.600000e+001" for a Ths
    // default of 26.
    const RecordInfo expected[] = {
        // The references with the names merged through them: the shell has
        // none of its own, the DC source its voltage and current.
        record("BB1_DWuq_sym_lossy_RFLDMOS1", 8, 6, 1, "ADS translation", {"", "", "_"},
               {{"A^VEZUVOR010", true, {}}, {"B^VEZUVOR010", true, {}}, {"DCVS", true, {"V", "I"}}},
               {id, real("Ths", "5.000000e+001"), real("Scale_factor", "4.000000e+000"),
                real("radius1", "3.200000e-005"), temperature}),
        record("bondpad_tovrik4", 2, 3, 0, "ADS_Translation", {}, {},
               {id, real("w", "1.720000e-004"), real("l", "1.720000e-004"), temperature}),
        record("BW_Die2_Wuq_alu5_om2_WCDMA_data", 18, 3, 0, "Verilog-A translation", {}, {}, {id, temperature}),
        record("Orlek_TRQ4A_50_V0p6", 7, 6, 1, "Verilog-A translation", {},
               {{"BB1^BB1_DWuq_sym_lossy_RFLDMOS1", true,
                 {"BB1.A^VEZUVOR010", "BB1.B^VEZUVOR010", "BB1.DCVS", "BB1.V", "BB1.I"}}},
               {id, real("Ths", "2.600000e+001"), temperature}),
    };
    // The whole record is compared at once; PrintTo above shows both sides on a failure.
    for (const RecordInfo& r : expected)
        EXPECT_EQ(zar::host::DescribeRecord(zar::host::ElementRegistry::Instance().Find(Utf8ToUtf16(r.name))), r);
}

// The values a component holds at a sweep point, parameters 1, 2, ...
std::vector<double> ValuesAt(KModelComponent& component, const KIndex& point) {
    std::vector<double> values;
    // Starting at 1 skips parameter 0, the ID in the records here; a component with one parameter
    // gives an empty list.
    for (int i = 1; i < component.GetNumbParams(); ++i) {
        KParameterData* p = component.GetParamData(i);
        int type = 0, integer = 0;
        double value = 0.0;
        // Integer-typed parameters are read as integers and widened, so a block's port count
        // compares as 3.0. If GetType fails, the value is read as a real.
        if (p->GetType(&type) == S_OK && type == IKParamDef::Integer) {
            p->GetInteger(&point, &integer);
            value = integer;
        } else {
            // A failed read leaves the value at 0.
            p->GetReal(&point, &value);
        }
        values.push_back(value);
    }
    return values;
}

std::string ElementOf(KModelComponent& component) {
    const char16_t* name = nullptr;
    component.GetElementName(&name);
    return Utf16ToUtf8(name);
}

// Returns an empty string both when the read fails and when it gives a null pointer.
std::string StringParam(KModelComponent& component, int index) {
    const char16_t* text = nullptr;
    if (component.GetParamData(index)->GetString(&text) != S_OK || !text) return {};
    return Utf16ToUtf8(text);
}

// The components of a linear aggregate, in order of construction.
std::vector<KModelComponent*> Components(KAgregateModel& model) {
    std::vector<KModelComponent*> components;
    IKModelComponent* c = nullptr;
    // GetNextComponent is called until it fails or hands back null. Inserting each component at
    // the front turns the enumeration order around into the order of construction.
    for (HRESULT hr = model.GetNextComponent(&c); hr == S_OK && c; hr = model.GetNextComponent(&c))
        components.insert(components.begin(), static_cast<KModelComponent*>(c));
    return components;
}

TEST_F(Orlek_TRQ4A_50Test, BondPadIsOneMilliohmInSeriesWithItsAreasCapacitance) {
    // Three sweep points: the default 172 µm square pad, a 177 µm square, and a 1 mm by 0.2 mm
    // rectangle.
    zar::test::FakeParameterList params;
    params.Add(u"ID", IKParamDef::ElementName, {0.0});
    params.Add(u"w", IKParamDef::Real, {1.72e-4, 0.000177, 1e-3});
    params.Add(u"l", IKParamDef::Real, {1.72e-4, 0.000177, 2e-4});
    params.Add(u"SIMULATION_TEMPERATURE", IKParamDef::Real, {300.15});
    zar::host::Sweep sweep({1e9, 2e9, 3e9});
    // The host element stands in for the element that Initialize reports to.
    zar::host::HostElement element("X1", zar::test::QuietElementOptions());
    Kbondpad_tovrik4_SDD pad;
    ASSERT_EQ(pad.Initialize(&sweep, &params, &element), S_OK);
    const auto components = Components(pad);
    ASSERT_EQ(components.size(), 2u);
    EXPECT_EQ(ElementOf(*components[0]), "RES");
    // The resistor joins nodes 1 and 3, and the capacitor nodes 2 and 1, so the two share node 1.
    EXPECT_EQ(components[0]->Nodes(), (std::vector<int>{1, 3}));
    EXPECT_EQ(ElementOf(*components[1]), "CAP");
    EXPECT_EQ(components[1]->Nodes(), (std::vector<int>{2, 1}));
    // Capacitance is w times l times 6.383861597880559e-6 per square metre. For example, 1.72e-4
    // squared is 2.9584e-8, giving 1.8886e-13 F, and 1.77e-4 squared is 3.1329e-8, giving 2e-13 F.
    const double capacitance[] = {1.8886016151169846e-13, 2e-13, 2e-4 * 1e-3 * 6.383861597880559e-6};
    for (int row = 0; row < 3; ++row) {
        // The resistor keeps 0.001 ohm at every point; only the capacitor follows w and l.
        EXPECT_EQ(ValuesAt(*components[0], {row, 0}), std::vector<double>{0.001}) << row;
        EXPECT_EQ(ValuesAt(*components[1], {row, 0}), std::vector<double>{capacitance[row]}) << row;
    }

    // Terminal 1 on the capacitor, terminal 2 on the resistor: a series R-C.
    // Its 1 milliohm is what remains of the inner node's 1000 S once that is
    // reduced away, so the resistance holds five digits, the reactance all.
    PlacedInstance placed = Place("bondpad_tovrik4", {}, {1e9, 2e9});
    // No settings, so the default w and l apply and the capacitor is the first sweep point's
    // 1.8886e-13 F.
    for (const auto& p : zar::host::RunLinearAnalysis(placed, 50.0)) {
        SCOPED_TRACE(p.frequency);
        // A capacitor's reactance is -1/(2πfC): at 1 GHz, 2π·1e9·1.8886e-13 = 1.18665e-3, giving
        // about -842.7 ohm.
        const double reactance = -1.0 / (2 * std::numbers::pi * p.frequency * 1.8886016151169846e-13);
        // For a series two-terminal element Y is [[y, -y], [-y, y]], so -1/Y12 recovers its
        // impedance.
        const Complex z = -1.0 / p.y(0, 1);
        EXPECT_NEAR(z.real(), 0.001, 1e-8);
        EXPECT_NEAR(z.imag(), reactance, 1e-12 * std::abs(reactance));
        // Y11 must be -Y12 and Y22 must equal Y11, both within a billionth of |Y12|, so the pad
        // adds no path from either terminal to ground.
        EXPECT_NEAR(std::abs(p.y(0, 0) + p.y(0, 1)), 0.0, 1e-9 * std::abs(p.y(0, 1)));
        EXPECT_NEAR(std::abs(p.y(1, 1) - p.y(0, 0)), 0.0, 1e-9 * std::abs(p.y(0, 1)));
    }
}

TEST_F(Orlek_TRQ4A_50Test, BondWiresAreTheTouchstoneBlockOfTheirFile) {
    // DC and four positive frequencies; the wrapper must match the plain block at each one.
    const std::vector<double> frequencies = {0.0, 0.3e9, 1e9, 5.9e9, 12e9};
    PlacedInstance wires = Place("BW_Die2_Wuq_alu5_om2_WCDMA_data", {}, frequencies);
    // The module name given ends in .dll, yet the path must come out beside the .so that was
    // loaded.
    const std::string file = Utf16ToUtf8(DataFilePath("Orlek_TRQ4A_50.dll", u"BW_Die2_Wuq_alu5_om2_WCDMA.s18p"));
    EXPECT_EQ(file, kBin + "/BW_Die2_Wuq_alu5_om2_WCDMA.s18p");  // beside the plug-in as it was loaded
    // The same file placed directly as an 18-port NPORT_F, the reference for the comparison.
    PlacedInstance block = Place("NPORT_F", {"N=18", "FILE=" + file}, frequencies);
    const auto got = zar::host::RunLinearAnalysis(wires, 50.0);
    const auto expected = zar::host::RunLinearAnalysis(block, 50.0);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
        ASSERT_EQ(got[k].y.rows(), 18);
        // The block at top level shows its reference node as a 19th port.
        EXPECT_EQ(got[k].y, expected[k].y.topLeftCorner(18, 18)) << frequencies[k];
    }
}

// The die and the device as models of their own, over a sweep whose points
// carry different parameter values.
class DeviceValuesTest : public Orlek_TRQ4A_50Test {
protected:
    template <class Model>
    void Initialize(Model& model, const std::vector<std::pair<std::u16string, std::vector<double>>>& values) {
        // Parameter 0 is the ID, as in the records; each named parameter then gets one value per
        // sweep point.
        params.Add(u"ID", IKParamDef::ElementName, {0.0});
        for (const auto& [name, v] : values) params.Add(name, IKParamDef::Real, v);
        // On failure the message shows how many messages the element received.
        ASSERT_EQ(model.Initialize(&sweep, &params, &element), S_OK) << zar::test::MessageTexts(element).size();
    }
    // The die with Ths, Scale_factor, radius1 and the temperature changing
    // from the first point to the second.
    void InitializeDie(KBB1_DWuq_sym_lossy_RFLDMOS1_SDD& die) {
        // Every value changes between the two points, so a value read at the wrong point shows up:
        // Ths goes from 50 to -7.5, Scale_factor from 4 to 1, radius1 from 3.2e-5 to 1, and the
        // temperature from 300.15 to 350.
        Initialize(die, {{u"Ths", {50, -7.5}},
                         {u"Scale_factor", {4, 1}},
                         {u"radius1", {3.2e-5, 1.0}},
                         {u"SIMULATION_TEMPERATURE", {300.15, 350}}});
    }
    zar::test::FakeParameterList params;
    // Two frequencies, so points {0,0} and {1,0} carry the first and second value of each
    // parameter.
    zar::host::Sweep sweep{{1e9, 2e9}};
    zar::host::HostElement element{"X1", zar::test::QuietElementOptions()};
};

TEST_F(DeviceValuesTest, DieFollowsThsAndScaleFactorAtEveryPoint) {
    KBB1_DWuq_sym_lossy_RFLDMOS1_SDD die;
    InitializeDie(die);
    ASSERT_EQ(die.NumbComponents(), 49u);
    // The expected gain is Scale_factor less one: 4 - 1 = 3 at the first point and 1 - 1 = 0 at
    // the second.
    const double ths[] = {50, -7.5}, gain[] = {3, 0}, kelvin[] = {300.15, 350};
    int cccs = 0, pads = 0, cards = 0;
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        const KIndex point{row, 0};
        for (std::size_t k = 0; k < die.NumbComponents(); ++k) {
            KModelComponent& c = die.Component(k);
            const std::string element = ElementOf(c);
            const std::vector<double> values = ValuesAt(c, point);
            if (element == "DCVS") {
                EXPECT_EQ(values, std::vector<double>{ths[row]});
                // The DC source sits between die node 34 and ground and carries Ths itself.
                EXPECT_EQ(c.Nodes(), (std::vector<int>{34, 0}));
            } else if (element == "CCCS") {
                // Only the first of a CCCS's six values follows Scale_factor; the other five stay
                // 0.
                EXPECT_EQ(values, (std::vector<double>{gain[row], 0, 0, 0, 0, 0}));
                // Counting only on the first row counts each component once, although the loop
                // visits both points.
                cccs += row == 0;
            } else if (element == "bondpad_tovrik4") {
                // The die's pads use a fixed 177 µm square and take the block's temperature at
                // each point.
                EXPECT_EQ(values, (std::vector<double>{0.000177, 0.000177, kelvin[row]}));
                pads += row == 0;
            } else if (element == "Orlek_TRQ9A") {
                cards += row == 0;
            }
        }
    }
    EXPECT_EQ(cccs, 8);
    EXPECT_EQ(pads, 7);
    EXPECT_EQ(cards, 2);
    // Sections 15 and 17 read the same file through the same path.
    KModelComponent& section15 = die.Component(14);
    KModelComponent& section17 = die.Component(16);
    EXPECT_EQ(section15.Nodes(), (std::vector<int>{20, 19, 41, 0}));
    EXPECT_EQ(section17.Nodes(), (std::vector<int>{18, 20, 41, 0}));
    EXPECT_EQ(StringParam(section15, 2), StringParam(section17, 2));
    EXPECT_EQ(StringParam(section15, 2),
              Utf16ToUtf8(DataFilePath("Orlek_TRQ4A_50.dll", u"M4line_W50L80.s3p")));
    // Every Touchstone block: 3 ports, its own file, the fixed settings.
    int blocks = 0;
    for (std::size_t k = 0; k < die.NumbComponents(); ++k) {
        KModelComponent& c = die.Component(k);
        if (ElementOf(c) != "NPORT_F") continue;
        ++blocks;
        // At the second point the blocks' temperature value is still 300.15 while the die's own
        // temperature is 350, so the blocks do not follow SIMULATION_TEMPERATURE.
        EXPECT_EQ(ValuesAt(c, {1, 0}), (std::vector<double>{3, 0, 0, 1, 1, 0, 1, 300.15, 2})) << k;
        // Three ports plus the reference node.
        EXPECT_EQ(c.NumbNodes(), 4) << k;
    }
    // Rows 5 to 10, 12 to 15 and 17 of the die's table: 11 blocks.
    EXPECT_EQ(blocks, 11);
}

// The die's two card rows of its component table and the card values both
// take, copied as they stand.
struct DieCardRow {
    // The row's 1-based number in the die's table.
    std::size_t number;
    const char* reference;
    std::vector<int> nodes;
};
const DieCardRow kDieCardRows[] = {{3, "A^Orlek_TRQ9A", {43, 42, 41, 40, 39}},
                                   {4, "B^Orlek_TRQ9A", {38, 37, 41, 36, 35}}};
// Entries read "index `name` = value". The last one names the die's own temperature, which the
// test substitutes at each point.
const char* const kDieCardValues =
    "1 `NCELL` = 10, 2 `LGF` = 0.00039, 3 `PCELL` = 4e-05, 4 `DTA` = 0, 5 `RTHSW` = 1, 6 `INCGATEBARCAP` = 1, "
    "7 `INCGATEBARIND` = 1, 8 `INCDRAINBARCAP` = 1, 9 `INCDRAINBARIND` = 1, "
    "10 `SIMULATION_TEMP` = the block's `SIMULATION_TEMPERATURE`";

// Each card whole at both points: its reference, nodes and every value, by
// the card's own parameter names.
TEST_F(DeviceValuesTest, DieCardsTakeTheirRowsWhole) {
    KBB1_DWuq_sym_lossy_RFLDMOS1_SDD die;
    InitializeDie(die);
    // Parsed into index, name and a value function of named symbols.
    const auto writes = zar::test::ReadNamedWrites(kDieCardValues);
    const zar::host::RecordInfo card =
        zar::host::DescribeRecord(zar::host::ElementRegistry::Instance().Find(u"Orlek_TRQ9A"));
    // The card's record has one parameter more than the writes, its ID at index 0. Index k of the
    // record must carry the name written for k.
    ASSERT_EQ(card.params.size(), writes.size() + 1);
    for (const auto& [index, w] : writes) EXPECT_EQ(card.params.at(std::size_t(index)).name, w.name) << index;
    const double kelvin[] = {300.15, 350};
    for (const DieCardRow& row : kDieCardRows) {
        SCOPED_TRACE(row.reference);
        // Row numbers are 1-based; component and description indices are 0-based.
        const std::size_t k = row.number - 1;
        // The die's static description table must hold the same reference string as the row.
        EXPECT_EQ(Utf16ToUtf8(WideView(KBB1_DWuq_sym_lossy_RFLDMOS1_SDD::s_Description.rows[k].reference)),
                  row.reference);
        KModelComponent& c = die.Component(k);
        EXPECT_EQ(ElementOf(c), "Orlek_TRQ9A");
        EXPECT_EQ(c.Nodes(), row.nodes);
        for (int point = 0; point < 2; ++point) {
            std::vector<double> expected;
            for (const auto& [index, w] : writes)
                expected.push_back(w.At({{"the block's SIMULATION_TEMPERATURE", kelvin[point]}}));
            EXPECT_EQ(ValuesAt(c, {point, 0}), expected) << "point " << point;
        }
    }
}

TEST_F(DeviceValuesTest, DieIgnoresRadius1) {
    // Builds a die with one value per parameter and reads every component's values at the first
    // point; only radius1 differs between the two calls.
    const auto allValues = [&](double radius1) {
        KBB1_DWuq_sym_lossy_RFLDMOS1_SDD die;
        zar::test::FakeParameterList list;
        list.Add(u"ID", IKParamDef::ElementName, {0.0});
        list.Add(u"Ths", IKParamDef::Real, {50});
        list.Add(u"Scale_factor", IKParamDef::Real, {4});
        list.Add(u"radius1", IKParamDef::Real, {radius1});
        list.Add(u"SIMULATION_TEMPERATURE", IKParamDef::Real, {300.15});
        EXPECT_EQ(die.Initialize(&sweep, &list, &element), S_OK);
        std::vector<std::vector<double>> values;
        for (std::size_t k = 0; k < die.NumbComponents(); ++k) values.push_back(ValuesAt(die.Component(k), {0, 0}));
        return values;
    };
    // 3.2e-5 and 1.0 give identical values for every component, so radius1 reaches none of them.
    EXPECT_EQ(allValues(3.2e-5), allValues(1.0));
}

// The die's component table and the values its shared kinds of component
// take, copied as they stand.
const char* const kDieTable = R"(
| 1 | "RES" | 33, 32 | 1 = 2.911 |
| 2 | "RES" | 31, 30 | 1 = 0.01 |
| 3 | "A^Orlek_TRQ9A" | 43, 42, 41, 40, 39 | card values (below) |
| 4 | "B^Orlek_TRQ9A" | 38, 37, 41, 36, 35 | card values (below) |
| 5 | "NPORT_F" | 29, 28, 41, 0 | 3 ports, "L3Sect_C_T2p5.s3p" |
| 6 | "NPORT_F" | 27, 26, 41, 0 | 3 ports, "CapS_W390L200.s3p" |
| 7 | "NPORT_F" | 25, 24, 41, 0 | 3 ports, "CapG_W350L220.s3p" |
| 8 | "NPORT_F" | 28, 24, 41, 0 | 3 ports, "M4line_W30L15.s3p" |
| 9 | "NPORT_F" | 23, 29, 41, 0 | 3 ports, "M4line_W30L300.s3p" |
| 10 | "NPORT_F" | 23, 31, 41, 0 | 3 ports, "M4line_W30L60.s3p" |
| 11 | "bondpad_tovrik4" | 22, 41 | pad values (below) |
| 12 | "NPORT_F" | 26, 23, 41, 0 | 3 ports, "M4line_W30L30.s3p" |
| 13 | "NPORT_F" | 21, 27, 41, 0 | 3 ports, "M4line_W60L40.s3p" |
| 14 | "NPORT_F" | 20, 33, 41, 0 | 3 ports, "M4line_W10L140.s3p" |
| 15 | "NPORT_F" | 20, 19, 41, 0 | 3 ports, "M4line_W50L80.s3p" |
| 16 | "bondpad_tovrik4" | 18, 41 | pad values |
| 17 | "NPORT_F" | 18, 20, 41, 0 | 3 ports, "M4line_W50L80.s3p" |
| 18 | "^DCVS" | 34, 0 | 1 = `Ths` |
| 19 | "RES" | 43, 17 | 1 = 0.9 |
| 20 | "RES" | 38, 16 | 1 = 0.9 |
| 21 | "CAP" | 16, 15 | 1 = 2.4e-12 |
| 22 | "CAP" | 16, 15 | 1 = -2.4e-12 |
| 23 | "RES" | 22, 21 | 1 = 1.8159999999999998 |
| 24 | "SRL" | 30, 37 | 1 = 0, 2 = 0 |
| 25 | "SRL" | 32, 42 | 1 = 0, 2 = 0 |
| 26 | "SRL" | 41, 14 | 1 = 0.001, 2 = 1e-13 |
| 27 | "RES" | 39, 34 | 1 = 0.001 |
| 28 | "CAP" | 16, 15 | 1 = 2.4e-12 |
| 29 | "CAP" | 16, 15 | 1 = -2.4e-12 |
| 30 | "CAP" | 17, 13 | 1 = 2.4e-12 |
| 31 | "CAP" | 17, 13 | 1 = -2.4e-12 |
| 32 | "RES" | 35, 34 | 1 = 0.001 |
| 33 | "IND" | 6, 12 | 1 = 0 |
| 34 | "IND" | 5, 11 | 1 = 0 |
| 35 | "IND" | 10, 2 | 1 = 0 |
| 36 | "IND" | 9, 3 | 1 = 0 |
| 37 | "CCCS" | 18, 11, 0, 11 | gain (below) |
| 38 | "CCCS" | 19, 4, 0, 4 | gain |
| 39 | "CCCS" | 22, 12, 0, 12 | gain |
| 40 | "bondpad_tovrik4" | 19, 41 | pad values |
| 41 | "CCCS" | 25, 7, 0, 7 | gain |
| 42 | "bondpad_tovrik4" | 17, 41 | pad values |
| 43 | "bondpad_tovrik4" | 16, 41 | pad values |
| 44 | "bondpad_tovrik4" | 16, 41 | pad values |
| 45 | "bondpad_tovrik4" | 16, 41 | pad values |
| 46 | "CCCS" | 14, 8, 0, 8 | gain |
| 47 | "CCCS" | 17, 9, 0, 9 | gain |
| 48 | "CCCS" | 16, 1, 0, 1 | gain |
| 49 | "CCCS" | 16, 10, 0, 10 | gain |
)";
// The pads' list: w and l fixed at 177 µm and the temperature taken from the block. Rows of the
// table marked "pad values" use it.
const char* const kDiePadValues =
    "1 `w` = 0.000177, 2 `l` = 0.000177, 3 `SIMULATION_TEMPERATURE` = the block's `SIMULATION_TEMPERATURE`";
// Its first backtick comes after its first " = ", so ReadDieWrites reads it with the plain parser
// rather than the named one.
const char* const kDieGain = "1 = `Scale_factor` - 1, 2 to 6 = 0";

using DieSymbols = std::map<std::string, double>;
using DieWrites = std::map<int, std::function<double(const DieSymbols&)>>;

// A written value of the die's table: a number, a name, or a name less a number.
double DieValue(std::string text, const DieSymbols& symbols) {
    // Backticks only mark names; stripping them turns "`Scale_factor` - 1" into "Scale_factor -
    // 1".
    std::erase(text, '`');
    // A " - " splits the text. The left part is evaluated again and the number on the right
    // subtracted, so with Scale_factor 4 the text gives 3.
    if (const auto minus = text.find(" - "); minus != std::string::npos)
        return DieValue(text.substr(0, minus), symbols) - std::stod(text.substr(minus + 3));
    const auto symbol = symbols.find(text);
    // A known symbol wins. Anything else must parse as a number, or std::stod throws and the test
    // fails.
    return symbol != symbols.end() ? symbols.at(text) : std::stod(text);
}

// "1 = 0.001, 2 = 1e-13", "1 = `Ths`", "2 to 6 = 0"; the lists of named
// values as the device tables' reader reads them.
DieWrites ReadDieWrites(const std::string& text) {
    DieWrites writes;
    // A list whose first backtick comes before its first " = " names its entries ("1 `w` = ...")
    // and goes to the shared reader. A list with no backtick gives npos, which is never less, and
    // is read below.
    if (text.find('`') < text.find(" = ")) {
        for (const auto& [index, w] : zar::test::ReadNamedWrites(text))
            writes[index] = [w](const DieSymbols& symbols) { return w.At(symbols); };
        return writes;
    }
    std::istringstream entries(text);
    // Entries are split at commas; std::stoi skips the space left at the start of each later
    // entry.
    for (std::string entry; std::getline(entries, entry, ',');) {
        const auto equals = entry.find(" = ");
        const auto to = entry.find(" to ");
        // The index ends at whichever of " = " and " to " comes first. With no " to ", find gives
        // npos and the minimum is the " = " position.
        const int first = std::stoi(entry.substr(0, std::min(equals, to)));
        // For "2 to 6 = 0", first is 2, the text between " to " and " = " gives last = 6, and all
        // five indices get the same value.
        const int last = to < equals ? std::stoi(entry.substr(to + 4, equals - to - 4)) : first;
        const std::string value = entry.substr(equals + 3);
        for (int i = first; i <= last; ++i)
            writes[i] = [value](const DieSymbols& symbols) { return DieValue(value, symbols); };
    }
    return writes;
}

// One parsed row: the reference with its quotes removed, the node list, and the values cell as
// written.
struct DieRow {
    std::string reference;
    std::vector<int> nodes;
    std::string values;
};

std::vector<DieRow> ReadDieTable() {
    // Strips spaces and double quotes from both ends only; an inner quote stays, and the
    // Touchstone branch removes it itself.
    const auto trim = [](const std::string& text) {
        const auto first = text.find_first_not_of(" \"");
        const auto last = text.find_last_not_of(" \"");
        return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    };
    std::vector<DieRow> rows;
    // The raw string starts with a line break, so its first line is empty and skipped.
    std::istringstream lines(kDieTable);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        std::vector<std::string> cells;
        // Dropping the leading '|' and splitting at '|' gives four cells. The trailing '|' adds
        // none, since getline yields no empty piece after the final delimiter.
        std::istringstream in(line.substr(1));
        for (std::string cell; std::getline(in, cell, '|');) cells.push_back(cell);
        EXPECT_EQ(cells.size(), 4u) << line;
        if (cells.size() != 4) continue;
        DieRow row{trim(cells[1]), {}, trim(cells[3])};
        std::istringstream nodes(cells[2]);
        for (std::string node; std::getline(nodes, node, ',');) row.nodes.push_back(std::stoi(node));
        // Row numbers must run 1, 2, 3 and so on, so a dropped or doubled row fails here.
        EXPECT_EQ(std::stoi(cells[0]), static_cast<int>(rows.size()) + 1) << line;
        rows.push_back(std::move(row));
    }
    return rows;
}

// The die placed through the plug-in, as the simulator places it, over two
// points with different parameter values: every component's reference,
// element, nodes and, at both points, every value of its element (unset
// where its row writes none; of a Touchstone block its port count and the
// path of its own file).
TEST_F(Orlek_TRQ4A_50Test, DieComponentsFollowItsTable) {
    const std::vector<DieRow> rows = ReadDieTable();
    ASSERT_EQ(rows.size(), 49u);
    // Each setting holds one value per point, separated by ';'.
    PlacedInstance die("BB1_DWuq_sym_lossy_RFLDMOS1",
                       {{"Ths", "50;-7.5"}, {"Scale_factor", "4;1"}, {"radius1", "3.2e-5;1"},
                        {"SIMULATION_TEMPERATURE", "300.15;350"}},
                       {1e9, 2e9}, zar::test::QuietElementOptions());
    // One symbol table per point for the table's value texts. The temperature key matches the
    // named lists' wording once backticks are removed.
    const std::vector<DieSymbols> symbols = {
        {{"Ths", 50}, {"Scale_factor", 4}, {"the block's SIMULATION_TEMPERATURE", 300.15}},
        {{"Ths", -7.5}, {"Scale_factor", 1}, {"the block's SIMULATION_TEMPERATURE", 350}}};
    const std::vector<IKModelComponent*> components = zar::test::Components(die.Model());
    ASSERT_EQ(components.size(), rows.size());
    // Rows and components are matched by position.
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const DieRow& row = rows[k];
        SCOPED_TRACE("row " + std::to_string(k + 1) + " " + row.reference);
        IKModelComponent* c = components[k];
        EXPECT_EQ(Utf16ToUtf8(WideView(KBB1_DWuq_sym_lossy_RFLDMOS1_SDD::s_Description.rows[k].reference)),
                  row.reference);
        // The element is the part of the reference after '^'. For "RES", find gives npos and npos
        // + 1 wraps to 0, keeping the whole string; "^DCVS" gives "DCVS".
        EXPECT_EQ(zar::test::ElementOf(c), row.reference.substr(row.reference.find('^') + 1));
        EXPECT_EQ(zar::test::NodesOf(c), row.nodes);
        // Touchstone rows read `3 ports, "file.s3p"`: the number before the marker is the port
        // count, written at index 1.
        const std::size_t ports = row.values.find(" ports, ");
        if (ports != std::string::npos) {
            EXPECT_EQ(zar::test::ElementOf(c), "NPORT_F");
            // The trimmed cell still holds the quote before the file name, which is erased here.
            std::string file = row.values.substr(ports + 8);
            std::erase(file, '"');
            for (int point = 0; point < 2; ++point)
                EXPECT_EQ(zar::test::ValueOf(c, 1, point), std::stod(row.values.substr(0, ports)));
            ComPtr<IKEnumParamData> list;
            IKParameterData* path = nullptr;
            const char16_t* text = nullptr;
            // The file path is parameter 2, read as a string through the component's parameter
            // enumeration.
            ASSERT_EQ(c->QueryInterface(IID_IKEnumParamData, reinterpret_cast<void**>(list.Put())), S_OK);
            ASSERT_EQ(list->GetParameter(2, &path), S_OK);
            ASSERT_EQ(path->GetString(&text), S_OK);
            EXPECT_EQ(Utf16ToUtf8(WideView(text)),
                      Utf16ToUtf8(DataFilePath("Orlek_TRQ4A_50.dll", Utf8ToUtf16(file))));
            continue;
        }
        // The placeholders are matched by prefix, so a trailing "(below)" does not matter; other
        // rows carry their values inline.
        const std::string text = row.values.rfind("card values", 0) == 0  ? kDieCardValues
                                 : row.values.rfind("pad values", 0) == 0 ? kDiePadValues
                                 : row.values.rfind("gain", 0) == 0       ? kDieGain
                                                                          : row.values;
        const DieWrites writes = ReadDieWrites(text);
        const int count = zar::test::ParamCount(c);
        // The component must have more parameters than the highest written index, or a written
        // value would have nowhere to go.
        ASSERT_GT(count, writes.rbegin()->first);
        for (int point = 0; point < 2; ++point)
            for (int i = 1; i < count; ++i) {
                const auto w = writes.find(i);
                // Indices a row does not write must read back DBL_MAX, the value of an unset entry
                // here.
                const double expected = w == writes.end() ? DBL_MAX : w->second(symbols[std::size_t(point)]);
                EXPECT_EQ(zar::test::ValueOf(c, i, point), expected) << "index " << i << " point " << point;
            }
    }
}

// The value of the DC source among the leaves of a placed nonlinear aggregate.
std::vector<double> DcSourceValues(PlacedInstance& instance) {
    std::vector<double> values;
    // The device's nested components are flattened to leaves; a failed flattening gives an empty
    // list.
    const auto flat = zar::host::FlattenAggregate(instance.Model(), instance.NodeCount());
    if (!flat) return values;
    for (const auto& leaf : flat->leaves) {
        ComPtr<IKEnumParamData> list;
        IKParameterData* voltage = nullptr;
        // Only DCVS leaves whose enumeration yields parameter 1 are read; the others are skipped.
        if (leaf.element != "DCVS" ||
            leaf.component->QueryInterface(IID_IKEnumParamData, reinterpret_cast<void**>(list.Put())) != S_OK ||
            list->GetParameter(1, &voltage) != S_OK)
            continue;
        const KIndex point{0, 0};
        double v = 0.0;
        // Read at the first sweep point only.
        voltage->GetReal(&point, &v);
        values.push_back(v);
    }
    return values;
}

TEST_F(DeviceValuesTest, DeviceWritesThsLessTwentyFiveAndFixedValuesIntoTheDie) {
    KOrlek_TRQ4A_50_V0p6_SDD device;
    // Ths of 26 and 25 should give the die 1 and 0; the temperature goes from 300.15 to 310.
    Initialize(device, {{u"Ths", {26, 25}}, {u"SIMULATION_TEMPERATURE", {300.15, 310}}});
    ASSERT_EQ(device.NumbComponents(), 29u);
    KModelComponent& die = device.Component(0);
    // The die's four values are Ths less 25, a fixed Scale_factor of 4, a fixed radius1 of 6e-05
    // and the device's temperature: 26 - 25 = 1 here.
    EXPECT_EQ(ValuesAt(die, {0, 0}), (std::vector<double>{1, 4, 6e-05, 300.15}));
    EXPECT_EQ(ValuesAt(die, {1, 0}), (std::vector<double>{0, 4, 6e-05, 310}));
    // Component 5, the 18-node bond-wire block, takes only the temperature, 310 at the second
    // point.
    EXPECT_EQ(ValuesAt(device.Component(5), {1, 0}), std::vector<double>{310});  // the bond wires
    EXPECT_EQ(device.Component(5).NumbNodes(), 18);
    int cccs = 0;
    for (std::size_t k = 0; k < device.NumbComponents(); ++k)
        if (ElementOf(device.Component(k)) == "CCCS") {
            ++cccs;
            for (int row = 0; row < 2; ++row)
                EXPECT_EQ(ValuesAt(device.Component(k), {row, 0}), std::vector<double>(6, 0.0)) << k;
        }
    EXPECT_EQ(cccs, 7);
}

TEST_F(Orlek_TRQ4A_50Test, DiesDcSourceIsTheDevicesThsLessTwentyFive) {
    // No Ths is given, so the record's default of 26 applies: 26 - 25 = 1.
    PlacedInstance byDefault = Place("Orlek_TRQ4A_50_V0p6", {}, {1e9});
    EXPECT_EQ(DcSourceValues(byDefault), std::vector<double>{1});
    PlacedInstance at25 = Place("Orlek_TRQ4A_50_V0p6", {"Ths=25"}, {1e9});
    EXPECT_EQ(DcSourceValues(at25), std::vector<double>{0});
}

// The ngspice deck of the packaged device (tests/fixtures), with the
// subcircuits of its thirteen data files and the tie resistance rtie.
std::string DeviceDeck(double rtie) {
    const auto read = [](const std::string& path) {
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    std::ostringstream deck;
    // Seventeen significant digits write rtie exactly as given.
    deck.precision(17);
    // rtie leads the deck as a parameter for the subcircuits that follow.
    deck << ".param rtie=" << rtie << "\n";
    for (const char* file : {"L3Sect_C_T2p5", "CapS_W390L200", "CapG_W350L220", "M4line_W30L15", "M4line_W30L300",
                             "M4line_W30L60", "M4line_W30L30", "M4line_W60L40", "M4line_W10L140", "M4line_W50L80",
                             "Orlek_TRQ4A_50_Data1", "Orlek_TRQ4A_50_Data2", "BW_Die2_Wuq_alu5_om2_WCDMA"})
        deck << read(std::string(ZAR_TEST_FIXTURE_DIR) + "/stand_in/" + file + ".cir");
    // The top-level deck comes last, after every subcircuit file.
    deck << read(std::string(ZAR_TEST_FIXTURE_DIR) + "/Orlek_TRQ4A_50_V0p6.cir");
    return deck.str();
}

// The device at Ths = 25 with its shells open: at the data files' own
// frequencies, 0.25 to 6 GHz, its 7-port admittance is that of the
// subcircuits the files were computed from, whatever gmin ties its floating
// nodes (and whatever resistance ties them in ngspice).
TEST_F(Orlek_TRQ4A_50Test, DeviceAtThs25MatchesNgspice) {
    if (!zar::test::NgspiceAvailable()) GTEST_SKIP() << "ngspice is not installed";
    std::vector<double> frequencies;
    // k = 1 to 24 gives 0.25, 0.5, and so on up to 6 GHz, the same points ngspice sweeps below.
    for (int k = 1; k <= 24; ++k) frequencies.push_back(0.25e9 * k);
    // Places the device at Ths = 25, ties each floating node to ground with the given gmin,
    // returns the admittance at each frequency, and checks how many nodes were tied.
    const auto zarsim = [&](double gmin) {
        PlacedInstance device = Place("Orlek_TRQ4A_50_V0p6", {"Ths=25"}, frequencies);
        zar::host::GminTies ties;
        ties.gmin = gmin;
        auto points = zar::host::RunLinearAnalysis(device, 50.0, true, &ties);
        // The die's nodes 13 and 15 (only cancelling capacitor pairs) and 36
        // and 40 (only the open cells), in the device's numbering.
        EXPECT_EQ(ties.nodes.size(), 4u);
        return points;
    };
    const auto reference = [&](double rtie) {
        // ngspice gives a 7-port impedance per point; it is inverted so admittances are compared.
        const zar::test::NgspiceSweep sweep = zar::test::NgspiceImpedance(DeviceDeck(rtie), 7, 0.25e9, 6e9, 24);
        std::vector<zar::test::ComplexMatrix> y;
        for (const auto& z : sweep.impedance) y.push_back(z.inverse());
        return y;
    };
    // gmin of 1e-12 S and 1e-9 S on this side; rtie of 1e12 and 1e9 ohm, the same conductances, on
    // the ngspice side.
    const auto ours = zarsim(1e-12), oursTied1000 = zarsim(1e-9);
    const auto theirs = reference(1e12), theirsTied1000 = reference(1e9);
    ASSERT_EQ(ours.size(), 24u);
    ASSERT_EQ(theirs.size(), 24u);
    for (std::size_t k = 0; k < ours.size(); ++k) {
        SCOPED_TRACE(frequencies[k]);
        // The tolerance is a billionth of the largest admittance entry at each frequency.
        const double scale = ours[k].y.cwiseAbs().maxCoeff();
        // Three checks: against ngspice at the lighter tie, against ngspice at the heavier tie,
        // and between zarsim's own two ties, so the result must not depend on either tie.
        EXPECT_LT((ours[k].y - theirs[k]).cwiseAbs().maxCoeff(), 1e-9 * scale);
        EXPECT_LT((ours[k].y - theirsTied1000[k]).cwiseAbs().maxCoeff(), 1e-9 * scale);
        EXPECT_LT((ours[k].y - oursTied1000[k].y).cwiseAbs().maxCoeff(), 1e-9 * scale);
    }
}

// The rows of a CSV file that zarsim ac wrote, after its comment lines.
std::vector<std::vector<double>> CsvRows(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::vector<double>> rows;
    std::string line;
    // Empty and comment lines are skipped; the first line after them is the column header and is
    // dropped too.
    for (bool header = true; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (header) {
            header = false;
            continue;
        }
        std::vector<double> row;
        std::stringstream fields(line);
        // Fields are split at commas, and an empty field reads as 0.
        for (std::string field; std::getline(fields, field, ',');) row.push_back(field.empty() ? 0.0 : std::stod(field));
        rows.push_back(row);
    }
    return rows;
}

using Orlek_TRQ4A_50CommandTest = zar::test::HostCaptureTest;

TEST_F(Orlek_TRQ4A_50CommandTest, BondPadShowsOneMilliohmAndItsCapacitance) {
    // tree lists the bond pad's components with their values.
    const auto tree = zar::test::RunZarsim("tree bondpad_tovrik4 --values", kBin);
    EXPECT_EQ(tree.status, 0) << tree.errors;
    // The capacitance printed to 15 significant digits: 1.8886016151169846e-13 rounds to
    // 1.88860161511698e-13.
    EXPECT_NE(tree.output.find("C                        1.88860161511698e-13"), std::string::npos) << tree.output;
    EXPECT_NE(tree.output.find("R                        0.001"), std::string::npos) << tree.output;

    // Three points from 1 GHz to 2 GHz.
    const auto ac = zar::test::RunZarsim("ac bondpad_tovrik4 --freq 1G:2G:3", kBin);
    ASSERT_EQ(ac.status, 0) << ac.errors;
    // Y12 at 1 GHz, printed to ten digits: 0.001 ohm in series with 0.18886 pF.
    const std::string y11 = "Y (S)\n";
    // Reads from just after the "Y (S)" header line.
    std::istringstream values(ac.output.substr(ac.output.find(y11) + y11.size()));
    std::string first, second;
    // The second token holds a complex number written as a real part directly followed by its
    // signed imaginary part.
    values >> first >> second;
    // std::stod stops at the imaginary part's sign. The imaginary part starts four characters
    // after the first 'e', past a signed two-digit exponent, so "1.2e-03+4.5e-04" gives 1.2e-03
    // and +4.5e-04.
    const double re = std::stod(second), im = std::stod(second.substr(second.find('e') + 4));
    // As above, -1/Y12 is the series impedance.
    const Complex z = -1.0 / Complex(re, im);
    EXPECT_NEAR(z.real(), 0.001, 1e-7);
    // Im z = -1/(ωC), so -1/(ω·Im z) recovers C, which must match to five significant digits.
    EXPECT_NEAR(-1.0 / (2 * std::numbers::pi * 1e9 * z.imag()), 1.8886e-13, 0.00001e-13);
}

TEST_F(Orlek_TRQ4A_50CommandTest, DeviceAtThs25WithShellsOpenMatchesNgspice) {
    if (!zar::test::NgspiceAvailable()) GTEST_SKIP() << "ngspice is not installed";
    const zar::test::TempFolder folder("zar_trq4a");
    const std::string csv = folder.Path("device.csv");
    const auto run =
        zar::test::RunZarsim("ac Orlek_TRQ4A_50_V0p6 Ths=25 --shells-open --freq 0.25G:6G:24 --csv " + csv, kBin);
    ASSERT_EQ(run.status, 0) << run.errors;
    // The error stream must report the open shells and the nodes tied by the default gmin of 1e-12
    // S, which matches rtie = 1e12 in the ngspice deck below.
    EXPECT_NE(run.errors.find("shells left open"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("tied to ground by gmin (1e-12 S): node"), std::string::npos) << run.errors;
    const auto rows = CsvRows(csv);
    ASSERT_EQ(rows.size(), 24u);
    const auto reference = zar::test::NgspiceImpedance(DeviceDeck(1e12), 7, 0.25e9, 6e9, 24);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE(rows[k][0]);
        // Column 0 is the frequency in Hz.
        EXPECT_NEAR(rows[k][0], 0.25e9 * double(k + 1), 1e-3);
        zar::test::ComplexMatrix y(7, 7);
        for (int i = 0; i < 7; ++i)
            for (int j = 0; j < 7; ++j) y(i, j) = {rows[k][1 + 2 * (7 * i + j)], rows[k][2 + 2 * (7 * i + j)]};
        const zar::test::ComplexMatrix expected = reference.impedance[k].inverse();
        // The same relative tolerance as the in-process comparison.
        EXPECT_LT((y - expected).cwiseAbs().maxCoeff(), 1e-9 * y.cwiseAbs().maxCoeff());
    }
}

TEST_F(Orlek_TRQ4A_50CommandTest, DeviceRunsAtItsBiasPointAtTheDefaultThs) {
    // The die's DC source holds 1 V: ac solves no operating point, sp does.
    const auto sp = zar::test::RunZarsim(
        "sp Orlek_TRQ4A_50_V0p6 --shells-open --bias 4=28,5=2.5 --ports 4,5 --freq 1G:2G:2", kBin);
    EXPECT_EQ(sp.status, 0) << sp.errors;
    // The run must report a Newton operating point and print S21.
    EXPECT_NE(sp.output.find("operating point: Newton"), std::string::npos) << sp.output;
    EXPECT_NE(sp.output.find("S21 ="), std::string::npos) << sp.output;
    // At DC the floating nodes must be tied by gmin as well.
    EXPECT_NE(sp.errors.find("nothing holds these nodes at DC; tied to ground by gmin (1e-12 S) at DC and for small "
                             "signals: node"),
              std::string::npos)
        << sp.errors;
}

// The plug-ins in a folder of their own, with the data files but one.
class MissingDataFileTest : public zar::test::HostCaptureTest {
protected:
    void Copy(const std::string& missing) {
        // Copies the two plug-ins and every .s2p, .s3p and .s18p file from kBin, leaving out only
        // the named one.
        for (const auto& entry : std::filesystem::directory_iterator(kBin)) {
            const std::string name = entry.path().filename().string();
            const bool data = entry.path().extension() == ".s2p" || entry.path().extension() == ".s3p" ||
                              entry.path().extension() == ".s18p";
            if (name == missing || !(data || name == "Orlek_TRQ4A_50.so" || name == "Orlek_Ampvault.so")) continue;
            std::filesystem::copy_file(entry.path(), folder.Path(name));
        }
    }
    zar::test::TempFolder folder{"zar_trq4a_data"};
};

TEST_F(MissingDataFileTest, BondWiresNameTheirMissingFile) {
    Copy("BW_Die2_Wuq_alu5_om2_WCDMA.s18p");
    // The copied folder is given as the plug-in folder, so the data file is looked for beside the
    // copy of the plug-in.
    const auto run = zar::test::RunZarsim("ac BW_Die2_Wuq_alu5_om2_WCDMA_data --freq 1G", folder.Path());
    EXPECT_NE(run.status, 0);
    // The message must name the full path in the copied folder, followed by "' cannot be opened".
    EXPECT_NE(run.errors.find(folder.Path("BW_Die2_Wuq_alu5_om2_WCDMA.s18p") + "' cannot be opened"),
              std::string::npos)
        << run.errors;
    // The text KEEP_ERROR must not appear among the errors.
    EXPECT_EQ(run.errors.find("KEEP_ERROR"), std::string::npos) << run.errors;
}

TEST_F(MissingDataFileTest, DeviceNamesAMissingLineSection) {
    // M4line_W50L80.s3p feeds two of the die's sections; the packaged device must fail on it with
    // the path named.
    Copy("M4line_W50L80.s3p");
    const auto run = zar::test::RunZarsim("ac Orlek_TRQ4A_50_V0p6 Ths=25 --shells-open --freq 1G", folder.Path());
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.errors.find(folder.Path("M4line_W50L80.s3p") + "' cannot be opened"), std::string::npos)
        << run.errors;
    EXPECT_EQ(run.errors.find("KEEP_ERROR"), std::string::npos) << run.errors;
}

}  // namespace
