/*
 * Tests that build an instance's parameter list from an element's definition table and the user's
 * NAME=VALUE settings. They cover plain, conditional and global-temperature defaults, per-point
 * sweeps, the parameter interfaces a model reads through, and the errors for bad settings or bad
 * defaults. A fixture supplies hand-built table rows and builds every list with an environment of
 * 290 K and instance number 4. Two further tests run zarsim's show command and check its printed
 * values and its errors.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/text.h"
#include "simulator/InstanceParameters.h"
#include "simulator/ParameterValueText.h"
#include "support/ZarsimRun.h"

namespace {

using namespace zar::host;
using zar::test::RunZarsim;
using zar::test::ZarsimRun;

// One row of a parameter-definition table as an element record hands it out.
class TestRow final : public IKParamDef {
public:
    // The row keeps the pointers it is given, so the strings must outlive it; the string literals
    // used here do.
    TestRow(const char16_t* name, int type, unsigned flags, const char16_t* defaultText,
            const char16_t* description = u"Description")
        : m_name(name), m_default(defaultText), m_description(description), m_type(type), m_flags(flags) {}
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    // Reference counts are not tracked: the rows are owned by the fixture or the test and outlive
    // every list built from them.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT GetName(const char16_t** name) override { return Out(name, m_name); }
    HRESULT GetDefault(const char16_t** text) override { return Out(text, m_default); }
    HRESULT GetDescription(const char16_t** text) override { return Out(text, m_description); }
    // Every row reports the same unit.
    HRESULT GetUnit(int* unit) override { return Out(unit, 15); }
    HRESULT GetType(int* type) override { return Out(type, m_type); }
    HRESULT GetFlags(unsigned* flags) override { return Out(flags, m_flags); }
    // SetFlags is the only member that changes a row after it is constructed.
    HRESULT SetFlags(unsigned flags) override {
        m_flags = flags;
        return S_OK;
    }
    HRESULT Reserved(void*) override { return E_FAIL; }
    HRESULT GetNumbEnums(int* count) override { return Out(count, 0); }
    HRESULT GetEnumValue(int, std::int32_t*) override { return E_FAIL; }

private:
    // Writes the value through the caller's pointer and reports success, so every getter that uses
    // it succeeds.
    template <class T, class V>
    static HRESULT Out(T* out, V value) {
        *out = value;
        return S_OK;
    }
    const char16_t* m_name;
    const char16_t* m_default;
    const char16_t* m_description;
    int m_type;
    unsigned m_flags;
};

// A table with a row of every kind of default.
class InstanceParametersTest : public ::testing::Test {
protected:
    // The default X gains the instance number, which gives X4 when ID is not set.
    TestRow id{u"ID", IKParamDef::ElementName, 0, u"X", u"Element ID"};
    TestRow type{u"type", IKParamDef::Integer, 0, u"1"};
    // VSAT's default is read from the [Default=...] head of its description and chosen by type:
    // 0.005 when type is 1, otherwise 0.5.
    TestRow vsat{u"VSAT", IKParamDef::Real, IKParamDef::ConditionalDefault, u"",
                 u"[Default=(((type == 1)) ? 5.000000e-003 : 5.000000e-001)]Description"};
    // The default is an expression evaluated to -1; the constraint line in the description is not
    // applied while building, and a later test accepts positive VTO values.
    TestRow vto{u"VTO", IKParamDef::Real, 0, u"-(1.000000e+000)", u"Description\nVTO<=0.000000e+000"};
    // A real default on a complex row reads back as 2,0.
    TestRow gain{u"GAIN", IKParamDef::Complex, 0, u"2"};
    TestRow file{u"FILE", IKParamDef::FileName, 0, u"a.s2p"};
    // _TEMP names the environment's temperature, so this default is the 290 K that Build sets.
    TestRow temp{u"SIMULATION_TEMPERATURE", IKParamDef::Real, IKParamDef::GlobalTemperature, u"_TEMP",
                 u"Global Temperature"};
    // The row is marked as set by the element, so any user setting for it is refused.
    TestRow contact{u"CNTACT_1", IKParamDef::Integer, IKParamDef::SynthesizedSwitch, u"1"};
    // Table order fixes the list indices: 0 is ID, 1 type, 2 VSAT, 3 VTO, 4 GAIN, 5 FILE, 6 the
    // temperature and 7 CNTACT_1. The tests address parameters by these indices.
    std::vector<IKParamDef*> rows{&id, &type, &vsat, &vto, &gain, &file, &temp, &contact};

    // Each text is split first, so a malformed setting throws before any list exists; ELEM is the
    // element name quoted in the errors.
    std::unique_ptr<HostParameterList> Build(const std::vector<std::string>& settings,
                                             const std::vector<IKParamDef*>& table) {
        std::vector<ParameterSetting> parsed;
        for (const auto& text : settings) parsed.push_back(SplitSetting(text));
        InstanceEnvironment environment;
        environment.temperature = 290.0;
        environment.instanceNumber = 4;
        return BuildInstanceParameters("ELEM", table, parsed, environment);
    }
    std::vector<std::string> Texts(const std::vector<std::string>& settings) {
        const auto list = Build(settings, rows);
        std::vector<std::string> out;
        for (int i = 0; i < list->Count(); ++i) out.push_back(ParameterValueText(list->At(i)));
        return out;
    }
    // Returns the ParameterError's message or "accepted"; any other exception propagates and fails
    // the test.
    std::string Error(const std::vector<std::string>& settings, const std::vector<IKParamDef*>& table) {
        try {
            Build(settings, table);
        } catch (const ParameterError& error) {
            return error.what();
        }
        return "accepted";
    }
    std::string Error(const std::vector<std::string>& settings) { return Error(settings, rows); }
};

TEST_F(InstanceParametersTest, RowsHoldTheirDefaultsUnlessSet) {
    EXPECT_EQ(Texts({}), (std::vector<std::string>{"X4", "1", "0.005", "-1", "2,0", "a.s2p", "290", "1"}));
    // Setting type=2 also moves VSAT to 0.5 through its conditional default, and an ID that is set
    // is used as given, without the instance number.
    EXPECT_EQ(Texts({"type=2", "VTO=-2.5", "GAIN=1,-1", "FILE=/x/b.s4p", "SIMULATION_TEMPERATURE=350", "ID=Q1"}),
              (std::vector<std::string>{"Q1", "2", "0.5", "-2.5", "1,-1", "/x/b.s4p", "350", "1"}));
    // Names match in any letter case when no row has the exact name.
    EXPECT_EQ(Texts({"vto=3m"})[3], "0.003");
}

TEST_F(InstanceParametersTest, SweptValuesGiveOneValuePerPointAndSoDoTheirDependents) {
    // VSAT is set by no one, so it is derived point by point from type: 1;2;1 gives
    // 0.005;0.5;0.005.
    const auto list = Build({"type=1;2;1", "VTO=-1;-2;-3"}, rows);
    EXPECT_EQ(ParameterValueText(list->At(1)), "1;2;1");
    EXPECT_EQ(ParameterValueText(list->At(2)), "0.005;0.5;0.005");
    int rows = 0;
    list->At(3)->GetNumRows(&rows);
    EXPECT_EQ(rows, 3);
    // The model reads every point; a single value answers every point.
    double value = 0;
    // The first field of KIndex picks the sweep point; point 3 lies past the three points.
    const KIndex third{2, 0}, beyond{3, 0};
    EXPECT_EQ(list->At(3)->GetReal(&third, &value), S_OK);
    EXPECT_EQ(value, -3.0);
    // A swept parameter fails past its last point, while the unswept temperature at index 6 still
    // answers with its single value.
    EXPECT_EQ(list->At(3)->GetReal(&beyond, &value), E_FAIL);
    EXPECT_EQ(list->At(6)->GetReal(&beyond, &value), S_OK);
    EXPECT_EQ(value, 290.0);
}

TEST_F(InstanceParametersTest, TheListAnswersAsTheSimulatorsParameterInterfaces) {
    const auto list = Build({"GAIN=3,4"}, rows);
    IKEnumParamData& enumeration = *list;
    int count = 0;
    EXPECT_EQ(enumeration.GetCount(&count), S_OK);
    EXPECT_EQ(count, 8);
    IKParameterData* parameter = nullptr;
    // Indices run from 0 to 7, so 8 fails and leaves the output pointer null.
    EXPECT_EQ(enumeration.GetParameter(8, &parameter), E_FAIL);
    EXPECT_EQ(parameter, nullptr);
    ASSERT_EQ(enumeration.GetParameter(1, &parameter), S_OK);

    const KIndex point{};
    int integer = 0;
    double real = 0;
    KComplex complex;
    const char16_t* text = nullptr;
    EXPECT_EQ(parameter->GetInteger(&point, &integer), S_OK);
    EXPECT_EQ(integer, 1);
    EXPECT_EQ(parameter->GetReal(&point, &real), S_OK);  // integers read as reals too
    // type is an integer, so reading it as a string fails.
    EXPECT_EQ(parameter->GetString(&text), E_FAIL);
    EXPECT_EQ(list->At(4)->GetComplex(&point, &complex), S_OK);
    EXPECT_EQ(complex, (KComplex{3, 4}));
    // A complex value is not narrowed to a real.
    EXPECT_EQ(list->At(4)->GetReal(&point, &real), E_FAIL);
    EXPECT_EQ(list->At(5)->GetString(&text), S_OK);
    EXPECT_EQ(WideView(text), u"a.s2p");

    void* definition = nullptr;
    // The parameter hands back the very definition row it was built from.
    EXPECT_EQ(list->At(2)->QueryInterface(IID_IKParamDef, &definition), S_OK);
    EXPECT_EQ(definition, static_cast<IKParamDef*>(&vsat));
    unsigned flags = 0;
    EXPECT_EQ(list->At(2)->GetFlags(&flags), S_OK);
    EXPECT_EQ(flags, IKParamDef::ConditionalDefault);
}

TEST_F(InstanceParametersTest, BadSettingsAreRefusedWithTheReason) {
    // An unknown name is answered with every row's name, in table order.
    EXPECT_EQ(Error({"Q=1"}), "element ELEM has no parameter 'Q' (its parameters: ID, type, VSAT, VTO, GAIN, FILE, "
                              "SIMULATION_TEMPERATURE, CNTACT_1)");
    EXPECT_EQ(Error({"VTO=1", "VTO=2"}), "parameter VTO is set twice");
    EXPECT_EQ(Error({"CNTACT_1=0"}), "parameter CNTACT_1 is set by the element itself, not by the user");
    EXPECT_EQ(Error({"VTO=fast"}), "parameter VTO: 'fast' is not a number");
    EXPECT_EQ(Error({"type=0.5"}), "parameter type must be an integer, not '0.5'");
    EXPECT_EQ(Error({"VTO=1,2"}), "parameter VTO is not complex; '1,2' is a complex value");
    // Independent sweeps of different lengths are accepted, and setting VSAT removes its
    // dependence on type. A default that mixes sweeps of different lengths is refused, as a later
    // test shows.
    EXPECT_EQ(Error({"type=1;2", "VTO=1;2;3", "VSAT=1"}), "accepted");
    EXPECT_THROW(SplitSetting("VTO"), ParameterError);
    EXPECT_THROW(SplitSetting("=1"), ParameterError);
    // Only the first '=' separates the name from the value.
    EXPECT_EQ(SplitSetting("A=b=c").value, "b=c");
}

TEST_F(InstanceParametersTest, DefaultsThatCannotBeEvaluatedAreRefused) {
    TestRow empty{u"E", IKParamDef::Real, 0, u""};
    // An empty default is an error only when nothing sets the row.
    EXPECT_EQ(Error({}, {&empty}), "parameter E has no default; give it a value");
    EXPECT_EQ(Error({"E=1"}, {&empty}), "accepted");
    TestRow noHead{u"C", IKParamDef::Real, IKParamDef::ConditionalDefault, u"", u"Description"};
    EXPECT_EQ(Error({}, {&noHead}), "parameter C has a conditional default without \"[Default=...]\"");
    TestRow self{u"S", IKParamDef::Real, 0, u"S + 1"};
    EXPECT_EQ(Error({}, {&self}), "the default of parameter S depends on itself");
    // _FREQ is not in the environment, unlike _TEMP.
    TestRow unknown{u"U", IKParamDef::Real, 0, u"_FREQ"};
    EXPECT_EQ(Error({}, {&unknown}), "the default of parameter U refers to the unknown name _FREQ");
    TestRow half{u"H", IKParamDef::Integer, 0, u"1.5"};
    EXPECT_EQ(Error({}, {&half}), "the default of parameter H is 1.5, not an integer");
    TestRow a{u"A", IKParamDef::Real, 0, u"B + C"};
    TestRow b{u"B", IKParamDef::Real, 0, u"1"};
    TestRow c{u"C", IKParamDef::Real, 0, u"1"};
    // A's default combines B with 2 points and C with 3, so no value can be formed for each point.
    EXPECT_EQ(Error({"B=1;2", "C=1;2;3"}, {&a, &b, &c}),
              "the default of parameter A depends on sweeps of different lengths");
    TestRow syntax{u"Y", IKParamDef::Real, 0, u"1 +"};
    // Only the prefix of the message is checked, not the parser's own wording.
    EXPECT_NE(Error({}, {&syntax}).find("the default of parameter Y cannot be evaluated"), std::string::npos);
}

TEST(ZarsimShowTest, PrintsTheValuesAModelWouldRead) {
    // Each printed row gives index, name and the value a model would read: R=2p shows as 2e-12,
    // the unset T as 300.15 and ID as X1.
    const ZarsimRun run = RunZarsim("show TEST_RES R=2p");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("values\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("  1    R                        2e-12\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("  2    T                        300.15\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("  0    ID                       X1\n"), std::string::npos) << run.output;
}

TEST(ZarsimShowTest, RefusesBadSettingsBeforeShowingAnything) {
    const struct {
        const char* arguments;
        const char* message;
    } kCases[] = {
        {"show TEST_RES R=2x", "zarsim: parameter R: '2x' is not a number\n"},
        {"show TEST_RES Q=1", "zarsim: element TEST_RES has no parameter 'Q' (its parameters: ID, R, T)\n"},
        {"show TEST_SYNTH NODES=2.5", "zarsim: parameter NODES must be an integer, not '2.5'\n"},
        {"show TEST_RES R", "zarsim: 'R' is not a parameter setting NAME=VALUE\n"},
    };
    // A bad setting exits with status 2, writes the reason to standard error prefixed with the
    // tool's name, and prints nothing to standard output.
    for (const auto& c : kCases) {
        const ZarsimRun run = RunZarsim(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_EQ(run.errors, c.message) << c.arguments;
        EXPECT_EQ(run.output, "") << c.arguments;
    }
}

}  // namespace
