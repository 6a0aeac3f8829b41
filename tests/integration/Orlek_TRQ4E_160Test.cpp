// The Orlek_TRQ4E_160 device plug-in: the packaged device with its three
// Touchstone blocks beside the plug-in and its gate-resistor die. The
// components and their values are read back from placed instances (the
// classes placed in this process, to see each component as built); the
// records, the data-file folder and the analyses come from the plug-in
// module as the simulator loads it; the S parameters with the shells open
// are compared with ngspice on the stand-in files' generating subcircuits.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Orlek_TRQ4E_160/KDrel_KRV6_QD4410_P58_209c324_RFLDM_gateresistor_v2_SDD.h"
#include "Orlek_TRQ4E_160/KOrlek_TRQ4E_160_V1p1_SDD.h"
#include "Simulate/KNLAgModelComponent.h"
#include "TableDevice/DeviceRows.h"
#include "ele_fact/ElementRegistry.h"
#include "platform/com_ptr.h"
#include "platform/loader.h"
#include "platform/text.h"
#include "sdk/IKEnumParamData.h"
#include "sdk/IKModelComponent.h"
#include "sdk/IKNLAgregateModel.h"
#include "sdk/IKParameterData.h"
#include "simulator/AggregateWalk.h"
#include "simulator/LinearAnalysis.h"
#include "simulator/NetworkParameters.h"
#include "simulator/PlacedInstance.h"
#include "simulator/RecordInfo.h"
#include "standin/StandInData.h"
#include "support/ElementLibraryTest.h"
#include "support/NgspiceAc.h"
#include "support/QuietElement.h"
#include "support/TempFolder.h"
#include "support/ZarsimRun.h"
#include "usercode/KConcreteEleRecord.h"

namespace {

namespace fs = std::filesystem;
using zar::host::ComplexMatrix;
using zar::host::ElementRegistry;
using zar::host::PlacedInstance;

constexpr const char* kDevice = "Orlek_TRQ4E_160_V1p1";
constexpr const char* kDie = "Drel_KRV6_QD4410_P58_209c324_RFLDM_gateresistor_v2";
const std::string kPlugin = std::string(ZAR_BIN_DIR) + "/Orlek_TRQ4E_160.so";

// Parameter index of a component at a sweep point, as the simulator reads it.
IKParameterData* Parameter(IKModelComponent& component, int index) {
    ComPtr<IKEnumParamData> list;
    if (component.QueryInterface(IID_IKEnumParamData, reinterpret_cast<void**>(list.Put())) != S_OK) return nullptr;
    IKParameterData* p = nullptr;
    return list->GetParameter(index, &p) == S_OK ? p : nullptr;
}

double RealAt(IKModelComponent& component, int index, const KIndex& point) {
    double value = 0;
    IKParameterData* p = Parameter(component, index);
    EXPECT_TRUE(p && p->GetReal(&point, &value) == S_OK) << "index " << index;
    return value;
}

std::string TextOf(IKModelComponent& component, int index) {
    const char16_t* text = nullptr;
    IKParameterData* p = Parameter(component, index);
    EXPECT_TRUE(p && p->GetString(&text) == S_OK && text) << "index " << index;
    return text ? Utf16ToUtf8(WideView(text)) : std::string();
}

// The components of a nonlinear aggregate in the order they were built
// (the aggregate's list runs from the last one built).
std::vector<IKModelComponent*> Components(IKElectModel* model) {
    ComPtr<IKNLAgregateModel> aggregate;
    std::vector<IKModelComponent*> list;
    if (model->QueryInterface(IID_IKNLAgregateModel, reinterpret_cast<void**>(aggregate.Put())) != S_OK) return list;
    for (IKModelComponent* c = nullptr; aggregate->GetNextComponent(&c) == S_OK && c;) list.push_back(c);
    std::reverse(list.begin(), list.end());
    return list;
}

std::string ElementName(IKModelComponent* c) {
    const char16_t* name = nullptr;
    c->GetElementName(&name);
    return Utf16ToUtf8(WideView(name));
}

// A data file's full path in the folder the plug-in's data files lie in.
std::string Beside(const std::string& folder, const std::string& file) {
    return (fs::canonical(folder) / file).string();
}
std::string Canonical(const std::string& path) { return fs::weakly_canonical(path).string(); }

// What a row of the device's component table says of one component.
struct Written {
    int index;
    std::variant<double, int, const char*> value;  // real, integer, or the data file whose path is written
};
constexpr double kT = -1;  // stands for the device's own SIMULATION_TEMPERATURE
struct Row {
    const char* element;
    std::optional<std::string> instance;  // reporting components only; "^" for none
    std::vector<int> nodes;
    std::vector<Written> writes;
};

std::vector<Written> Touchstone(int ports, const char* file) {
    return {{1, ports}, {2, file}, {3, 0}, {4, 1}, {5, 1}, {6, 0}, {7, 1}, {8, 300.15}, {9, 2}};
}

const std::vector<Row> kDeviceRows = {
    {"NPORT_F", std::nullopt, {6, 9, 8, 5, 0}, Touchstone(4, "Orlek_TRQ4E_160_B_data1.s4p")},
    {"NPORT_F", std::nullopt, {5, 2, 0}, Touchstone(2, "Orlek_TRQ4E_160_A_data1.s2p")},
    {"NPORT_F", std::nullopt, {6, 1, 0}, Touchstone(2, "Orlek_TRQ4E_160_A_data2.s2p")},
    {kDie, "X5", {9, 8, 7}, {{1, kT}}},
    {"IND", std::nullopt, {4, 3}, {{1, 1e-15}}},
    {"SRL", std::nullopt, {7, 4}, {{1, 0.0001}, {2, 1e-15}}},
};

const std::vector<Row> kDieRows = {
    {"CAP", std::nullopt, {5, 4}, {{1, -1e-12}}},
    {"RES", std::nullopt, {1, 4}, {{1, 0.4}}},
    {"Orlek_TRQ9A",
     "^",
     {4, 5, 3, 0, 0},
     {{1, 209.0}, {2, 0.000324}, {3, 5.3e-05}, {4, 0.0}, {5, 1.0}, {6, 1.0}, {7, 0.0}, {8, 1.0}, {9, 0.0}, {10, kT}}},
    {"RES", std::nullopt, {2, 5}, {{1, 0.5}}},
    {"CAP", std::nullopt, {4, 3}, {{1, 6e-18}}},
    {"CAP", std::nullopt, {5, 3}, {{1, 2.7e-17}}},
};

// Every row's element, kind, nodes and the values written at each point;
// temperatures[k] is the device's temperature at point k.
void ExpectRows(const KTableDevice& device, const std::vector<Row>& rows, const std::vector<double>& temperatures,
                const std::string& dataFolder) {
    ASSERT_EQ(device.NumbComponents(), rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        SCOPED_TRACE("row " + std::to_string(r + 1));
        KModelComponent& c = device.Component(r);
        EXPECT_EQ(ElementName(&c), row.element);
        EXPECT_EQ(dynamic_cast<KNLAgModelComponent*>(&c) != nullptr, row.instance.has_value());
        if (row.instance) {
            EXPECT_EQ(c.InstanceName(), row.instance);
        }
        EXPECT_EQ(c.PlacedNodes(), row.nodes);
        for (const Written& w : row.writes) {
            SCOPED_TRACE("index " + std::to_string(w.index));
            if (const char* const* file = std::get_if<const char*>(&w.value)) {
                EXPECT_EQ(Canonical(TextOf(c, w.index)), Beside(dataFolder, *file));
                continue;
            }
            for (std::size_t k = 0; k < temperatures.size(); ++k) {
                const KIndex point{static_cast<int>(k), 0};
                if (const int* integer = std::get_if<int>(&w.value)) {
                    int got = 0;
                    IKParameterData* p = Parameter(c, w.index);
                    int type = -1;
                    ASSERT_TRUE(p && p->GetType(&type) == S_OK && p->GetInteger(&point, &got) == S_OK);
                    EXPECT_EQ(type, IKParamDef::Integer);
                    EXPECT_EQ(got, *integer);
                    continue;
                }
                const double value = std::get<double>(w.value);
                // Exact: the values are stored as the tables give them.
                EXPECT_EQ(RealAt(c, w.index, point), value == kT ? temperatures[k] : value) << "point " << k;
            }
        }
    }
}

// The two classes placed in this process under their own names, on the
// element library's card.
class Orlek_TRQ4E_160ModelsTest : public zar::test::ElementLibraryTest {
protected:
    using Device = KOrlek_TRQ4E_160_V1p1_SDD;
    using Die = KDrel_KRV6_QD4410_P58_209c324_RFLDM_gateresistor_v2_SDD;

    KConcreteEleRecord<Device> device{3, 2, device_rows::kNonlinear, u"test\\Orlek_TRQ4E_160_V1p1", u"s", u"d",
                                      u"ZAR", 1, 0x804, 0, 1};
    KConcreteEleRecord<Die> die{3, 2, device_rows::kNonlinear,
                                u"test\\Drel_KRV6_QD4410_P58_209c324_RFLDM_gateresistor_v2", u"s", u"d", u"ZAR", 1,
                                0x804, 0, 1};
};

// Outside the plug-in no module is named "Orlek_TRQ4E_160.dll": the paths
// point into the executable's folder, where the build puts the files too.
TEST_F(Orlek_TRQ4E_160ModelsTest, EveryRowAsTheTablesGiveIt) {
    PlacedInstance placed = Place(kDevice, {"SIMULATION_TEMPERATURE=290;350.5"}, {1e9, 2e9});
    const auto* model = dynamic_cast<const Device*>(placed.Model());
    ASSERT_NE(model, nullptr);
    ExpectRows(*model, kDeviceRows, {290, 350.5}, zar::platform::ExecutableFolder());

    // T reaches the card's SIMULATION_TEMP through X5 at every sweep point.
    IKElectModel* x5 = nullptr;
    ASSERT_EQ(model->Component(3).GetModel(&x5), S_OK);
    const auto* gateResistor = dynamic_cast<const Die*>(x5);
    ASSERT_NE(gateResistor, nullptr);
    ExpectRows(*gateResistor, kDieRows, {290, 350.5}, "");
}

// On its own the die takes the host's temperature; the card's thermal
// terminals are ground, and nothing but the six rows is built.
TEST_F(Orlek_TRQ4E_160ModelsTest, TheDieAloneHasTheCardsThermalTerminalsOnGround) {
    PlacedInstance placed = Place(kDie, {}, {1e9});
    const auto* model = dynamic_cast<const Die*>(placed.Model());
    ASSERT_NE(model, nullptr);
    ExpectRows(*model, kDieRows, {300.15}, "");
    const auto flat = zar::host::FlattenAggregate(placed.Model(), placed.NodeCount());
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->highestNode, 5);
    std::vector<std::string> shells;
    for (const auto& leaf : flat->leaves)
        if (leaf.shell) {
            shells.push_back(leaf.element);
            EXPECT_EQ(leaf.nodes, (std::vector<int>{4, 5, 3, 0, 0}));
        }
    EXPECT_EQ(shells, std::vector<std::string>{"VEZUVOR010"});
}

// The plug-in module as the simulator loads it, beside the element library.
class Orlek_TRQ4E_160PluginTest : public zar::test::ElementLibraryTest {
protected:
    void SetUp() override {
        ElementLibraryTest::SetUp();
        plugins.Load(kPlugin);
    }
    static IKElementRecord* Find(const char* name) { return ElementRegistry::Instance().Find(Utf8ToUtf16(name)); }
};

TEST_F(Orlek_TRQ4E_160PluginTest, RecordsInRegistrationOrder) {
    std::vector<std::string> names;
    for (IKElementRecord* record : ElementRegistry::Instance().Records())
        names.push_back(zar::host::DescribeRecord(record).name);
    const auto device = std::find(names.begin(), names.end(), kDevice);
    ASSERT_NE(device, names.end());
    ASSERT_NE(device + 1, names.end());
    EXPECT_EQ(*(device + 1), kDie);

    for (const char* name : {kDevice, kDie}) {
        SCOPED_TRACE(name);
        const zar::host::RecordInfo info = zar::host::DescribeRecord(Find(name));
        EXPECT_EQ(info.path, std::string("user\\lumped\\") + name);
        EXPECT_EQ(info.symbol, "daru@vuvedoz.idu");
        EXPECT_EQ(info.description, "Verilog-A translation");
        EXPECT_EQ(info.vendor, "ZAR");
        EXPECT_EQ(info.shortCode, "");
        EXPECT_EQ(info.numbNodes, 3);
        EXPECT_EQ(info.numbParams, 2);
        EXPECT_EQ(info.modelType, 6);
        EXPECT_EQ(info.recordCode, 1);
        EXPECT_EQ(info.flags, 0x804u);
        EXPECT_EQ(info.deviceFlag, 1);
        EXPECT_TRUE(info.branchNames.empty());
        ASSERT_EQ(info.params.size(), 2u);
        EXPECT_EQ(info.params[0].name, "ID");
        EXPECT_EQ(info.params[0].defaultText, "X");
        EXPECT_EQ(info.params[1].name, "SIMULATION_TEMPERATURE");
        EXPECT_EQ(info.params[1].type, 0);
        EXPECT_EQ(info.params[1].unit, 6);
        EXPECT_EQ(info.params[1].flags, 1u);
        EXPECT_EQ(info.params[1].defaultText, "_TEMP");
        EXPECT_EQ(info.params[1].description, "Global Temperature");
    }
}

// The device's one reference names an element nobody registers: it merges
// nothing. The die's merges the shell's operating points as they are.
TEST_F(Orlek_TRQ4E_160PluginTest, OperatingPointLists) {
    EXPECT_EQ(Find("Orlek_KRV6_QD5520_V010_Orlek_RFLDMOS"), nullptr);
    EXPECT_EQ(zar::host::DescribeRecord(Find(kDevice)).opPoints,
              std::vector<std::string>{"X5^Orlek_KRV6_QD5520_V010_Orlek_RFLDMOS"});
    std::vector<std::string> expected = {"VEZUVOR010"};
    const auto shell = zar::host::DescribeRecord(Find("VEZUVOR010")).opPoints;
    expected.insert(expected.end(), shell.begin(), shell.end());
    EXPECT_EQ(zar::host::DescribeRecord(Find(kDie)).opPoints, expected);
}

// The S parameters of the device with its shell open against ngspice on the
// subcircuits that generated the three data files, at the files' own
// frequencies.
TEST_F(Orlek_TRQ4E_160PluginTest, ScatteringMatchesNgspiceWithTheShellOpen) {
    if (!zar::test::NgspiceAvailable()) GTEST_SKIP() << "ngspice is not installed";
    std::string netlist;
    for (const auto& n : zar::standin::Networks())
        if (n.plugin == "Orlek_TRQ4E_160") netlist += zar::standin::SubcircuitText(n);
    // Terminals 1 to 3 are the ports; internal nodes carry letters.
    netlist +=
        "XB n6 n9 n8 n5 0 Orlek_TRQ4E_160_B_data1\n"
        "XA1 n5 2 0 Orlek_TRQ4E_160_A_data1\n"
        "XA2 n6 1 0 Orlek_TRQ4E_160_A_data2\n"
        "CX5a x5 x4 -1e-12\nRX5b n9 x4 0.4\nRX5d n8 x5 0.5\nCX5e x4 n7 6e-18\nCX5f x5 n7 2.7e-17\n"
        "L5 n4 3 1e-15\nRSRL n7 s 0.0001\nLSRL s n4 1e-15\n";
    // 50 ohm from each port to ground gives every port an impedance; taken off again.
    for (int p = 1; p <= 3; ++p) netlist += "Rshunt" + std::to_string(p) + " " + std::to_string(p) + " 0 50\n";
    const auto reference = zar::test::NgspiceImpedance(netlist, 3, 0.5e9, 3e9, 6);

    PlacedInstance placed = Place(kDevice, {}, reference.frequencies);
    const auto points = zar::host::RunLinearAnalysis(placed, 50.0, true);
    ASSERT_EQ(points.size(), reference.impedance.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        SCOPED_TRACE("f = " + std::to_string(points[k].frequency));
        const ComplexMatrix y = ComplexMatrix(reference.impedance[k].inverse()) - ComplexMatrix::Identity(3, 3) / 50.0;
        const ComplexMatrix s = zar::host::AdmittanceToScattering(y, 50.0);
        ASSERT_EQ(points[k].s.rows(), 3);
        EXPECT_LT((points[k].s - s).norm(), 1e-9 * s.norm());
    }
}

// The data files are found beside the module named "Orlek_TRQ4E_160.dll";
// under another name the plug-in looks beside the executable instead.
TEST_F(Orlek_TRQ4E_160PluginTest, DataFilesLieBesideTheModuleOfThatName) {
    plugins.UnloadAll();
    plugins.Load(std::string(ZAR_TEST_PLUGIN_DIR) + "/../Orlek_Ampvault.so");
    const zar::test::TempFolder folder;
    struct Case {
        const char* module;
        std::string expectedFolder;
    };
    const Case cases[] = {{"Orlek_TRQ4E_160.so", folder.Path()},
                          {"Orlek_TRQ4E_160_renamed.so", zar::platform::ExecutableFolder()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        const fs::path copy = fs::path(folder.Path()) / c.module;
        fs::copy_file(kPlugin, copy, fs::copy_options::overwrite_existing);
        zar::host::PluginSet plugin;
        plugin.Load(copy.string());
        PlacedInstance placed = Place(kDevice, {}, {1e9});
        const std::vector<IKModelComponent*> components = Components(placed.Model());
        ASSERT_EQ(components.size(), 6u);
        EXPECT_EQ(Canonical(TextOf(*components[0], 2)), Beside(c.expectedFolder, "Orlek_TRQ4E_160_B_data1.s4p"));
        EXPECT_EQ(Canonical(TextOf(*components[1], 2)), Beside(c.expectedFolder, "Orlek_TRQ4E_160_A_data1.s2p"));
        EXPECT_EQ(Canonical(TextOf(*components[2], 2)), Beside(c.expectedFolder, "Orlek_TRQ4E_160_A_data2.s2p"));
    }
}

// The product from the command line: listed, shown, walked, netlisted for
// the APLAC engine and analysed with its shell open.
TEST(Orlek_TRQ4E_160CommandTest, PlacedListedNetlistedAndAnalysed) {
    const std::string product = ZAR_BIN_DIR;
    const auto list = zar::test::RunZarsim("list", product);
    EXPECT_EQ(list.status, 0) << list.errors;
    for (const char* name : {kDevice, kDie})
        EXPECT_NE(list.output.find(std::string("user\\lumped\\") + name), std::string::npos) << name;

    const auto show = zar::test::RunZarsim(std::string("show ") + kDevice, product);
    EXPECT_EQ(show.status, 0) << show.errors;
    EXPECT_NE(show.output.find("op points    X5^Orlek_KRV6_QD5520_V010_Orlek_RFLDMOS\n"), std::string::npos)
        << show.output;

    const auto tree = zar::test::RunZarsim(std::string("tree ") + kDevice + " --values", product);
    EXPECT_EQ(tree.status, 0) << tree.errors;
    EXPECT_NE(tree.output.find("3 terminal(s), 11 leaf component(s), 11 node(s), 0 branch(es), a shell"),
              std::string::npos)
        << tree.output;
    EXPECT_NE(tree.output.find("/Orlek_TRQ9A(4)/VEZUVOR010(1) shell      11 10 7 0 0"), std::string::npos)
        << tree.output;

    const auto netlist = zar::test::RunZarsim(std::string("netlist ") + kDevice + " --aplac", product);
    const std::string folder = fs::canonical(product).string();
    EXPECT_NE(netlist.output.find("NPORT_F 6 9 8 5 0 N=4 FILE=" + folder +
                                  "/Orlek_TRQ4E_160_B_data1.s4p P3=0 P4=1 P5=1 P6=0 P7=1 TNOISE=300.15 P9=2\n"),
              std::string::npos)
        << netlist.output << netlist.errors;
    EXPECT_NE(netlist.output.find("VEZUVOR010 "), std::string::npos) << netlist.output;

    const auto refused = zar::test::RunZarsim(std::string("ac ") + kDevice + " --freq 1G", product);
    EXPECT_NE(refused.status, 0);
    const auto ac = zar::test::RunZarsim(std::string("ac ") + kDevice + " --shells-open --freq 0.5G:3G:6", product);
    EXPECT_EQ(ac.status, 0) << ac.errors;
    EXPECT_NE(ac.output.find("Orlek_TRQ4E_160_V1p1: 3 port(s), z0 = 50 ohm"), std::string::npos) << ac.output;

    // No DC path through the open die: no current, the bias across the blocks.
    const auto dc = zar::test::RunZarsim(std::string("dc ") + kDevice + " --shells-open --bias 1=2,2=28", product);
    EXPECT_EQ(dc.status, 0) << dc.errors;
    EXPECT_NE(dc.output.find("converged"), std::string::npos) << dc.output;
    EXPECT_NE(dc.output.find("  node 9        2.000000000e+00\n"), std::string::npos) << dc.output;
    EXPECT_NE(dc.output.find("  node 8        2.800000000e+01\n"), std::string::npos) << dc.output;

    const auto sp = zar::test::RunZarsim(
        std::string("sp ") + kDevice + " --shells-open --bias 1=2,2=28 --ports 1,2 --freq 0.5G:3G:6", product);
    EXPECT_EQ(sp.status, 0) << sp.errors;
    EXPECT_NE(sp.output.find("2 port(s), z0 = 50 ohm"), std::string::npos) << sp.output;
}

}  // namespace
