// The GaN device plug-ins Orlek_GNW7A_200P, Orlek_GNW7A_100P, Orlek_GNW7A_50,
// Orlek_GNW7B_10, Orlek_GNW7B_30 and Orlek_TRQyy loaded as the simulator loads
// them: their records and registration order, every element's components,
// nodes and values read back after Initialize on a swept Zth_Enable and
// temperature against a copy of their component tables, the operating-point
// lists, and zarsim list, show, tree and netlist on them.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "GaNDeviceTables.h"
#include "ele_fact/ElementRegistry.h"
#include "platform/com_ptr.h"
#include "platform/text.h"
#include "sdk/IKElementRecord.h"
#include "sdk/IKModelComponent.h"
#include "sdk/IKNLAgregateModel.h"
#include "sdk/IKQuerryShell.h"
#include "simulator/PlacedInstance.h"
#include "simulator/RecordInfo.h"
#include "support/ComponentReadBack.h"
#include "support/DeviceTables.h"
#include "support/ElementLibraryTest.h"
#include "support/QuietElement.h"
#include "support/ZarsimRun.h"

namespace {

using zar::host::ElementRegistry;
using zar::test::TableRow;
using zar::test::gan::Device;
using zar::test::gan::DeviceText;
using zar::test::gan::kDevices;
using zar::test::gan::kPlugins;
using zar::test::gan::PluginPath;

// The three-and-one-point sweep: Zth_Enable 1, 0, 0.5 and a negative value,
// each with its own temperature.
const std::vector<double> kZth = {1.0, 0.0, 0.5, -0.25};
const std::vector<double> kKelvin = {300.15, 250.0, 400.5, 233.15};
const std::vector<double> kFrequencies = {1e9, 2e9, 3e9, 4e9};

// One value per sweep point, as the user writes a swept parameter.
std::string Joined(const std::vector<double>& values) {
    std::string text;
    for (double v : values) {
        char number[32];
        std::snprintf(number, sizeof number, "%.17g", v);
        text += (text.empty() ? "" : ";") + std::string(number);
    }
    return text;
}

class GaNDevicesTest : public zar::test::ElementLibraryTest {
protected:
    void LoadDevices() {
        for (const char* plugin : kPlugins) plugins.Load(PluginPath(plugin));
    }
    void TearDown() override {
        plugins.UnloadAll();
        ElementLibraryTest::TearDown();
    }
};

// Compares the components of an aggregate with the rows of its table at
// every sweep point, nested paths with the tables of their own elements;
// zth and kelvin are what the aggregate itself received at each point. A
// nested path's components carry the numbering of the device that holds it,
// so their nodes are compared where the path is placed on its own.
void ExpectTable(const std::string& name, const std::vector<IKModelComponent*>& components,
                 const std::vector<double>& zth, const std::vector<double>& kelvin, bool nested = false) {
    const std::vector<TableRow> rows = zar::test::ReadComponentTable(Device(name).rows);
    ASSERT_EQ(components.size(), rows.size()) << name;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE(name + " row " + std::to_string(k + 1) + " " + rows[k].reference);
        IKModelComponent* c = components[k];
        EXPECT_EQ(zar::test::ElementOf(c), rows[k].Element());
        if (!nested) {
            EXPECT_EQ(zar::test::NodesOf(c), rows[k].nodes);
        }
        // A reference with a caret places a component of the reporting kind,
        // whose nested aggregate the simulator reaches through it.
        IKNLAgregateModel* aggregate = zar::test::NestedAggregate(c);
        EXPECT_EQ(aggregate != nullptr, rows[k].Reporting());
        for (std::size_t p = 0; p < zth.size(); ++p)
            for (int i = 1; i < zar::test::ParamCount(c); ++i) {
                const auto w = rows[k].writes.find(i);
                const double expected = w == rows[k].writes.end() ? DBL_MAX : w->second.At(zth[p], kelvin[p]);
                EXPECT_EQ(zar::test::ValueOf(c, i, int(p)), expected) << "index " << i << " point " << p;
            }
        // A path receives the dual-path device's Zth_Enable and temperature.
        if (aggregate && rows[k].Element().rfind("Orlek_GNW7A_", 0) == 0)
            ExpectTable(rows[k].Element(), zar::test::Components(aggregate), zth, kelvin, true);
    }
}

TEST_F(GaNDevicesTest, PluginsRegisterTheirRecordsInOrderAndTakeThemBack) {
    for (const char* plugin : kPlugins) {
        SCOPED_TRACE(plugin);
        const std::size_t before = ElementRegistry::Instance().Records().size();
        plugins.Load(PluginPath(plugin));
        const auto records = ElementRegistry::Instance().Records();
        std::vector<std::string> added, expected;
        for (std::size_t i = before; i < records.size(); ++i) added.push_back(zar::host::DescribeRecord(records[i]).name);
        for (const DeviceText& d : kDevices)
            if (std::string(d.plugin) == plugin) expected.push_back(d.name);
        EXPECT_EQ(added, expected);
        for (const std::string& name : added) {
            const auto info = zar::host::DescribeRecord(ElementRegistry::Instance().Find(Utf8ToUtf16(name)));
            const DeviceText& d = Device(name);
            EXPECT_EQ(info.path, "user\\lumped\\" + name);
            EXPECT_EQ(info.symbol, "daru@vuvedoz.idu");
            EXPECT_EQ(info.description, "Verilog-A translation");
            EXPECT_EQ(info.vendor, "ZAR");
            EXPECT_EQ(info.numbNodes, d.terminals);
            EXPECT_EQ(info.modelType, 6);
            EXPECT_EQ(info.recordCode, 1);
            EXPECT_EQ(info.flags, 0x804u);
            EXPECT_EQ(info.deviceFlag, 1);
            EXPECT_TRUE(info.shortCode.empty());
            EXPECT_TRUE(info.branchNames.empty());
            ASSERT_EQ(info.numbParams, 3);
            ASSERT_EQ(info.params.size(), 3u);
            const struct {
                const char* name;
                int type, unit;
                unsigned flags;
                std::string defaultText;
                const char* description;
            } rows[] = {{"ID", 4, 16, 0, "X", "Element ID"},
                        {"Zth_Enable", 0, 15, 0, d.zthDefault, "Description"},
                        {"SIMULATION_TEMPERATURE", 0, 6, 1, "_TEMP", "Global Temperature"}};
            for (std::size_t i = 0; i < 3; ++i) {
                EXPECT_EQ(info.params[i].name, rows[i].name);
                EXPECT_EQ(info.params[i].type, rows[i].type);
                EXPECT_EQ(info.params[i].unit, rows[i].unit);
                EXPECT_EQ(info.params[i].flags, rows[i].flags);
                EXPECT_EQ(info.params[i].defaultText, rows[i].defaultText);
                EXPECT_EQ(info.params[i].description, rows[i].description);
            }
        }
    }
    plugins.UnloadAll();
    for (const DeviceText& d : kDevices) EXPECT_EQ(ElementRegistry::Instance().Find(Utf8ToUtf16(d.name)), nullptr);
}

// Every component, its nodes and every value of its element, written or
// not, at four sweep points; the shell query finds the card's diodes.
TEST_F(GaNDevicesTest, ComponentsNodesAndValuesFollowTheTables) {
    LoadDevices();
    for (const DeviceText& d : kDevices) {
        zar::host::PlacedInstance instance(d.name, {{"Zth_Enable", Joined(kZth)}, {"SIMULATION_TEMPERATURE", Joined(kKelvin)}},
                                           kFrequencies, zar::test::QuietElementOptions());
        ExpectTable(d.name, zar::test::Components(instance.Model()), kZth, kKelvin);
        ComPtr<IKQuerryShell> shell;
        ASSERT_EQ(instance.Model()->QueryInterface(IID_IKQuerryShell, reinterpret_cast<void**>(shell.Put())), S_OK);
        EXPECT_EQ(shell->IsShell(), S_OK) << d.name;
    }
}

// The component of row `row` (from 1) of a placed element's table.
IKModelComponent* Row(zar::host::PlacedInstance& instance, std::size_t row) {
    return zar::test::Components(instance.Model()).at(row - 1);
}

TEST_F(GaNDevicesTest, TheTablesOdditiesAreKept) {
    LoadDevices();
    const auto place = [](const std::string& name, std::vector<zar::host::ParameterSetting> settings = {}) {
        return std::make_unique<zar::host::PlacedInstance>(name, settings, std::vector<double>{1e9},
                                                           zar::test::QuietElementOptions());
    };
    // Placed at their defaults the two 100 W paths tie the die's thermal
    // node to terminal 4 (1e-18 ohm), the others give it its network (1e9 ohm).
    EXPECT_EQ(zar::test::ValueOf(Row(*place("Orlek_GNW7A_100_V0p6_pp"), 9), 1), 1e-18);
    EXPECT_EQ(zar::test::ValueOf(Row(*place("Orlek_GNW7A_100_V0p6"), 7), 1), 1e-18);
    EXPECT_EQ(zar::test::ValueOf(Row(*place("Orlek_GNW7B_10_V1p1"), 12), 1), 1e9 + 1e-18);
    // A placed dual-path device enables both paths with its own default 1,
    // although the path's own default is 0.
    for (const char* dual : {"Orlek_GNW7A_200P_V0p1", "Orlek_GNW7A_100P_V1p0"}) {
        auto instance = place(dual);
        const std::size_t switchRow = std::string(dual) == "Orlek_GNW7A_200P_V0p1" ? 9 : 13;
        for (IKModelComponent* path : zar::test::Components(instance->Model())) {
            EXPECT_EQ(zar::test::ValueOf(path, 1), 1.0) << dual;
            const auto inner = zar::test::Components(zar::test::NestedAggregate(path));
            EXPECT_EQ(zar::test::ValueOf(inner.at(switchRow - 1), 1), 1e9 + 1e-18) << dual;
        }
    }
    // Nothing is clamped: a negative Zth_Enable gives a negative resistance.
    EXPECT_EQ(zar::test::ValueOf(Row(*place("Orlek_GNW7B_30_V0p1", {{"Zth_Enable", "-2"}}), 3), 1), -2e9 + 1e-18);
    // Only Orlek_GNW7A_100_V0p6 writes INDM's 2 and 3 (the inductances of the
    // INDRK on its first and second node); the others leave them unset.
    const struct {
        const char* device;
        std::size_t row;
        double m, l1, l2;
    } mutual[] = {{"Orlek_GNW7A_100_V0p6", 1, -3.2e-11, 1.5e-10, 2.45e-10},
                  {"Orlek_GNW7A_100_V0p6_pp", 6, -3.2e-11, DBL_MAX, DBL_MAX},
                  {"Orlek_GNW7B_10_V1p1", 10, 4.9e-11, DBL_MAX, DBL_MAX},
                  {"Orlek_GNW7B_30_V0p1", 14, -4.8e-11, DBL_MAX, DBL_MAX}};
    for (const auto& m : mutual) {
        auto instance = place(m.device);
        IKModelComponent* indm = Row(*instance, m.row);
        ASSERT_EQ(zar::test::ElementOf(indm), "INDM") << m.device;
        EXPECT_EQ(zar::test::ValueOf(indm, 1), m.m) << m.device;
        EXPECT_EQ(zar::test::ValueOf(indm, 2), m.l1) << m.device;
        EXPECT_EQ(zar::test::ValueOf(indm, 3), m.l2) << m.device;
    }
    // The two 50 W devices keep -4.5e-12 F beside 3.8e-12 F between nodes 3 and 12.
    for (const char* device : {"Orlek_GNW7A_50_V0p13_PP", "Orlek_GNW7A_50_V0p13"}) {
        auto instance = place(device);
        EXPECT_EQ(zar::test::ValueOf(Row(*instance, 11), 1), -4.5e-12) << device;
        EXPECT_EQ(zar::test::ValueOf(Row(*instance, 12), 1), 3.8e-12) << device;
        EXPECT_EQ(zar::test::NodesOf(Row(*instance, 11)), zar::test::NodesOf(Row(*instance, 12))) << device;
    }
    // 50 x 1e-6 as double, one unit in the last place below 5e-05.
    EXPECT_EQ(zar::test::ValueOf(Row(*place("Orlek_GNW7B_10_V1p1"), 14), 1), 50 * 1e-6);
    EXPECT_EQ(std::nextafter(5e-05, 0.0), 50 * 1e-6);
}

// The composite's eight named children, as its own list names them.
const std::vector<std::string> kCompositeChildren = {
    "Heat^VA:self_heating_ext", "Interconnect^VA:GaN_interconnect", "Rsource^VA:sclimr", "Rdrain^VA:sclimr",
    "Sdires^VA:restemp",        "Ddires^VA:restemp",                "Foot^VA:VADaziz",   "Head^VA:VADaziz"};

// A dual-path list: per path the composite under its instance name, then
// the eight children under "instance." twice; 34 entries.
std::vector<std::string> DualPathList(const std::string& first, const std::string& second) {
    std::vector<std::string> list;
    for (const std::string& path : {first, second}) {
        list.push_back(path + "^Orlek_RFHFET303");
        for (int twice = 0; twice < 2; ++twice)
            for (const std::string& child : kCompositeChildren) list.push_back(path + "." + child);
    }
    return list;
}

// The reference entries (flags 8, value 0) of a record's own list.
std::vector<std::string> OwnEntries(const std::string& name) {
    IKElementRecord* record = ElementRegistry::Instance().Find(Utf8ToUtf16(name));
    ComPtr<IKElementRecord3> record3;
    EXPECT_EQ(record->QueryInterface(IID_IKElementRecord3, reinterpret_cast<void**>(record3.Put())), S_OK);
    std::vector<std::string> names;
    for (const auto& entry : zar::host::DescribeRecord(record).ownOpPoints) {
        EXPECT_TRUE(entry.reference) << name << " " << entry.name;
        names.push_back(entry.name);
    }
    for (int op = 0; op < static_cast<int>(names.size()); ++op) {
        int flags = -1, value = -1;
        record3->GetOpPointFlags(op, &flags);
        record3->GetOpPointValue(op, &value);
        EXPECT_EQ(flags, 8) << name << " " << op;
        EXPECT_EQ(value, 0) << name << " " << op;
    }
    return names;
}

TEST_F(GaNDevicesTest, OperatingPointListsHoldTheirReferences) {
    LoadDevices();
    const std::vector<std::string>& children = kCompositeChildren;
    std::vector<std::string> composite = {"Orlek_RFHFET303"};
    composite.insert(composite.end(), children.begin(), children.end());
    for (const char* name : {"Orlek_GNW7A_100_V0p6_pp", "Orlek_GNW7A_50_V0p13_PP", "Orlek_GNW7B_10_V1p1"})
        EXPECT_EQ(OwnEntries(name), composite) << name;
    EXPECT_EQ(OwnEntries("Orlek_GNW7A_50_V0p13"),
              (std::vector<std::string>{"Heat^VA:self_heating_ext", "Interconnect^VA:GaN_interconnect",
                                        "Rsource^VA:sclimr", "Rdrain^VA:sclimr", "Sdiode^VA:ldiode",
                                        "Ddiode^VA:ldiode", "Sdires^VA:restemp", "Ddires^VA:restemp",
                                        "Gscap^VA:parcap", "Gdcap^VA:parcap", "Dscap^VA:parcap", "Foot^VA:VADaziz",
                                        "Head^VA:VADaziz"}));
    for (const char* name : {"Orlek_GNW7B_30_V0p1", "Orlek_GNW7A_100_V0p6"})
        EXPECT_EQ(OwnEntries(name), std::vector<std::string>{"Orlek_GNW9A_V03"}) << name;

    EXPECT_EQ(OwnEntries("Orlek_GNW7A_200P_V0p1"), DualPathList("HFET1", "HFET2"));
    EXPECT_EQ(OwnEntries("Orlek_GNW7A_100P_V1p0"), DualPathList("HFET_GaN2", "HFET_GaN1"));
    EXPECT_EQ(OwnEntries("Orlek_GNW7A_200P_V0p1").size(), 34u);

    // What merges: through "HFET1^Orlek_RFHFET303" the composite's own eight
    // entries under "HFET1."; the card brings the composite and its children.
    const auto info = zar::host::DescribeRecord(ElementRegistry::Instance().Find(u"Orlek_GNW7A_200P_V0p1"));
    std::vector<std::string> merged;
    for (const std::string& child : children) merged.push_back("HFET1." + child);
    EXPECT_EQ(info.ownOpPoints[0].merged, merged);
    EXPECT_TRUE(info.ownOpPoints[1].merged.empty());  // VA:self_heating_ext has no list of its own
    EXPECT_EQ(info.opPoints.size(), 34u + 16u);
    const auto card = zar::host::DescribeRecord(ElementRegistry::Instance().Find(u"Orlek_GNW7B_30_V0p1"));
    EXPECT_EQ(card.ownOpPoints.at(0).merged, composite);
}

// zarsim run on the product's folder.
zar::test::ZarsimRun Zarsim(const std::string& arguments) { return zar::test::RunZarsim(arguments, ZAR_BIN_DIR); }

TEST_F(GaNDevicesTest, ZarsimListsShowsWalksAndNetlistsTheDevices) {
    const auto list = Zarsim("list");
    ASSERT_EQ(list.status, 0) << list.errors;
    for (const DeviceText& d : kDevices) {
        const std::string line = std::string("nodes=") + std::to_string(d.terminals) + " params=3 model=6 flags=0x804";
        const auto at = list.output.find(std::string("user\\lumped\\") + d.name + " ");
        ASSERT_NE(at, std::string::npos) << d.name;
        EXPECT_NE(list.output.substr(at, list.output.find('\n', at) - at).find(line), std::string::npos) << d.name;
    }

    // show: the 34 entries of the element's own list, then what merges
    // through each reference.
    const auto show = Zarsim("show Orlek_GNW7A_200P_V0p1");
    ASSERT_EQ(show.status, 0) << show.errors;
    const auto line = [&](const std::string& start) {
        const auto at = show.output.find("\n" + start);
        return at == std::string::npos ? std::string() : show.output.substr(at + 1, show.output.find('\n', at + 1) - at - 1);
    };
    std::string own;
    for (const std::string& name : DualPathList("HFET1", "HFET2")) own += (own.empty() ? "" : ", ") + name;
    EXPECT_EQ(line("op points"), "op points    " + own);
    EXPECT_EQ(line("  through HFET2^Orlek_RFHFET303: "),
              "  through HFET2^Orlek_RFHFET303: HFET2.Heat^VA:self_heating_ext, HFET2.Interconnect^VA:GaN_interconnect, "
              "HFET2.Rsource^VA:sclimr, HFET2.Rdrain^VA:sclimr, HFET2.Sdires^VA:restemp, HFET2.Ddires^VA:restemp, "
              "HFET2.Foot^VA:VADaziz, HFET2.Head^VA:VADaziz");
    EXPECT_NE(line("  through HFET1^Orlek_RFHFET303: "), "");
    EXPECT_EQ(line("  through HFET1.Heat"), "");  // nothing merges through the children's entries
    EXPECT_NE(show.output.find("  1    Zth_Enable               Real         15    0x0        1.000000e+000"),
              std::string::npos);

    // tree: down through the card and the composite to the leaves, the
    // package's INDRK and INDM among them.
    const auto tree = Zarsim("tree Orlek_GNW7B_10_V1p1");
    ASSERT_EQ(tree.status, 0) << tree.errors;
    for (const char* leaf : {"Orlek_GNW9A_V03(4)/Orlek_RFHFET303(1)/VA:VADaziz(1)/_VADaziz_VA(1) nonlinear",
                             "Orlek_GNW9A_V03(4)/Orlek_RFHFET303(1)/VA:ldiode(8) shell",
                             "Orlek_GNW9A_V03(4)/Orlek_RFHFET303(1)/VA:self_heating_ext(13)/_self_heating_ext_VA(1)",
                             "Orlek_GNW9A_V03(4)/Orlek_RFHFET303(1)/VA:GaN_interconnect(12)/GYR8R(7) linear",
                             "INDM(5)                                  linear     6 5 ",
                             "INDRK(7)                                 linear     9 13 6 "})
        EXPECT_NE(tree.output.find(leaf), std::string::npos) << leaf << "\n" << tree.output;
    EXPECT_NE(tree.output.find("4 terminal(s), 36 leaf component(s)"), std::string::npos) << tree.output;
    const auto dualTree = Zarsim("tree Orlek_GNW7A_100P_V1p0");
    ASSERT_EQ(dualTree.status, 0) << dualTree.errors;
    EXPECT_NE(dualTree.output.find("Orlek_GNW7A_50_V0p13_PP(2)/Orlek_GNW9A_V03("), std::string::npos);

    // netlist --aplac: the card's shells and Verilog-A children under their
    // own names through the element library's transform, the built-ins as
    // themselves.
    const auto netlist = Zarsim("netlist Orlek_GNW7B_10_V1p1 --aplac");
    EXPECT_NE(netlist.output.find("#load \""), std::string::npos) << netlist.output;
    EXPECT_NE(netlist.output.find("Orlek_Ampvault_APLAC.dll\""), std::string::npos);
    // INDM's L1 and L2 are left unset: they stay out, so the engine's defaults hold.
    for (const char* line : {"\n  INDM 6 5 M=4.9e-11\n", "\n  INDRK 7 12 5 R=0.08 L=9e-10\n",
                             "\n  INDRK 9 13 6 R=0.162 L=9e-10\n", "\n      VA:ldiode ", "\n      VA:VADaziz ",
                             "\n  RES 11 4 R=11\n", "\n  RES 11 4 R=1000000000\n"})
        EXPECT_NE(netlist.output.find(line), std::string::npos) << line << "\n" << netlist.output;
    EXPECT_EQ(netlist.output.find("e+308"), std::string::npos) << netlist.output;
    // The shell, a gate diode of the composite, with the card's values.
    const auto diode = netlist.output.find("\n      VA:ldiode ");
    ASSERT_NE(diode, std::string::npos);
    const std::string diodeLine = netlist.output.substr(diode + 1, netlist.output.find('\n', diode + 1) - diode - 1);
    for (const char* text : {"ISR=2.69e-12 ", "SWDIO=1 ", "ISMAX=0.0024 ", "SIMULATION_TEMPERATURE=300.15 "})
        EXPECT_NE(diodeLine.find(text), std::string::npos) << text << "\n" << diodeLine;
    EXPECT_EQ(diodeLine.substr(diodeLine.size() - 22), " IGNOREBUILTINETPARAMS");
}

}  // namespace
