// The composite GaN HFETs Orlek_RFHFET303 and Orlek_RFHFET303en and the
// transistor parameter cards, placed through the host: records, structure,
// the 80 bound tests of the composite's setter and every value it and the
// cards write into their components, read back per sweep point through the
// components' parameter lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <numeric>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "Orlek_TRQ9A/KOrlek_TRQ9A.h"
#include "Orlek_TRQ9B/KOrlek_TRQ9B_SDD.h"
#include "Orlek_GNW9A_V03/KOrlek_GNW9A_V03.h"
#include "Simulate/KConstraintChecker.h"
#include "Simulate/KElementRecord.h"
#include "Simulate/KOpPoint.h"
#include "ele_fact/ElementRegistry.h"
#include "platform/com_ptr.h"
#include "platform/text.h"
#include "sdk/IKElementRecord.h"
#include "sdk/IKEnumParamData.h"
#include "sdk/IKModelComponent.h"
#include "sdk/IKNLAgregateModel.h"
#include "sdk/IKParamDef.h"
#include "sdk/IKParameterData.h"
#include "sdk/IKQuerryShell.h"
#include "simulator/HostElement.h"
#include "simulator/InstanceParameters.h"
#include "simulator/PluginSet.h"
#include "simulator/RecordInfo.h"
#include "simulator/Sweep.h"
#include "support/HostCapture.h"
#include "support/QuietElement.h"

namespace {

using zar::host::ElementRegistry;

// The plugin library sits one directory above the test plugin directory. The fixture's SetUp loads
// it so that the composite and card records can be found.
const std::string kLibrary = std::string(ZAR_TEST_PLUGIN_DIR) + "/../Orlek_Ampvault.so";

// Converts the UTF-8 name to UTF-16 and looks it up in the shared registry.
IKElementRecord* Find(const std::string& name) { return ElementRegistry::Instance().Find(Utf8ToUtf16(name)); }

// A default text as the core's table writes it: a number, or "-(number)".
double DefaultValue(const std::string& text) {
    // "-(2.731500e+002)" gives -273.15: the "-(" is skipped, strtod stops at the closing
    // parenthesis, and the result is negated. A plain text such as "3" parses directly, and text
    // with no number gives 0.
    if (text.rfind("-(", 0) == 0) return -std::strtod(text.c_str() + 2, nullptr);
    return std::strtod(text.c_str(), nullptr);
}

// An element created and initialised as the simulator does it, with the
// given settings over the given frequencies. The initialisation's result is
// kept: the values are written before the components initialise.
class Instance {
public:
    // Builds the parameter list from the record and the settings, then creates and initialises the
    // model as the host does. The Initialize result is stored in initialised rather than asserted,
    // because several cases expect it to fail. The components are gathered afterwards through
    // IKNLAgregateModel, whether or not initialisation passed.
    Instance(const std::string& element, const std::vector<zar::host::ParameterSetting>& settings,
             std::vector<double> frequencies = {1e9})
        : m_params(zar::host::BuildInstanceParameters(Find(element), settings)),
          m_sweep(std::move(frequencies)),
          m_element("X1", zar::test::QuietElementOptions()) {
        void* created = nullptr;
        EXPECT_EQ(Find(element)->CreateInstance(nullptr, IID_IKElectModel, &created), S_OK) << element;
        m_model = static_cast<IKElectModel*>(created);
        initialised = m_model->Initialize(&m_sweep, m_params.get(), &m_element) == S_OK;
        IKNLAgregateModel* aggregate = nullptr;
        EXPECT_EQ(m_model->QueryInterface(IID_IKNLAgregateModel, reinterpret_cast<void**>(&aggregate)), S_OK);
        IKModelComponent* c = nullptr;
        while (aggregate->GetNextComponent(&c) == S_OK && c) components.push_back(c);
        aggregate->Release();
        // In construction order.
        std::reverse(components.begin(), components.end());
    }
    ~Instance() { m_model->Release(); }

    std::vector<std::string> Messages() const { return zar::test::MessageTexts(m_element); }
    // The first message, "" when there is none.
    std::string Error() const { return Messages().empty() ? std::string() : Messages().front(); }
    IKElectModel* Model() const { return m_model; }

    // True when Initialize returned S_OK.
    bool initialised = false;
    std::vector<IKModelComponent*> components;

private:
    std::unique_ptr<zar::host::HostParameterList> m_params;
    zar::host::Sweep m_sweep;
    zar::host::HostElement m_element;
    IKElectModel* m_model = nullptr;
};

// Each call queries a fresh IKEnumParamData, which ComPtr releases on return. The parameter
// pointer it hands back is used directly by the helpers below.
IKParameterData* Parameter(IKModelComponent* c, int index) {
    ComPtr<IKEnumParamData> list;
    EXPECT_EQ(c->QueryInterface(IID_IKEnumParamData, reinterpret_cast<void**>(list.Put())), S_OK);
    IKParameterData* p = nullptr;
    EXPECT_EQ(list->GetParameter(index, &p), S_OK);
    return p;
}

// The count includes slot 0, so the loops over model values run from 1 to Count - 1.
int Count(IKModelComponent* c) {
    ComPtr<IKEnumParamData> list;
    c->QueryInterface(IID_IKEnumParamData, reinterpret_cast<void**>(list.Put()));
    int n = 0;
    list->GetCount(&n);
    return n;
}

// type stays -1 when GetType leaves it untouched, and that reads as not an integer.
bool IsInteger(IKModelComponent* c, int index) {
    int type = -1;
    Parameter(c, index)->GetType(&type);
    return type == IKParamDef::Integer;
}

// The value at sweep point k; DBL_MAX for a value nobody wrote.
double Value(IKModelComponent* c, int index, int k = 0) {
    const KIndex point{k, 0};
    IKParameterData* p = Parameter(c, index);
    if (IsInteger(c, index)) {
        int value = 0;
        EXPECT_EQ(p->GetInteger(&point, &value), S_OK);
        return value == INT_MAX ? DBL_MAX : value;
    }
    double value = 0.0;
    EXPECT_EQ(p->GetReal(&point, &value), S_OK);
    return value;
}

// The number of values written at point k.
int Written(IKModelComponent* c, int k = 0) {
    int n = 0;
    for (int i = 1; i < Count(c); ++i) n += Value(c, i, k) != DBL_MAX;
    return n;
}

// TAUTH fails at its default; every other default passes.
const std::vector<zar::host::ParameterSetting> kPassing = {{"TAUTH", "1e-4"}};

// Puts the TAUTH setting first, so that each case's own settings follow it in the list.
std::vector<zar::host::ParameterSetting> With(std::vector<zar::host::ParameterSetting> settings) {
    settings.insert(settings.begin(), kPassing.begin(), kPassing.end());
    return settings;
}

// Indices into the components in construction order, covering all thirteen children. For example,
// Foot is 11 and Head is 12.
enum Child { Heat, Interconnect, Rsource, Rdrain, Sdiode, Ddiode, Sdires, Ddires, Cgs, Cgd, Cdb, Foot, Head };

// Every test loads the plugin library before its body and unloads all plugins after it, inside the
// host-capture fixture's own setup and teardown.
class CompositeHfetTest : public zar::test::HostCaptureTest {
protected:
    void SetUp() override {
        HostCaptureTest::SetUp();
        plugins.Load(kLibrary);
    }
    void TearDown() override {
        plugins.UnloadAll();
        HostCaptureTest::TearDown();
    }
    zar::host::PluginSet plugins;
};

// Both variants have 115 parameters, with TAUTH at row 7 and the simulation temperature at row
// 114. The six-node variant has 40 branches against 36, and the extra four at positions 14 to 17
// are the diodes' DtGround and PN branches.
TEST_F(CompositeHfetTest, RecordsNameBranchesAndOperatingPoints) {
    const auto plain = zar::host::DescribeRecord(Find("Orlek_RFHFET303"));
    const auto en = zar::host::DescribeRecord(Find("Orlek_RFHFET303en"));
    EXPECT_EQ(plain.numbNodes, 5);
    EXPECT_EQ(en.numbNodes, 6);
    for (const auto* info : {&plain, &en}) {
        EXPECT_EQ(info->numbParams, 115);
        EXPECT_EQ(info->recordCode, 2);
        EXPECT_EQ(info->flags, 0x804u);
        EXPECT_EQ(info->modelType, 6);
        EXPECT_EQ(info->params[114].name, "SIMULATION_TEMPERATURE");
        EXPECT_EQ(info->params[114].flags, 1u);
        EXPECT_EQ(info->params[7].name, "TAUTH");
        EXPECT_EQ(info->params[7].description, "Description\nTAUTH>0.000000e+000");
    }
    EXPECT_EQ(plain.symbol, "Orlek_rfldmos_3e2t@Orlek_Ampvault.syf");
    EXPECT_EQ(en.symbol, "daru@vuvedoz.idu");
    ASSERT_EQ(plain.branchNames.size(), 36u);
    ASSERT_EQ(en.branchNames.size(), 40u);
    EXPECT_EQ(plain.branchNames.front(), "Heat_TintGround");
    EXPECT_EQ(plain.branchNames.back(), "Head_GD");
    EXPECT_EQ(plain.branchNames[14], "Sdires_DtGround");
    EXPECT_EQ(std::vector<std::string>(en.branchNames.begin() + 14, en.branchNames.begin() + 18),
              (std::vector<std::string>{"Sdiode_DtGround", "Sdiode_PN", "Ddiode_DtGround", "Ddiode_PN"}));
    // Without the diodes' four the lists are the same.
    std::vector<std::string> withoutDiodes = en.branchNames;
    // Removing positions 14 to 17 must leave exactly the five-node list, so the order of the other
    // branches matches as well.
    withoutDiodes.erase(withoutDiodes.begin() + 14, withoutDiodes.begin() + 18);
    EXPECT_EQ(withoutDiodes, plain.branchNames);

    // The static operating-point array ends at the first entry whose Name() is null. Each entry
    // has the form child^element and must carry flag 8. The five-node list omits the two ldiode
    // children, although its instance still places them, as the next test shows.
    const auto references = [](const char* name) {
        std::vector<std::string> out;
        for (const KOpPoint* p = static_cast<KElementRecord*>(Find(name))->GetStaticOpPoints(); p->Name(); ++p) {
            EXPECT_EQ(p->Flags(), 8) << name;
            out.push_back(Utf16ToUtf8(p->Name()));
        }
        return out;
    };
    EXPECT_EQ(references("Orlek_RFHFET303"),
              (std::vector<std::string>{"Heat^VA:self_heating_ext", "Interconnect^VA:GaN_interconnect",
                                        "Rsource^VA:sclimr", "Rdrain^VA:sclimr", "Sdires^VA:restemp",
                                        "Ddires^VA:restemp", "Foot^VA:VADaziz", "Head^VA:VADaziz"}));
    EXPECT_EQ(references("Orlek_RFHFET303en"),
              (std::vector<std::string>{"Heat^VA:self_heating_ext", "Interconnect^VA:GaN_interconnect",
                                        "Rsource^VA:sclimr", "Rdrain^VA:sclimr", "Sdiode^VA:ldiode",
                                        "Ddiode^VA:ldiode", "Sdires^VA:restemp", "Ddires^VA:restemp",
                                        "Foot^VA:VADaziz", "Head^VA:VADaziz"}));
}

// Gives the composite's node numbers for each child in construction order. Both variants reach
// node 13, and node 4 ends the list of most children.
TEST_F(CompositeHfetTest, ComponentsSitOnTheirNodes) {
    const std::vector<std::pair<std::string, std::vector<int>>> plain = {
        {"VA:self_heating_ext", {4, 5}}, {"VA:GaN_interconnect", {9, 10, 8, 2, 1, 3, 4}},
        {"VA:sclimr", {8, 13, 4}},       {"VA:sclimr", {10, 12, 4}},
        {"VA:ldiode", {9, 7, 4}},        {"VA:ldiode", {9, 6, 4}},
        {"VA:restemp", {7, 13, 4}},      {"VA:restemp", {6, 11, 4}},
        {"VA:parcap", {9, 13}},          {"VA:parcap", {9, 12}},
        {"VA:parcap", {12, 8}},          {"VA:VADaziz", {11, 9, 13, 13, 4}},
        {"VA:VADaziz", {12, 9, 11, 11, 4}}};
    const std::vector<std::pair<std::string, std::vector<int>>> en = {
        {"VA:self_heating_ext", {4, 5}}, {"VA:GaN_interconnect", {10, 11, 9, 2, 1, 3, 4}},
        {"VA:sclimr", {9, 13, 4}},       {"VA:sclimr", {11, 6, 4}},
        {"VA:ldiode", {10, 8, 4}},       {"VA:ldiode", {10, 7, 4}},
        {"VA:restemp", {8, 13, 4}},      {"VA:restemp", {7, 12, 4}},
        {"VA:parcap", {10, 13}},         {"VA:parcap", {10, 6}},
        {"VA:parcap", {6, 9}},           {"VA:VADaziz", {12, 10, 13, 13, 4}},
        {"VA:VADaziz", {6, 10, 12, 12, 4}}};
    for (const auto& [name, expected] : {std::pair{"Orlek_RFHFET303", plain}, std::pair{"Orlek_RFHFET303en", en}}) {
        Instance instance(name, kPassing);
        ASSERT_EQ(instance.components.size(), expected.size()) << name;
        for (std::size_t k = 0; k < expected.size(); ++k) {
            IKModelComponent* c = instance.components[k];
            const char16_t* element = nullptr;
            c->GetElementName(&element);
            EXPECT_EQ(Utf16ToUtf8(element), expected[k].first) << name << " component " << k + 1;
            int n = 0;
            c->GetNumbNodes(&n);
            // A negative count becomes an empty vector, so the node comparison fails instead of
            // sizing the vector from a negative number.
            std::vector<int> nodes(std::size_t(std::max(n, 0)));
            for (int i = 0; i < n; ++i) c->GetNode(i, &nodes[std::size_t(i)]);
            EXPECT_EQ(nodes, expected[k].second) << name << " component " << k + 1;
        }
        // The diode is a shell, so the composite is one.
        ComPtr<IKQuerryShell> shell;
        // The shell query must succeed before IsShell is called through the ComPtr.
        ASSERT_EQ(instance.Model()->QueryInterface(IID_IKQuerryShell, reinterpret_cast<void**>(shell.Put())), S_OK);
        EXPECT_EQ(shell->IsShell(), S_OK);
    }
}

// The bound texts the checker derives from the table's constraint column,
// in test order, against the list of the setter's 80 tests.
TEST_F(CompositeHfetTest, EightyBoundsInTestOrder) {
    // Most bounds are printed in scientific form. IFR<=3, ISMAX>0, IMAX<=1000 and SWDIO<=1 keep a
    // plain number.
    const std::vector<std::string> expected = {
        "SWET>=0.000000e+000", "SWET<=1.000000e+000", "NCELL>0.000000e+000", "TR>=-(2.731500e+002)",
        "RTH>=0.000000e+000", "TAUTH>0.000000e+000", "SWRTHVAR>=0.000000e+000", "SWRTHVAR<=1.000000e+000",
        "SWRTHEXT>=0.000000e+000", "SWRTHEXT<=1.000000e+000", "TYPE>=-(1.000000e+000)", "TYPE<=1.000000e+000",
        "SWIGATE>=0.000000e+000", "SWIGATE<=1.000000e+000", "SWIMPACT>=0.000000e+000", "SWIMPACT<=1.000000e+000",
        "SWGIDL>=0.000000e+000", "SWGIDL<=1.000000e+000", "SWJUNCAP>=0.000000e+000", "SWJUNCAP<=3.000000e+000",
        "QMC>=0.000000e+000", "TOX>=1.000000e-010", "EPSOX>=8.850000e-012", "HEPSOX>=8.850000e-012",
        "KO>=1.000000e-012", "NSLP>=1.000000e-003", "DNSUB>=0.000000e+000", "DNSUB<=1.000000e+000",
        "PHIB>=1.000000e-012", "NP>=0.000000e+000", "CT>=0.000000e+000", "TOXOV>=1.000000e-010",
        "NOV>=1.000000e+020", "NOV<=1.000000e+027", "ACCUON>=0.000000e+000", "ACCUON<=1.000000e+000",
        "HCOXSCAL>=0.000000e+000", "HTOX>0.000000e+000", "HCFR>=0.000000e+000", "HCF>=0.000000e+000",
        "HKOSCAL>0.000000e+000", "HPHIBSCAL>0.000000e+000", "HCGOV>=0.000000e+000", "NDF>0.000000e+000",
        "TSUB>0.000000e+000", "LFING>0.000000e+000", "WG>0.000000e+000", "TG>0.000000e+000", "PG>0.000000e+000",
        "TD>0.000000e+000", "PD>0.000000e+000", "TS>0.000000e+000", "LGD>0.000000e+000", "LGS>0.000000e+000",
        "RGSHEET>0.000000e+000", "RDSHEET>0.000000e+000", "RSSHEET>0.000000e+000", "LGEXT>=0.000000e+000",
        "LDEXT>=0.000000e+000", "LSEXT>=0.000000e+000", "NBARCONT>=0.000000e+000", "WBAR>0.000000e+000",
        "TBAR>0.000000e+000", "RBARSHEET>0.000000e+000", "INTMULT>0.000000e+000", "RO>=0.000000e+000",
        "IHC>=1.000000e-003", "MEXP>=0.000000e+000", "ISR>=0.000000e+000", "IFR>=1.000000e-003", "IFR<=3",
        "ISMAX>0", "IMAX>0.000000e+000", "IMAX<=1000", "SWDIO>=0.000000e+000", "SWDIO<=1",
        "RCONT>0.000000e+000", "CDBO>=0.000000e+000", "CGSO>=0.000000e+000", "CGDO>=0.000000e+000"};
    // Only the five-node variant's table is read here.
    const auto info = zar::host::DescribeRecord(Find("Orlek_RFHFET303"));
    // The checker throws runtime_error with a fixed prefix. Stripping the prefix leaves the bound
    // text, and a check that passes yields "".
    const auto failure = [](const std::u16string& constraint, double value) {
        try {
            KConstraintChecker::Check(constraint, value);
        } catch (const std::runtime_error& error) {
            return std::string(error.what()).substr(std::string("Parameter violates model constraint ").size());
        }
        return std::string();
    };
    std::vector<std::string> derived;
    for (const auto& row : info.params) {
        // A description without a line feed carries no constraint. For
        // "Description\nTAUTH>0.000000e+000" the constraint is the text after the line feed.
        const auto lineFeed = row.description.find('\n');
        if (lineFeed == std::string::npos) continue;
        const std::u16string constraint = Utf8ToUtf16(row.description.substr(lineFeed + 1));
        // Not a number fails the first bound; a huge value passes a lower bound and fails an upper one.
        derived.push_back(failure(constraint, std::numeric_limits<double>::quiet_NaN()));
        const std::string upper = failure(constraint, 1e300);
        if (!upper.empty()) derived.push_back(upper);
    }
    EXPECT_EQ(derived, expected);
}

// Each case initialises the composite and compares the first message with the expected bound. A
// failing case must leave every child with no written value. A passing case must give Foot all 131
// of its values.
TEST_F(CompositeHfetTest, SetterCasesOfTheBoundsAndValues) {
    struct Case {
        std::vector<zar::host::ParameterSetting> settings;
        std::string failure;  // "" when the bounds pass
    };
    // SWET 1.0005, TYPE 1.0005, IMAX 1000.5, IFR 3.002 and NOV 9.995e19 all lie just past their
    // bounds yet pass, while TYPE -1.0005 and IMAX 0 fail. With no settings only TAUTH fails. SWET
    // 2 is reported while NCELL 0 is not, because the bounds are tested in order.
    const Case cases[] = {
        {{}, "TAUTH>0.000000e+000"},
        {With({{"SWET", "2"}, {"NCELL", "0"}}), "SWET<=1.000000e+000"},
        {With({{"SWET", "1.0005"}}), ""},
        {With({{"TYPE", "1.0005"}}), ""},
        {With({{"TYPE", "-1.0005"}}), "TYPE>=-(1.000000e+000)"},
        {With({{"IMAX", "1000.5"}}), ""},
        {With({{"IMAX", "0"}}), "IMAX>0.000000e+000"},
        {With({{"IFR", "3.002"}}), ""},
        {With({{"NOV", "9.995e19"}}), ""},
        {With({{"TR", "-273.15"}}), ""},
        {With({{"SWET", "0.5"}, {"ACCUON", "0.9"}}), ""},
        {With({{"RTH", "0"}}), ""},
        {With({{"RTH", "-0"}}), ""},
    };
    for (const Case& c : cases) {
        std::string settings;
        // The settings are joined into one text only to label failures.
        for (const auto& s : c.settings) settings += s.name + "=" + s.value + " ";
        Instance instance("Orlek_RFHFET303", c.settings);
        const std::string error = instance.Error();
        if (!c.failure.empty()) {
            EXPECT_EQ(error, "Parameter violates model constraint " + c.failure) << settings;
            for (IKModelComponent* component : instance.components) EXPECT_EQ(Written(component), 0) << settings;
        } else {
            // Written only when every bound passed (a child may still refuse a value it is given).
            EXPECT_EQ(Written(instance.components[Foot]), 131) << settings;
        }
    }
    {
        // SWET 1.0005 reaches both cores at index 75 as exactly 1.0.
        Instance instance("Orlek_RFHFET303", With({{"SWET", "1.0005"}}));
        EXPECT_EQ(Value(instance.components[Foot], 75), 1.0);
        EXPECT_EQ(Value(instance.components[Head], 75), 1.0);
    }
    {
        // Both cores hold slots 74 and 75 as integers, and with SWET 0.5 and ACCUON 0.9 both slots
        // read 0.
        Instance instance("Orlek_RFHFET303", With({{"SWET", "0.5"}, {"ACCUON", "0.9"}}));
        for (Child core : {Foot, Head}) {
            EXPECT_TRUE(IsInteger(instance.components[core], 74) && IsInteger(instance.components[core], 75));
            EXPECT_EQ(Value(instance.components[core], 74), 0.0);
            EXPECT_EQ(Value(instance.components[core], 75), 0.0);
        }
        // SWET as a real everywhere else: Heat 8, Interconnect 6, the resistors 7, the diodes 7, Sdires 4.
        for (auto [child, index] : {std::pair{Heat, 8}, std::pair{Interconnect, 6}, std::pair{Rsource, 7},
                                    std::pair{Rdrain, 7}, std::pair{Sdiode, 7}, std::pair{Ddiode, 7},
                                    std::pair{Sdires, 4}, std::pair{Ddires, 4}})
            EXPECT_EQ(Value(instance.components[child], index), 0.5) << child;
    }
    // A zero RTH of either sign gives the network CTH = 0, which its own check passes.
    for (const char* rth : {"0", "-0"}) {
        // signbit is checked as well, because -0 compares equal to 0. The network's CTH must be +0
        // for both signs.
        Instance instance("Orlek_RFHFET303", With({{"RTH", rth}}));
        const double cth = Value(instance.components[Heat], 2);
        EXPECT_EQ(cth, 0.0) << rth;
        EXPECT_FALSE(std::signbit(cth)) << rth;
    }
}

// Per child: how many values each call writes (4 of them integers), and
// what the defaults (with TAUTH = 1e-4) give.
TEST_F(CompositeHfetTest, WritesEveryChildAtEverySweepPoint) {
    // Two sweep points check that each child is written at both. The counts, in construction
    // order, add up to 366: 10 + 30 + 10 + 10 + 12 + 12 + 7 + 7 + 2 + 2 + 2 + 131 + 131.
    Instance instance("Orlek_RFHFET303", kPassing, {1e9, 2e9});
    const int counts[] = {10, 30, 10, 10, 12, 12, 7, 7, 2, 2, 2, 131, 131};
    int total = 0, integers = 0;
    for (std::size_t k = 0; k < 13; ++k) {
        IKModelComponent* c = instance.components[k];
        for (int point = 0; point < 2; ++point) EXPECT_EQ(Written(c, point), counts[k]) << "child " << k + 1;
        total += Written(c);
        // Only written slots are tested for integer type. Foot's and Head's slots 74 and 75
        // account for the four.
        for (int i = 1; i < Count(c); ++i) integers += Value(c, i) != DBL_MAX && IsInteger(c, i);
    }
    EXPECT_EQ(total, 366);
    EXPECT_EQ(integers, 4);

    const auto& c = instance.components;
    // At the defaults Rsource receives 1·1.2e-6/3.5e-6 ≈ 0.343, while Rdrain receives 1.0. Exact
    // equality holds because both sides compute the same double expression.
    EXPECT_EQ(Value(c[Rsource], 1), 1 * 1.2e-6 / 3.5e-6);
    EXPECT_EQ(Value(c[Rdrain], 1), 1.0);
    // TTRANS is TAUTH (1e-4) plus 2.5e-9.
    EXPECT_EQ(Value(c[Interconnect], 4), 1.0e-4 + 2.5e-9);  // TTRANS
    EXPECT_EQ(Value(c[Interconnect], 3), 3.0);              // NDF
    EXPECT_EQ(Value(c[Heat], 2), 0.0);                      // CTH: RTH is 0 at its default
    // The cores always receive PD 1e-6, IMAX 1000 and 300.15, whatever the user set. The user's PD
    // of 1e-4 and IMAX of 100 go to Interconnect and Sdiode instead.
    for (Child core : {Foot, Head}) {
        EXPECT_EQ(Value(c[core], 128), 1e-6);  // PD, whatever the user's PD
        EXPECT_EQ(Value(c[core], 77), 1000.0);  // IMAX
        EXPECT_EQ(Value(c[core], 131), 300.15);
    }
    EXPECT_EQ(Value(c[Interconnect], 12), 1e-4);  // the user's PD
    EXPECT_EQ(Value(c[Sdiode], 9), 100.0);        // the user's IMAX
}

// The constants the cores receive equal the core element's own defaults.
TEST_F(CompositeHfetTest, CoreConstantsAreTheCoreDefaults) {
    // Checks indices 49 to 64, 69 to 72 and 76 to 129 in both Foot and Head. Each must equal the
    // core record's default text as parsed by DefaultValue.
    Instance instance("Orlek_RFHFET303", kPassing);
    const auto core = zar::host::DescribeRecord(Find("VA:VADaziz"));
    std::vector<int> indices;
    for (int i = 49; i <= 64; ++i) indices.push_back(i);
    for (int i = 69; i <= 72; ++i) indices.push_back(i);
    for (int i = 76; i <= 129; ++i) indices.push_back(i);
    for (int i : indices)
        for (Child section : {Foot, Head})
            EXPECT_EQ(Value(instance.components[section], i), DefaultValue(core.params[std::size_t(i)].defaultText))
                << core.params[std::size_t(i)].name;
}

// H parameters, NCELL and the products: each user parameter moved on its own
// changes what the children it feeds receive, and nothing else.
TEST_F(CompositeHfetTest, EveryUserParameterReachesAChild) {
    // Each row from 1 to 114 is moved alone against a base instance, and at least one child value
    // must differ. Row 114 is set to 310, and TAUTH and RTH take fixed new values. A zero default
    // becomes 1, and any other default is scaled by 0.9995, so 3 becomes 2.9985.
    const auto info = zar::host::DescribeRecord(Find("Orlek_RFHFET303"));
    // RTH > 0, so that TAUTH reaches the network's CTH.
    const std::vector<zar::host::ParameterSetting> baseSettings = {{"TAUTH", "1e-4"}, {"RTH", "5"}};
    Instance base("Orlek_RFHFET303", baseSettings);
    for (int row = 1; row <= 114; ++row) {
        const std::string name = info.params[std::size_t(row)].name;
        const double value = row == 114 ? 310.0 : DefaultValue(info.params[std::size_t(row)].defaultText);
        // A nearby value that passes the row's bounds.
        const double moved = name == "TAUTH" ? 2e-4 : name == "RTH" ? 6.0 : value == 0 ? 1.0 : value * 0.9995;
        char text[32];
        // %.17g prints enough digits for the double to come back unchanged from the text.
        std::snprintf(text, sizeof text, "%.17g", moved);
        std::vector<zar::host::ParameterSetting> settings;
        // The base's TAUTH and RTH are kept unless the row being moved is one of them, so that
        // neither is set twice.
        for (const auto& s : baseSettings)
            if (s.name != name) settings.push_back(s);
        settings.push_back({name, text});
        Instance instance("Orlek_RFHFET303", settings);
        int changed = 0;
        for (std::size_t k = 0; k < 13; ++k)
            for (int i = 1; i < Count(instance.components[k]); ++i)
                changed += Value(instance.components[k], i) != Value(base.components[k], i);
        EXPECT_GT(changed, 0) << name;
    }
    // Head's own values.
    Instance head("Orlek_RFHFET303",
                  With({{"HVFB", "-2"}, {"HTOX", "3e-7"}, {"HEPSOX", "7e-11"}, {"HKOSCAL", "2"}, {"HPHIBSCAL", "3"},
                        {"HCF", "0.25"}, {"HCOXSCAL", "4"}, {"HCGOV", "5e-15"}, {"HCFR", "0.5"}}));
    const auto& c = head.components;
    // Each tuple gives an index, Foot's value and Head's value. Head takes the H setting directly
    // or as a multiple of Foot's default. For example, HKOSCAL 2 gives 2·0.5 = 1 at index 13 while
    // Foot keeps 0.5, and HCGOV 5e-15 replaces Foot's 1e-15 at index 66.
    for (auto [index, foot, value] : {std::tuple{9, -1.0, -2.0}, std::tuple{11, 2e-9, 3e-7},
                                      std::tuple{12, 6.4e-11, 7e-11}, std::tuple{13, 0.5, 2 * 0.5},
                                      std::tuple{17, 0.95, 3 * 0.95}, std::tuple{23, 0.0, 0.25},
                                      std::tuple{65, 1e-14, 4 * 1e-14}, std::tuple{66, 1e-15, 5e-15},
                                      std::tuple{68, 0.0, 0.5}}) {
        EXPECT_EQ(Value(c[Foot], index), foot) << index;
        EXPECT_EQ(Value(c[Head], index), value) << index;
    }
}

// ---- Cards ----

TEST_F(CompositeHfetTest, CardWritesNameTheComponentsRows) {
    // Each card's writes must number the component's rows 1 to last in order. Each write's name
    // must equal the component's parameter name at that index, and integer kinds must match
    // integer rows. User kinds point, through their value, to the card's own parameter.
    struct Card {
        const char* name;
        const char* component;
        std::span<const KCardWrite> writes;
        int last;
    };
    for (const Card& card : {Card{"Orlek_TRQ9A", "VEZUVOR010", KOrlek_TRQ9A::s_Writes, 123},
                             Card{"Orlek_TRQ9B", "DUVUVAV602", KOrlek_TRQ9B_SDD::s_Writes, 163},
                             Card{"Orlek_GNW9A_V03", "Orlek_RFHFET303", KOrlek_GNW9A_V03::s_Writes, 114}}) {
        const auto component = zar::host::DescribeRecord(Find(card.component));
        const auto own = zar::host::DescribeRecord(Find(card.name));
        ASSERT_EQ(card.writes.size(), std::size_t(card.last)) << card.name;
        for (std::size_t k = 0; k < card.writes.size(); ++k) {
            const KCardWrite& w = card.writes[k];
            EXPECT_EQ(w.index, int(k) + 1) << card.name;
            EXPECT_EQ(Utf16ToUtf8(w.name), component.params[std::size_t(w.index)].name) << card.name << " " << w.index;
            const bool integer = w.kind == KCardWrite::FixedInt || w.kind == KCardWrite::UserInt;
            EXPECT_EQ(integer, component.params[std::size_t(w.index)].type == IKParamDef::Integer)
                << card.name << " " << w.index;
            if (w.kind == KCardWrite::User || w.kind == KCardWrite::UserInt) {
                // The card's parameter of that name; its temperature row feeds the component's.
                const std::string user = own.params[std::size_t(w.value)].name;
                // Only the first 15 characters are compared, so the card's temperature parameter
                // SIMULATION_TEMP can feed the component's SIMULATION_TEMPERATURE.
                EXPECT_EQ(user.substr(0, 15), Utf16ToUtf8(w.name).substr(0, 15)) << card.name << " " << w.index;
            }
        }
    }
}

// The fixed values the cards write, as index, component parameter and
// value, "(integer)" where written as an integer; copied as they stand.
const char* const kTrq9bFixed = R"(
1 `LEVEL` 602 (integer); 2 `TYPE` 1 (integer); 17 `NCELLR` 1; 18 `LGFR` 0.0001; 19 `PCELLR` 4e-5;
20 `WVBARGATER` 1.5e-5; 21 `WVBARDRAINR` 3e-5; 22 `TR` 21; 23 `VFB` -0.3318; 24 `STVFB` -0.00838; 25 `KO` 1.296;
26 `KPINV` 0; 27 `PHIB` 0.8301; 28 `STPHIB` 0.003802; 29 `BET` 0.05969; 30 `ETABET` 1.667; 31 `THESR` 0.01236;
32 `ETASR` 1e-6; 33 `THEPH` 0.02595; 34 `ETAPH` 1.35; 35 `ETAMOB` 1.3; 36 `STETAMOB` 0; 37 `NU` 2; 38 `NUEXP` 5.25;
39 `CS` 0.5964; 40 `ETACS` 0.8845; 41 `THESAT` 2.009; 42 `ETASAT` 1.47; 43 `THESATG` 0.1862; 44 `THETH` 0;
45 `SDIBL` 0.04855; 46 `MO` 0.4665; 47 `SSF` 0.002283; 48 `ALP` 0.08691; 49 `VP` 0.05; 50 `MEXP` 2; 51 `A1CH` 2.4;
52 `STA1CH` 0; 53 `A2CH` 32; 54 `A3CH` 1; 55 `TOX` 2.5e-8; 56 `COX` 1e-13; 57 `PART` 0.5; 58 `ADJ` 1; 59 `XDEP1` 1;
60 `DELQ` 0; 61 `LENGTH` 2.5e-7; 62 `VFBOV` -4; 63 `KOV` 1; 64 `CGSO` 0; 65 `CGDO` 0; 66 `RON` 48.44;
67 `ETARON` 1.182; 68 `RSAT` 8284; 69 `NSAT` 0.24; 70 `VSAT` 3.196; 71 `ETAVSAT` 0.9399; 72 `EC` 2.2e6;
73 `PSAT` 1.794; 74 `VPDR` 24; 75 `VPDR1` 22; 76 `DCH` 1e21; 77 `DSUB` 1e21; 78 `VSUB` 0.6; 79 `VGAP` 1.2;
80 `VDEP` 0.004; 81 `A1DR` 0.00055; 82 `STA1DR` 0; 83 `A2DR` 60; 84 `A3DR` 1; 85 `RBB` 8.1; 86 `ETARBB` 0;
87 `RPW` 2000; 88 `LPW` 6.6e-6; 89 `CSOURCE` 0.0026; 90 `CDIODE1` 4.5e-14; 91 `VBIDIODE1` 0.9; 92 `PDIODE1` 0.332;
93 `CDIODE2` 8e-14; 94 `VBIDIODE2` 0.9; 95 `PDIODE2` 0.3441; 96 `NDIODE2` 0.5; 97 `SDIODE2` 0; 98 `CDIODE3` 8.5e-14;
99 `VBIDIODE3` 0.9; 100 `PDIODE3` 0.4689; 101 `REPI` 0.012; 102 `TEPI` 3e-6; 103 `DEPEPI1` 0.1; 104 `DEPEPI3` 0.1;
105 `LDEX` 3e-6; 106 `GMIN` 1e-11; 107 `RTHWS` 107; 108 `CTHWS` 1.25e-7; 109 `ATH` 1; 110 `EXRTH` 0; 111 `TSCALE` 1;
112 `RTHCOR` 1; 113 `KAPPA` 150; 114 `TSUBTH` 0.00018; 115 `LTH` 6.8e-6; 116 `VDSBR` 65; 117 `NGATECON` 13;
118 `WGATE` 3e-6; 119 `WDRAIN` 4.17e-6; 120 `LEPI` 1.08e-5; 121 `LEXTG` 1.7e-5; 122 `LEXTD` 1.7e-5;
123 `RMETAL` 0.01; 124 `RPOLY` 3; 125 `RPOLYVER` 185; 126 `WGATEPOLY` 4e-7; 127 `TFING` 2.8e-6; 128 `RSUB` 0.0001;
129 `RSOURCE` 0.15; 130 `RSHIELD` 1.77; 131 `TZ` 0.00012; 132 `TSUB` 0.00012; 133 `INDUCON` 1; 134 `MUTUALON` 1;
135 `REDDYON` 1; 136 `CIGB1` 3.646e-15; 137 `CIGB2` 4.83e-15; 138 `CIGB3` 7.278e-15; 139 `CIGB41` 0;
140 `CIGB42` 3.853e-14; 141 `CIGGS` 6.46e-14; 142 `CIDB1` 8.021e-15; 143 `CIDB2` 1e-20; 144 `CIDB3` 1.844e-14;
145 `CIGD11` 5.953e-16; 146 `CIGD12` 8.804e-17; 147 `CIGD2` 2.361e-15; 148 `CIGD3` 5.625e-16; 149 `CIGD4` 1.914e-15;
150 `RIGB1` 10; 151 `RIGB3` 34; 152 `RIDB1` 40; 153 `RIDB3` 45; 154 `DISTR1` 0.5193; 155 `DISTR2` 0.6657;
156 `DISTR3` 12.9; 157 `DISTL1` 0.3261; 158 `DISTL2` 0.2486; 159 `DISTL3` 0.4253; 160 `DISTC1` 0.45;
161 `DISTC2` 0.35; 162 `DISTC3` 0.2
)";
// The indices missing here, 2, 4, 9, 72, 108 and 114, are the card's user-fed rows listed in
// CardsWriteTheirFixedValues.
const char* const kGnw9aFixed = R"(
1 `SWET` 1; 3 `TR` 21; 5 `RTH` 9.227; 6 `STRTH` 1.128; 7 `TAUTH` 0.0001; 8 `SWRTHVAR` 1; 10 `LEVEL` 303;
11 `TYPE` 1; 12 `SWIGATE` 0; 13 `SWIMPACT` 0; 14 `SWGIDL` 0; 15 `SWJUNCAP` 0; 16 `QMC` 0; 17 `VFB` -3.75;
18 `STVFB` -0.0476; 19 `TOX` 2.2e-8; 20 `EPSOX` 3.453e-11; 21 `HEPSOX` 3.453e-11; 22 `KO` 0.001; 23 `VNSUB` 0;
24 `NSLP` 0.05; 25 `DNSUB` 0; 26 `PHIB` 1.302; 27 `STPHIB` 0.04396; 28 `NP` 0; 29 `CT` 0; 30 `TOXOV` 2e-9;
31 `NOV` 5e25; 32 `CF` 0.03543; 33 `CFB` 0; 34 `BETN` 1337; 35 `STBET` 1.664; 36 `MUE` 0; 37 `STMUE` 0;
38 `THEMU` 2; 39 `STTHEMU` 0; 40 `CS` 8.882e-16; 41 `STCS` -5; 42 `XCOR` 0; 43 `STXCOR` 0; 44 `FETA` 1; 45 `RS` 0;
46 `STRS` 0; 47 `RSB` 0; 48 `RSG` 0; 49 `THESAT` 1.916; 50 `STTHESAT` 0.6625; 51 `THESATB` 0;
52 `THESATG` -0.002867; 53 `AX` 2; 54 `ALP` 0.05; 55 `ALP1` 0; 56 `ALP2` 0; 57 `VP` 0.05; 58 `COX` 3.8e-12;
59 `CGOV` 6.732e-13; 60 `CGBOV` 0; 61 `CFR` 0; 62 `ACCUON` 0; 63 `HVFB` -8.417; 64 `HCOXSCAL` 0.182;
65 `HTOX` 1.15e-7; 66 `HCFR` 0; 67 `HCF` 0.03543; 68 `HKOSCAL` 5.2272; 69 `HPHIBSCAL` 1; 70 `HCGOV` 2.3e-14;
71 `NDF` 3; 73 `LFING` 0.0004; 74 `WG` 1.3e-6; 75 `TG` 3.6e-7; 76 `PG` 7e-5; 77 `TD` 6e-6; 78 `PD` 0.00014;
79 `TS` 6e-6; 80 `LGD` 3.5e-6; 81 `LGS` 1.423e-6; 82 `RGSHEET` 0.07355; 83 `RDSHEET` 0.02; 84 `RSSHEET` 0.02;
85 `LGEXT` 8e-6; 86 `LDEXT` 2.2e-5; 87 `LSEXT` 4e-5; 88 `STRGSHT` -1.003; 89 `STRDSHT` 0; 90 `STRSSHT` 0;
91 `NBARCONT` 1; 92 `WBAR` 2e-5; 93 `TBAR` 9e-7; 94 `RBARSHEET` 0.02; 95 `STRBARSHT` -0.9833; 96 `INTMULT` 1;
97 `RO` 0.7967; 98 `IHC` 4; 99 `STRO` -1.545; 100 `STIHC` 1; 101 `MEXP` 0.5441; 102 `ISR` 2.69e-12; 103 `STIS` 5866;
104 `IFR` 1.855; 105 `STIF` -0.6424; 106 `ISMAX` 0.0024; 107 `IMAX` 10; 109 `RCONT` 1.331; 110 `STRCONT` 0.2129;
111 `CDBO` 9.143e-13; 112 `CGSO` 1.614e-12; 113 `CGDO` 1.077e-13
)";

// One parsed entry of the fixed-value texts.
struct FixedWrite {
    int index;
    std::string name;
    double value;
    bool integer;
};

// "17 `NCELLR` 1; 1 `LEVEL` 602 (integer); ..."
std::vector<FixedWrite> ReadFixedWrites(const std::string& text) {
    std::vector<FixedWrite> writes;
    std::stringstream in(text);
    // Entries are split at ';', and the line breaks inside the raw strings are then only
    // whitespace to >>.
    for (std::string entry; std::getline(in, entry, ';');) {
        std::istringstream fields(entry);
        FixedWrite w{};
        std::string name, value, rest;
        // An entry needs an index, a name wrapped in backticks with at least one character inside,
        // and a value. Anything else throws, so a malformed entry stops the test.
        if (!(fields >> w.index >> name >> value) || name.size() < 3 || name.front() != '`' || name.back() != '`')
            throw std::invalid_argument("not a fixed value: " + entry);
        fields >> rest;
        // Only "(integer)" may follow the value.
        if (!rest.empty() && rest != "(integer)") throw std::invalid_argument("not a fixed value: " + entry);
        std::size_t used = 0;
        // stod must consume the whole value text: "1e21" passes, while a value with trailing
        // characters throws.
        w.value = std::stod(value, &used);
        if (used != value.size()) throw std::invalid_argument("not a number: " + entry);
        w.name = name.substr(1, name.size() - 2);
        w.integer = !rest.empty();
        writes.push_back(w);
    }
    return writes;
}

// Each fixed value reaches the component at its index, under that name, as
// an integer where listed so, bit for bit; with the user values they make
// up every model parameter of the component.
TEST_F(CompositeHfetTest, CardsWriteTheirFixedValues) {
    // For TRQ9B, 148 fixed and 15 user indices must cover 1 to 163. For GNW9A, 108 fixed and 6
    // user indices must cover 1 to 114. Comparing the sorted list with iota's 1..last rules out
    // both gaps and duplicates.
    struct Card {
        const char* name;
        const char* fixed;
        std::size_t count;
        std::vector<int> userIndices;
        int last;
    };
    for (const Card& c : {Card{"Orlek_TRQ9B", kTrq9bFixed, 148, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 163}, 163},
                          Card{"Orlek_GNW9A_V03", kGnw9aFixed, 108, {2, 4, 9, 72, 108, 114}, 114}}) {
        SCOPED_TRACE(c.name);
        const std::vector<FixedWrite> fixed = ReadFixedWrites(c.fixed);
        ASSERT_EQ(fixed.size(), c.count);
        std::vector<int> indices = c.userIndices;
        for (const FixedWrite& w : fixed) indices.push_back(w.index);
        std::sort(indices.begin(), indices.end());
        std::vector<int> all(std::size_t(c.last));
        std::iota(all.begin(), all.end(), 1);
        EXPECT_EQ(indices, all);

        // The card is initialised with no settings over two points. Its single component's table
        // is found by element name, and each fixed value must match bit for bit at both points.
        Instance card(c.name, {}, {1e9, 2e9});
        ASSERT_TRUE(card.initialised) << card.Error();
        IKModelComponent* component = card.components.at(0);
        const char16_t* element = nullptr;
        component->GetElementName(&element);
        const auto table = zar::host::DescribeRecord(Find(Utf16ToUtf8(element)));
        for (const FixedWrite& w : fixed) {
            SCOPED_TRACE(w.name);
            EXPECT_EQ(table.params.at(std::size_t(w.index)).name, w.name);
            EXPECT_EQ(IsInteger(component, w.index), w.integer);
            for (int point = 0; point < 2; ++point) EXPECT_EQ(Value(component, w.index, point), w.value);
        }
    }
}

// TRQ9A's fixed values are VEZUVOR010's own defaults (for type 1).
TEST_F(CompositeHfetTest, Trq9aFixedValuesAreTheShellDefaults) {
    // Each Fixed or FixedInt write must equal the default of VEZUVOR010 built with no settings,
    // read as a real at the first point.
    Instance card("Orlek_TRQ9A", {});
    auto defaults = zar::host::BuildInstanceParameters(Find("VEZUVOR010"), {});
    for (const KCardWrite& w : KOrlek_TRQ9A::s_Writes) {
        if (w.kind != KCardWrite::Fixed && w.kind != KCardWrite::FixedInt) continue;
        double expected = 0.0;
        const KIndex first{0, 0};
        ASSERT_EQ(defaults->At(w.index)->GetReal(&first, &expected), S_OK);
        EXPECT_EQ(Value(card.components[0], w.index), expected) << Utf16ToUtf8(w.name);
    }
}

TEST_F(CompositeHfetTest, CardsWriteTheirComponentsPerPoint) {
    struct Case {
        const char* card;
        std::vector<zar::host::ParameterSetting> settings;
        std::vector<std::pair<int, double>> expected;  // component index, value at the first point
        int written;
    };
    // Values are checked at the first point. TRQ9A with NCELL 3 gives 3.0 at index 82. GNW9A gives
    // TSUB 2e-4 at 72 and temperature 320 at 114, alongside its fixed LEVEL 303 at 10 and TR 21 at
    // 3. written is the component's full row count.
    const Case cases[] = {
        {"Orlek_TRQ9A", {{"RTHSW", "0.7"}, {"NCELL", "3"}}, {{81, 0.0}, {82, 3.0}, {123, 300.15}, {2, 60.0}}, 123},
        {"Orlek_TRQ9B", {{"RTHSW", "1.9"}, {"RTHCALC", "2.5"}}, {{7, 1.0}, {8, 2.0}, {1, 602.0}, {9, 50.5}}, 163},
        {"Orlek_GNW9A_V03",
         {{"TSUB", "2e-4"}, {"SIMULATION_TEMP", "320"}},
         {{72, 2e-4}, {114, 320.0}, {10, 303.0}, {3, 21.0}, {7, 1e-4}},
         114},
    };
    for (const Case& c : cases) {
        Instance card(c.card, c.settings, {1e9, 2e9, 3e9});
        ASSERT_EQ(card.components.size(), 1u);
        IKModelComponent* component = card.components[0];
        for (const auto& [index, value] : c.expected) EXPECT_EQ(Value(component, index), value) << c.card << index;
        // The model card, not the switches; the same values at every point.
        for (int point = 0; point < 3; ++point) EXPECT_EQ(Written(component, point), c.written) << c.card;
        // Points 1 and 2 must repeat point 0's value in every slot.
        for (int i = 1; i < Count(component); ++i)
            for (int point = 1; point < 3; ++point)
                EXPECT_EQ(Value(component, i, point), Value(component, i)) << c.card << " " << i;
    }
}

// The GaN card at its defaults passes every bound of the composite, which
// therefore writes its children.
TEST_F(CompositeHfetTest, GaNCardPassesTheCompositeBounds) {
    // The card's single component is the composite itself. Its 13 children are reached through
    // GetModel and the aggregate, then reversed into construction order as Instance does.
    Instance card("Orlek_GNW9A_V03", {});
    EXPECT_EQ(Written(card.components[0]), 114);
    IKElectModel* composite = nullptr;
    ASSERT_EQ(card.components[0]->GetModel(&composite), S_OK);
    ComPtr<IKNLAgregateModel> aggregate;
    ASSERT_EQ(composite->QueryInterface(IID_IKNLAgregateModel, reinterpret_cast<void**>(aggregate.Put())), S_OK);
    std::vector<IKModelComponent*> children;
    IKModelComponent* c = nullptr;
    while (aggregate->GetNextComponent(&c) == S_OK && c) children.push_back(c);
    std::reverse(children.begin(), children.end());
    ASSERT_EQ(children.size(), 13u);
    EXPECT_EQ(Written(children[Head]), 131);
    EXPECT_EQ(Value(children[Head], 1), 303.0);  // LEVEL
    EXPECT_EQ(Value(children[Head], 3), 21.0);   // TR
    // The card's fixed values through the composite's mapping.
    EXPECT_EQ(Value(children[Rsource], 1), 0.7967 * 1.423e-6 / 3.5e-6);
    EXPECT_NEAR(Value(children[Rsource], 1), 0.323915, 1e-6);
    EXPECT_EQ(Value(children[Heat], 2), 1e-4 / 9.227);  // CTH = TAUTH / RTH
    EXPECT_EQ(Value(children[Interconnect], 4), 1e-4 + 2.5e-9);  // TTRANS

    // The card's static operating points hold one entry, naming the composite, followed by an
    // entry with a null name.
    const auto static_ops = static_cast<KElementRecord*>(Find("Orlek_GNW9A_V03"))->GetStaticOpPoints();
    EXPECT_EQ(Utf16ToUtf8(static_ops[0].Name()), "Orlek_RFHFET303");
    EXPECT_EQ(static_ops[0].Flags(), 8);
    EXPECT_EQ(static_ops[1].Name(), nullptr);
}

}  // namespace
