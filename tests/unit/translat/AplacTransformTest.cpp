#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/loader.h"
#include "sdk/IKNetlistContext.h"
#include "sdk/ISimulatorDefaultValues.h"
#include "sdk/ITransformClient.h"
#include "simframe/KFactoryRecordBase.h"
#include "support/FakeNetlistItem.h"
#include "support/HostCapture.h"
#include "translat/KAplacTransformRegistration.h"
#include "translat/KItemTransformer.h"
#include "translat/KTransformObjImp_Basic_APLAC.h"
#include "utility/ModulePath.h"

namespace {

using zar::test::FakeNetlistItem;
using zar::test::HostCaptureTest;
using zar::test::ParamNames;

// Suffix that follows the quoted path on every load line.
constexpr const char* kLineEnd = " TYPE=MODEL INITFUNCTION=init_model_c";

// Keeps every reported text in order, "(null)" for a null pointer, and always accepts it.
struct RecordingClient final : ITransformClient {
    std::vector<std::string> errors;
    HRESULT ReportError(const char* text) override {
        errors.emplace_back(text ? text : "(null)");
        return S_OK;
    }
    HRESULT Reserved1(void*) override { return S_OK; }
};

// Answers no interface and returns the client and value it holds; the client is handed out as
// stored, null if unset.
struct TestContext final : IKNetlistContext {
    ITransformClient* client = nullptr;
    int value = 0;
    HRESULT QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return StaticAddRef(); }
    ULONG Release() override { return StaticRelease(); }
    HRESULT GetContextValue(int* out) override {
        *out = value;
        return S_OK;
    }
    HRESULT GetTransformClient(ITransformClient** out) override {
        *out = client;
        return S_OK;
    }
};

// Default values of a test simulator, by element name; records the names asked.
class TestDefaults final : public ISimulatorDefaultValues {
public:
    // Defaults per element name; asked records each lookup in call order, whether or not the name
    // was found.
    std::map<std::string, std::vector<KVarParam>> byElement;
    std::vector<std::string> asked;

    HRESULT QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return StaticAddRef(); }
    ULONG Release() override { return StaticRelease(); }
    // A known element gets a pointer into its vector, valid while the map entry is unchanged; an
    // unknown one gets null, zero and S_FALSE.
    HRESULT GetDefaultParams(const char* element, const KVarParam** params, int* count) override {
        asked.emplace_back(element);
        const auto found = byElement.find(element);
        if (found == byElement.end()) {
            *params = nullptr;
            *count = 0;
            return S_FALSE;
        }
        *params = found->second.data();
        *count = static_cast<int>(found->second.size());
        return S_OK;
    }
};

// Factory record for ISimulatorDefaultValues under a simulator name. The tests only construct one
// before translating with that name, and its GetInterface returns the borrowed TestDefaults.
class TestDefaultsRecord final : public KFactoryRecordBase<ISimulatorDefaultValues> {
public:
    TestDefaultsRecord(const char* simulator, TestDefaults* defaults)
        : KFactoryRecordBase(simulator, 0), m_defaults(defaults) {}
    HRESULT GetInterface(ISimulatorDefaultValues** object) override {
        *object = m_defaults;
        return S_OK;
    }

private:
    TestDefaults* m_defaults;
};

// A transform object whose result building throws what a test asks for.
class ThrowingTransform final : public KTransformObjImp {
public:
    std::string message = "boom";
    bool standard = true;
    bool inDoTransform = false;
    // Throws a std::runtime_error carrying message, or an int when standard is false, so both
    // kinds of exception can be sent through the building.
    KNetlistItem* CreateItem(KNetlistItem&) override {
        if (standard) throw std::runtime_error(message);
        throw 42;
    }
    // With inDoTransform set it throws before the base DoTransform runs, that is, before building
    // starts.
    bool DoTransform(IKNetlistItem* source, IKNetlistItem** result, IKNetlistItem* parent, int extra) override {
        if (inDoTransform) throw std::runtime_error("outside the building");
        return KTransformObjImp::DoTransform(source, result, parent, extra);
    }
};

// Name "VA:ldiode", type "D1", three nodes of which the last is named "t", and parameters ID, ISR
// and IFR in that order; later tests rely on this order.
FakeNetlistItem Diode() {
    FakeNetlistItem item("VA:ldiode", "D1");
    item.nodes = {{1, 1, "", 0}, {1, 0, "", 0}, {2, 0, "t", 0}};
    item.Text("ID", "D1").Real("ISR", 1e-12).Real("IFR", 2.0);
    return item;
}

// Gives "(none)" when the parameter or its text cannot be read; the same index is passed to both
// GetParam and GetString.
std::string Text(IKNetlistItem* item, int index) {
    IKNetlistParam* param = nullptr;
    const char* text = nullptr;
    if (FAILED(item->GetParam(index, &param)) || FAILED(param->GetString(index, &text)) || !text) return "(none)";
    return text;
}

class AplacTransformTest : public HostCaptureTest {
protected:
    KItemTransformer transformer{"TEST_APLAC_TRANSFORMER", 0};
    KTransformObjImp_Basic_APLAC aplac;
    RecordingClient client;

    // The owner is set before registration, and registration covers every name the transform
    // handles, so any of them reaches aplac.
    void SetUp() override {
        HostCaptureTest::SetUp();
        aplac.SetOwner(&transformer);
        for (const char* name : KAplacTransformRegistration::kElementNames)
            transformer.RegisterTransformObject(name, &aplac);
    }

    // The item translated for simulator through the transformer; owned by the caller.
    IKNetlistItem* Translate(IKNetlistItem* source, IKNetlistItem* parent = nullptr, const char* simulator = "NOSIM") {
        IKNetlistItem* result = nullptr;
        EXPECT_EQ(transformer.TransformItemEx(source, &result, parent, 0, &client, simulator), S_OK);
        return result;
    }
    // Usage is cleared first, so only the listed names count, and reading restarts at the first
    // line each time.
    std::vector<std::string> Lines(std::initializer_list<const char*> used) {
        transformer.ClearUsage();
        for (const char* name : used) transformer.MarkElementUsed(name);
        std::vector<std::string> lines;
        transformer.ResetGlobalLines();
        const char* text = nullptr;
        while (transformer.GetNextGlobalLine(&text) == S_OK) lines.push_back(text);
        return lines;
    }
};

// Backslashes turn into forward slashes (a UNC prefix becomes "//"), and the library name follows
// a single slash; an empty folder leaves just "/" before it.
TEST(AplacLoadLineTest, NamesTheModelLibraryInTheFolderWithForwardSlashes) {
    const struct {
        const char* folder;
        const char* line;
    } cases[] = {
        {"C:\\Program Files\\ZAR\\lib", "#load \"C:/Program Files/ZAR/lib/Orlek_Ampvault_APLAC.dll\""},
        {"\\\\server\\share", "#load \"//server/share/Orlek_Ampvault_APLAC.dll\""},
        {"/opt/zar/bin", "#load \"/opt/zar/bin/Orlek_Ampvault_APLAC.dll\""},
        {"", "#load \"/Orlek_Ampvault_APLAC.dll\""},
    };
    for (const auto& c : cases) EXPECT_EQ(AplacLoadLine(c.folder), std::string(c.line) + kLineEnd);
}

TEST_F(AplacTransformTest, AnElementIsWrittenAsItselfWithoutIdAndWithTheBareParameterLast) {
    FakeNetlistItem source = Diode();
    IKNetlistItem* result = Translate(&source);
    ASSERT_NE(result, nullptr);
    const char* text = nullptr;
    result->GetName(&text);
    EXPECT_STREQ(text, "VA:ldiode");
    result->GetType(&text);
    EXPECT_STREQ(text, "D1");
    int count = 0, kind = 0, number = -1;
    result->GetNodeCount(&count);
    EXPECT_EQ(count, 3);
    result->GetNodeNumber(0, &number);
    EXPECT_EQ(number, 1);
    result->GetNodeName(2, &text);
    EXPECT_STREQ(text, "t");
    // ID, the first parameter, is removed by moving the last one, IFR, into its slot, which gives
    // IFR, ISR. A parameter with an empty name and the text IGNOREBUILTINETPARAMS is then
    // appended.
    EXPECT_EQ(ParamNames(result), (std::vector<std::string>{"IFR", "ISR", ""}));
    EXPECT_EQ(Text(result, 2), "IGNOREBUILTINETPARAMS");
    IKNetlistParam* bare = nullptr;
    result->GetParam(2, &bare);
    int attributes = 0, flags = -1;
    bare->GetAttributes(&attributes);
    bare->GetFlags(&flags);
    // The attribute and flag values of the appended parameter are compared as they stand.
    EXPECT_EQ(attributes, 0x10000);
    EXPECT_EQ(flags, 0);
    result->GetKindFlags(&kind);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(result->Release(), 0u);  // the caller holds the only reference
    // The source keeps a single reference, so the translation does not hold on to it.
    EXPECT_EQ(source.references, 1);

    // Marking the translated name used yields one load line, for the directory of the already
    // loaded module named in the call.
    const std::vector<std::string> lines = Lines({"VA:ldiode"});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("#load \"", 0), 0u);
    EXPECT_EQ(lines[0], AplacLoadLine(GetModuleDirectory(GetModuleHandleA("Orlek_Ampvault.dll"))));
    EXPECT_TRUE(client.errors.empty());
}

// Translating the diode twice and the shell once still gives one line per name. With both names
// used the two lines are identical, since both name the same library.
TEST_F(AplacTransformTest, EachElementNameGetsItsLineOnce) {
    FakeNetlistItem diode = Diode();
    FakeNetlistItem shell("VEZUVOR010", "Q1");
    for (IKNetlistItem* source : {static_cast<IKNetlistItem*>(&diode), static_cast<IKNetlistItem*>(&diode),
                                  static_cast<IKNetlistItem*>(&shell)})
        Translate(source)->Release();
    EXPECT_EQ(Lines({"VA:ldiode"}).size(), 1u);
    const std::vector<std::string> both = Lines({"VA:ldiode", "VEZUVOR010"});
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0], both[1]);
    // A name the transform does not know is refused by the transformer.
    FakeNetlistItem other("RES", "R1");
    // result starts non-null to show that the refused call clears it.
    IKNetlistItem* result = &other;
    EXPECT_EQ(transformer.TransformItemEx(&other, &result, nullptr, 0, &client, "APLAC"), E_INVALIDARG);
    EXPECT_EQ(result, nullptr);
}

// The parent supplies the result's name, and its parameters follow the source's. In ID, ISR, IFR,
// ID, CP the first ID gives way to CP, the last one, leaving CP, ISR, IFR, ID before the appended
// bare parameter.
TEST_F(AplacTransformTest, AParentGivesItsNameParametersAndLine) {
    FakeNetlistItem source = Diode();
    FakeNetlistItem parent("VA:parcap", "X1");
    parent.Text("ID", "X1").Real("CP", 1e-15);
    IKNetlistItem* result = Translate(&source, &parent);
    ASSERT_NE(result, nullptr);
    const char* text = nullptr;
    result->GetName(&text);
    EXPECT_STREQ(text, "VA:parcap");
    // The first "ID" goes, the last parameter takes its place.
    EXPECT_EQ(ParamNames(result), (std::vector<std::string>{"CP", "ISR", "IFR", "ID", ""}));
    result->Release();
    // The load line is recorded under the parent's name only, so the source's own name has none.
    EXPECT_EQ(Lines({"VA:parcap"}).size(), 1u);
    EXPECT_TRUE(Lines({"VA:ldiode"}).empty());
    // The parent is not kept either.
    EXPECT_EQ(parent.references, 1);
}

// The simulator's defaults are asked by element name. ISR is already on the item, so only TNOM is
// added, at the end; the ID removal then moves it to slot 0, so ID, ISR, IFR, TNOM becomes TNOM,
// ISR, IFR.
TEST_F(AplacTransformTest, MissingDefaultsOfTheSimulatorAreAddedBeforeIdGoes) {
    TestDefaults defaults;
    defaults.byElement["VA:ldiode"] = {KVarParam("ISR", KVarData("default")), KVarParam("TNOM", KVarData("27"))};
    TestDefaultsRecord record("TESTSIM", &defaults);
    FakeNetlistItem source = Diode();
    IKNetlistItem* result = Translate(&source, nullptr, "TESTSIM");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(ParamNames(result), (std::vector<std::string>{"TNOM", "ISR", "IFR", ""}));
    // The added parameter carries the default's text.
    EXPECT_EQ(Text(result, 0), "27");
    result->Release();
    EXPECT_EQ(defaults.asked, std::vector<std::string>{"VA:ldiode"});

    // Slot 0 gives no simulator name: the one of the last call stays.
    result = nullptr;
    EXPECT_EQ(aplac.Transform(&source, &result, nullptr), S_OK);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(ParamNames(result), (std::vector<std::string>{"TNOM", "ISR", "IFR", ""}));
    result->Release();
    // The second translation asked the defaults again.
    EXPECT_EQ(defaults.asked.size(), 2u);
}

// For HSpice the defaults name gets a level suffix from the first parameter named exactly LEVEL,
// truncated: 3.9 gives "_L3". The lower-case level of 7 and the later LEVEL of 5 are passed over.
TEST_F(AplacTransformTest, HSpiceDefaultsAreLookedUpWithTheItemsLevel) {
    TestDefaults defaults;
    TestDefaultsRecord record("HSpice", &defaults);
    FakeNetlistItem source("VEZUVOR010", "Q1");
    source.Real("level", 7.0).Real("LEVEL", 3.9).Real("LEVEL", 5.0);
    IKNetlistItem* result = nullptr;
    EXPECT_EQ(aplac.TransformEx(&source, &result, nullptr, 0, nullptr, &client, "HSpice"), S_OK);
    result->Release();
    EXPECT_EQ(defaults.asked, std::vector<std::string>{"VEZUVOR010_L3"});
}

// Every failure returns E_FAIL. result starts as the source so the first call shows that it is
// cleared. The checks run in order, each relying on the error text and the client left by the call
// before.
TEST_F(AplacTransformTest, FailuresAreReportedToTheClientOrKeptAsTheErrorText) {
    ThrowingTransform failing;
    const char* text = nullptr;
    EXPECT_EQ(failing.GetErrorText(&text), S_FALSE);
    FakeNetlistItem source = Diode();
    IKNetlistItem* result = &source;
    // Inside the building: reported as "error: ...".
    EXPECT_EQ(failing.TransformEx(&source, &result, nullptr, 0, nullptr, &client, nullptr), E_FAIL);
    EXPECT_EQ(result, nullptr);
    // The message reaches the client with the "error: " prefix.
    EXPECT_EQ(client.errors, std::vector<std::string>{"error: boom"});
    EXPECT_EQ(failing.GetErrorText(&text), S_FALSE);
    // Outside it: the message is the error text, and the client of the
    // previous call is back.
    failing.inDoTransform = true;
    RecordingClient other;
    // The exception from DoTransform reaches neither other nor client, as the later counts show.
    EXPECT_EQ(failing.TransformEx(&source, &result, nullptr, 0, nullptr, &other, nullptr), E_FAIL);
    EXPECT_EQ(failing.GetErrorText(&text), S_OK);
    EXPECT_STREQ(text, "outside the building");
    failing.inDoTransform = false;
    EXPECT_EQ(failing.Transform(&source, &result, nullptr), E_FAIL);  // no context: no client
    // client still holds one report, so the failure without a context reported nothing.
    EXPECT_EQ(client.errors.size(), 1u);
    EXPECT_TRUE(other.errors.empty());
    // Any other exception fails too; the error text stays.
    failing.standard = false;
    TestContext context;
    context.client = &client;
    // The int thrown with a context whose client is set still fails the call, and GetErrorText
    // keeps the text of the earlier std::runtime_error.
    EXPECT_EQ(failing.Transform(&source, &result, &context), E_FAIL);
    EXPECT_EQ(failing.GetErrorText(&text), S_OK);
    EXPECT_STREQ(text, "outside the building");
    // No failure path leaves a reference on the source.
    EXPECT_EQ(source.references, 1);
}

// A negative node count stops the copy: the call fails, clears result, and reports once through
// the context's client with a text starting "error: ".
TEST_F(AplacTransformTest, AnUnreadableNodeCountEndsTheTransformWithAReport) {
    // A source whose node list cannot be copied.
    struct NegativeNodes final : FakeNetlistItem {
        HRESULT GetNodeCount(int* count) override {
            *count = -3;
            return S_OK;
        }
    } source;
    source.name = "VA:restemp";
    TestContext context;
    context.client = &client;
    context.value = 9;
    IKNetlistItem* result = &source;
    EXPECT_EQ(aplac.Transform(&source, &result, &context), E_FAIL);
    EXPECT_EQ(result, nullptr);
    ASSERT_EQ(client.errors.size(), 1u);
    EXPECT_EQ(client.errors[0].rfind("error: ", 0), 0u);
}

// Given the name of an existing transformer, the registration registers the APLAC object there
// under every element name. On destruction it removes only the names that still map to that
// object.
TEST_F(AplacTransformTest, TheRegistrationWithdrawsItselfFromASuppliedTransformer) {
    KItemTransformer supplied("TEST_SUPPLIED", 0);
    ThrowingTransform other;
    {
        KAplacTransformRegistration registration("TEST_SUPPLIED");
        for (const char* name : KAplacTransformRegistration::kElementNames) {
            IKTransFormObject* object = nullptr;
            EXPECT_EQ(supplied.FindTransformObject(name, &object), S_OK) << name;
        }
        // A name taken over by another object stays with it.
        supplied.RegisterTransformObject("VA:sclimr", &other);
    }
    for (const char* name : KAplacTransformRegistration::kElementNames) {
        IKTransFormObject* object = nullptr;
        // VA:sclimr was taken over inside the scope, so it still resolves; every other name now
        // gives S_FALSE.
        const HRESULT expected = std::string(name) == "VA:sclimr" ? S_OK : S_FALSE;
        EXPECT_EQ(supplied.FindTransformObject(name, &object), expected) << name;
    }
}

}  // namespace
