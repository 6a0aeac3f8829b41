/*
 * Tests KItemTransformer on its own: finding transform objects by name and through fallback
 * registrations, and forwarding each call's arguments and the stored context. It also covers the
 * HSpice name rules, extractor info kinds, the assembly of global lines from used names, keys and
 * wildcards, and the required-file list. The last tests cover the factory record and the holder
 * that make a transformer findable by name. RecordingObject stands in for a transform object and
 * keeps the arguments of its last TransformEx call; the fixture helpers wrap lookup, line reading
 * and kind queries.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/shell.h"
#include "sdk/IKTransFormObject.h"
#include "simframe/FactoryExports.h"
#include "simframe/FactoryLookup.h"
#include "support/FakeNetlistItem.h"
#include "support/HostCapture.h"
#include "translat/KExtractorInfo.h"
#include "translat/KItemTransformer.h"
#include "translat/KItemTransformerHolder.h"

namespace {

using zar::test::FakeNetlistItem;
using zar::test::HostCaptureTest;

// A transform object that records the calls it gets.
struct RecordingObject final : IKTransFormObject {
    // Counts TransformEx calls only, so it shows whether an item reached the object at all.
    int calls = 0;
    IKNetlistContext* context = nullptr;
    ITransformClient* client = nullptr;
    std::string simulator;
    int extra = 0;

    HRESULT Transform(IKNetlistItem*, IKNetlistItem**, IKNetlistContext*) override { return E_NOTIMPL; }
    HRESULT GetErrorText(const char**) override { return S_FALSE; }
    // Records the extra value, context, client and simulator name (a null name as "(null)"), and
    // always succeeds with a null result.
    HRESULT TransformEx(IKNetlistItem*, IKNetlistItem** result, IKNetlistItem*, int extraValue,
                        IKNetlistContext* netlistContext, ITransformClient* transformClient,
                        const char* simulatorName) override {
        ++calls;
        *result = nullptr;
        extra = extraValue;
        context = netlistContext;
        client = transformClient;
        simulator = simulatorName ? simulatorName : "(null)";
        return S_OK;
    }
};

class ItemTransformerTest : public HostCaptureTest {
protected:
    KItemTransformer transformer{"TEST_TRANSFORMER", 0};

    // Null unless the lookup returns S_OK.
    IKTransFormObject* Found(const char* name) {
        IKTransFormObject* object = nullptr;
        return transformer.FindTransformObject(name, &object) == S_OK ? object : nullptr;
    }
    // Restarts the reading and collects lines until GetNextGlobalLine stops returning S_OK.
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        transformer.ResetGlobalLines();
        const char* text = nullptr;
        while (transformer.GetNextGlobalLine(&text) == S_OK) lines.push_back(text);
        return lines;
    }
    // The info pointer is used without a null check, so the EXPECT before it must pass.
    int Kind(const char* name) {
        IKExtractorInfo* info = nullptr;
        EXPECT_EQ(transformer.GetExtractorInfo(name, &info), S_OK);
        int kind = 0;
        info->GetKind(&kind);
        return kind;
    }
};

// With only VA_MODEL_EXT registered, names with VA or SDD as a middle colon-separated part find
// it, while names starting with "VA:" in either case do not. With only VA_MODEL registered, names
// starting with "VA:" or "SDD:" find it, while "VAX:y" and "X:VA:Y" do not.
TEST_F(ItemTransformerTest, ObjectsAreFoundByNameThenByTheVerilogAFallbacks) {
    RecordingObject ext, model, exact;
    transformer.RegisterTransformObject("VA_MODEL_EXT", &ext);
    const struct {
        const char* name;
        IKTransFormObject* object;
    } extOnly[] = {{"X:VA:Y", &ext}, {"A:SDD:B", &ext}, {"VA:ldiode", nullptr}, {"va:ldiode", nullptr}};
    for (const auto& c : extOnly) EXPECT_EQ(Found(c.name), c.object) << c.name;

    KItemTransformer second("SECOND", 0);
    second.RegisterTransformObject("VA_MODEL", &model);
    for (const char* name : {"VA:ldiode", "SDD:x"}) {
        IKTransFormObject* object = nullptr;
        EXPECT_EQ(second.FindTransformObject(name, &object), S_OK) << name;
        EXPECT_EQ(object, &model);
    }
    IKTransFormObject* untouched = &exact;
    EXPECT_EQ(second.FindTransformObject("VAX:y", &untouched), S_FALSE);
    EXPECT_EQ(second.FindTransformObject("X:VA:Y", &untouched), S_FALSE);
    // A failed lookup leaves the out pointer untouched.
    EXPECT_EQ(untouched, &exact);

    // A later registration replaces an earlier one, also the remembered one.
    transformer.RegisterTransformObject("VA:ldiode", &exact);
    EXPECT_EQ(Found("VA:ldiode"), &exact);
    transformer.RegisterTransformObject("VA:ldiode", &model);
    EXPECT_EQ(Found("VA:ldiode"), &model);
}

// calls reaching 1 after TransformItem shows the call went through the object's TransformEx.
// Registering null then removes the name: the item is refused with E_INVALIDARG, result is nulled,
// and the object is not called.
TEST_F(ItemTransformerTest, ANullRegistrationCountsAsNone) {
    RecordingObject object;
    transformer.RegisterTransformObject("VA:restemp", &object);
    FakeNetlistItem item("VA:restemp", "RT1");
    IKNetlistItem* result = &item;
    EXPECT_EQ(transformer.TransformItem(&item, &result), S_OK);
    EXPECT_EQ(object.calls, 1);
    transformer.RegisterTransformObject("VA:restemp", nullptr);
    EXPECT_EQ(Found("VA:restemp"), nullptr);
    result = &item;
    EXPECT_EQ(transformer.TransformItem(&item, &result), E_INVALIDARG);
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(object.calls, 1);
    // Then the fallbacks answer, as for a name never registered.
    transformer.RegisterTransformObject("VA_MODEL", &object);
    EXPECT_EQ(Found("VA:restemp"), &object);
}

TEST_F(ItemTransformerTest, TransformsGetTheCallsArgumentsAndTheStoredContext) {
    RecordingObject object;
    transformer.RegisterTransformObject("R1", &object);
    // Neither pointer is called through, so any address of the right type serves.
    auto* context = reinterpret_cast<IKNetlistContext*>(&object);  // only passed on
    auto* client = reinterpret_cast<ITransformClient*>(&transformer);
    EXPECT_EQ(transformer.SetNetlistContext(context), S_OK);
    IKNetlistContext* stored = nullptr;
    EXPECT_EQ(transformer.GetNetlistContext(&stored), S_OK);
    EXPECT_EQ(stored, context);
    FakeNetlistItem item("R1", "R");
    IKNetlistItem* result = nullptr;
    // extra, the stored context, the client and the simulator name all arrive unchanged at the
    // object.
    EXPECT_EQ(transformer.TransformItemEx(&item, &result, nullptr, 17, client, "APLAC"), S_OK);
    EXPECT_EQ(object.extra, 17);
    EXPECT_EQ(object.context, context);
    EXPECT_EQ(object.client, client);
    EXPECT_EQ(object.simulator, "APLAC");
    // The parent's name is the lookup name.
    FakeNetlistItem parent("R1", "X");
    // The item's own name is unknown, so only the parent's name can find R1 below.
    item.name = "unknown";
    EXPECT_EQ(transformer.TransformItemEx(&item, &result, &parent, 0, nullptr, nullptr), S_OK);
    EXPECT_EQ(transformer.TransformItemEx(&item, &result, nullptr, 0, nullptr, nullptr), E_INVALIDARG);
    // A null source is E_POINTER.
    EXPECT_EQ(transformer.TransformItemEx(nullptr, &result, nullptr, 0, nullptr, nullptr), E_POINTER);

    // Clearing the context makes the getter fail with E_FAIL and null its out pointer.
    transformer.SetNetlistContext(nullptr);
    stored = context;
    EXPECT_EQ(transformer.GetNetlistContext(&stored), E_FAIL);
    EXPECT_EQ(stored, nullptr);
}

// For HSpice, in any letter case, the lookup name is upper-cased and gets "_L" plus the parent's
// level cut to an int. No suffix is added when the level is zero or less, NaN, infinite, or
// 2147483648 and above; 0.5 still gives "_L0". Other simulators and a null simulator name keep the
// name as written.
TEST_F(ItemTransformerTest, HSpiceLookupsAreUpperCasedWithTheParentsLevel) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* simulator;
        double level;  // NaN: the parent has no level
        const char* lookup;
    } cases[] = {
        {"HSpice", 3.0, "VEZUVOR010_L3"},
        {"hspice", 3.7, "VEZUVOR010_L3"},
        {"HSPICE", 0.0, "VEZUVOR010"},
        {"HSpice", -2.0, "VEZUVOR010"},
        {"HSpice", 0.5, "VEZUVOR010_L0"},
        {"HSpice", 2147483647.9, "VEZUVOR010_L2147483647"},
        {"HSpice", 2147483648.0, "VEZUVOR010"},
        {"HSpice", 1e300, "VEZUVOR010"},
        {"HSpice", inf, "VEZUVOR010"},
        {"HSpice", std::nan(""), "VEZUVOR010"},
        {"APLAC", 3.0, "vezuvor010"},
        {nullptr, 3.0, "vezuvor010"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.simulator ? c.simulator : "(null)") + " " + std::to_string(c.level));
        KItemTransformer local("LOCAL", 0);
        RecordingObject object;
        local.RegisterTransformObject(c.lookup, &object);
        FakeNetlistItem source("inner", "R");
        FakeNetlistItem parent("vezuvor010", "X1");
        // The lower-case level listed first decides; the LEVEL of 9.0 after it never shows in the
        // lookup.
        parent.Real("W", 1.0).Real("level", c.level).Real("LEVEL", 9.0);
        IKNetlistItem* result = nullptr;
        EXPECT_EQ(local.TransformItemEx(&source, &result, &parent, 0, nullptr, c.simulator), S_OK);
        EXPECT_EQ(object.calls, 1);
    }
}

// Under HSpice, an item without a parent whose type starts with an upper-case X is refused with
// E_INVALIDARG before the object is called. Lower-case x, other types and an empty type go
// through, giving three calls. The item name r1 still finds R1 because HSpice upper-cases it.
TEST_F(ItemTransformerTest, HSpiceRefusesASubcircuitCallWithoutParent) {
    RecordingObject object;
    transformer.RegisterTransformObject("R1", &object);
    const struct {
        const char* type;
        HRESULT result;
    } cases[] = {{"X12", E_INVALIDARG}, {"x12", S_OK}, {"R", S_OK}, {"", S_OK}};
    for (const auto& c : cases) {
        FakeNetlistItem item("r1", c.type);
        IKNetlistItem* result = nullptr;
        EXPECT_EQ(transformer.TransformItemEx(&item, &result, nullptr, 0, nullptr, "HSpice"), c.result) << c.type;
    }
    EXPECT_EQ(object.calls, 3);
}

// The computed kinds are 32 for a name ending in ":PROC", also with nothing before the colon, and
// 1 for a name that has a global line; for LINED:PROC the line outranks the suffix. Everything
// else gets 8, null included. A registered info replaces the computed kind.
TEST_F(ItemTransformerTest, ExtractorInfoKinds) {
    transformer.AddGlobalLine("LINED:PROC", nullptr, "line");
    const struct {
        const char* name;
        int kind;
    } cases[] = {{"AMP:PROC", 32}, {":PROC", 32}, {"PROC", 8}, {"LINED:PROC", 1}, {"OTHER", 8}, {nullptr, 8}};
    for (const auto& c : cases) EXPECT_EQ(Kind(c.name), c.kind) << (c.name ? c.name : "(null)");

    KExtractorInfo registered;
    registered.SetKind(5);
    transformer.RegisterExtractorInfo("AMP:PROC", &registered);
    EXPECT_EQ(Kind("AMP:PROC"), 5);

    // A delegate answers what the transformer lacks.
    KItemTransformer delegate("DELEGATE", 0);
    KExtractorInfo delegated;
    delegated.SetKind(7);
    delegate.RegisterExtractorInfo("DELEGATED", &delegated);
    // The delegate answers only names the transformer lacks; PROC still reads 8 with the delegate
    // set.
    transformer.SetDelegate(&delegate);
    EXPECT_EQ(Kind("DELEGATED"), 7);
    EXPECT_EQ(Kind("PROC"), 8);

    int value = -1, count = 0, flags = 0;
    double first = 1.0, last = 1.0;
    const double* values = nullptr;
    const char* name = nullptr;
    // The defaults of a fresh KExtractorInfo are compared as they stand: index -1, a two-point
    // range whose ends sum to zero, two values and an empty name.
    KExtractorInfo fresh;
    fresh.GetIndex(&value);
    EXPECT_EQ(value, -1);
    fresh.GetOption(&value);
    EXPECT_EQ(value, 0x100000);
    EXPECT_EQ(fresh.Reserved3(&value), S_FALSE);
    EXPECT_EQ(value, 0);
    fresh.GetRange(&count, &first, &last, &flags);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(first + last, 0.0);
    EXPECT_EQ(flags, 0x4000000);
    fresh.GetValues(&count, &values);
    EXPECT_EQ(count, 2);
    fresh.GetName(&name);
    EXPECT_STREQ(name, "");
}

// A line added twice for one name and key is kept once, but another name gets its own copy. No
// line goes out until its name is marked used.
TEST_F(ItemTransformerTest, GlobalLinesOnceGoOutOncePerUsedName) {
    transformer.AddGlobalLineOnce("R1", "#LOAD", "#load \"a\"");
    transformer.AddGlobalLineOnce("R1", "#LOAD", "#load \"a\"");
    transformer.AddGlobalLineOnce("R2", "#LOAD", "#load \"a\"");
    EXPECT_TRUE(Lines().empty());  // no element used yet
    transformer.MarkElementUsed("R1");
    EXPECT_EQ(Lines(), std::vector<std::string>{"#load \"a\""});
    transformer.MarkElementUsed("R2");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"#load \"a\"", "#load \"a\""}));
    // ClearUsage also ends the current reading, so the next line is S_FALSE without a reset.
    transformer.ClearUsage();
    const char* text = nullptr;
    EXPECT_EQ(transformer.GetNextGlobalLine(&text), S_FALSE);
    EXPECT_TRUE(Lines().empty());
    // A null text adds no line, yet the name counts as one with lines.
    transformer.AddGlobalLineOnce("R3", "#LOAD", nullptr);
    transformer.AddGlobalLineOnce(nullptr, "#LOAD", "#load x");
    transformer.MarkElementUsed("R3");
    EXPECT_TRUE(Lines().empty());
    // Kind 1 shows the name counts as having lines even though no text was stored.
    EXPECT_EQ(Kind("R3"), 1);
}

// A keyed line waits for EnableKey, and the "*" line waits for "*" to be marked used. The "*" line
// comes out first, then each name's lines in the order they were added.
TEST_F(ItemTransformerTest, KeyedLinesNeedTheirKeyAndStarLinesAStarUse) {
    transformer.AddGlobalLine("R1", "K", "keyed");
    transformer.AddGlobalLine("R1", nullptr, "plain");
    transformer.AddGlobalLineForAll("* for all: #LoAd y");
    transformer.MarkElementUsed("R1");
    EXPECT_EQ(Lines(), std::vector<std::string>{"plain"});
    transformer.EnableKey("K");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"keyed", "plain"}));
    transformer.MarkElementUsed("*");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"* for all: #LoAd y", "keyed", "plain"}));
    // The "*" line holds "#LOAD" in upper case: no other name gets one.
    transformer.AddGlobalLineOnce("R2", "#LOAD", "#load z");
    transformer.MarkElementUsed("R2");
    // R2's once-line was dropped, so the count stays at three.
    EXPECT_EQ(Lines().size(), 3u);
    // The key is compared unchanged with the upper-cased texts.
    transformer.AddGlobalLineOnce("R4", "#load", "#load w");
    transformer.MarkElementUsed("R4");
    // The lower-case key never matches the upper-cased "*" text, so R4's line is added and comes
    // out last.
    EXPECT_EQ(Lines().back(), "#load w");
}

// Marking a name with text after its colon also marks the part up to the colon plus "*". Here
// lines come out in the order of their names: "VA:" before "VA:*" before "VEZUVOR010".
TEST_F(ItemTransformerTest, UsedNamesWithAColonAlsoUseTheirWildcard) {
    transformer.AddGlobalLine("VA:*", nullptr, "any VA");
    transformer.AddGlobalLine("VEZUVOR010", nullptr, "shell");
    transformer.AddGlobalLine("VA:", nullptr, "bare");
    transformer.MarkElementUsed("VEZUVOR010");
    EXPECT_EQ(Lines(), std::vector<std::string>{"shell"});
    transformer.MarkElementUsed("VA:");  // nothing after the colon: no wildcard
    EXPECT_EQ(Lines(), (std::vector<std::string>{"bare", "shell"}));
    transformer.MarkElementUsed("VA:ldiode");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"bare", "any VA", "shell"}));
}

// The path services are a computer-name lookup, here reading computer on each call and failing
// when it is empty, and a file-name finder. GetNextRequiredFile keeps a cursor that only restart =
// true resets, and it clears restart when it starts over.
TEST_F(ItemTransformerTest, RequiredFilesInPlainAndNetworkForm) {
    std::string computer = "PC1";
    transformer.SetPathServices({[&](std::string& name) {
                                     name = computer;
                                     return !computer.empty();
                                 },
                                 PathFindFileNameA});
    char buffer[IKItemTransformer::kRequiredFileBufferSize];
    const char* fileName = nullptr;
    bool restart = false;
    EXPECT_EQ(transformer.GetNextRequiredFile(buffer, &fileName, &restart, false), S_FALSE);  // never restarted
    // The repeated path is kept once, so three files come out and then S_FALSE.
    for (const char* path : {"C:\\data\\a.s2p", "D:\\x\\y:z", "E:\\dir\\", "C:\\data\\a.s2p"})
        transformer.AddRequiredFile(path);
    const struct {
        const char* computerName;
        bool network;
        const char* text;
        const char* file;  // null: not set
    } cases[] = {
        {"PC1", true, "\\\\PC1\\C$\\data\\a.s2p", "a.s2p"},
        {"HOST", true, "\\\\HOST\\D$\\x\\y:z", "z"},
        {"HOST", true, "\\\\HOST\\E$\\dir\\", nullptr},
    };
    // The network form is "\\", the computer name, "\", the drive letter with "$", then the rest
    // after the colon; for example, C:\data\a.s2p on PC1 becomes \\PC1\C$\data\a.s2p. The computer
    // name is fetched anew on each call.
    restart = true;
    for (const auto& c : cases) {
        computer = c.computerName;
        fileName = nullptr;
        ASSERT_EQ(transformer.GetNextRequiredFile(buffer, &fileName, &restart, c.network), S_OK);
        EXPECT_FALSE(restart);
        EXPECT_STREQ(buffer, c.text);
        // A path ending in a backslash leaves fileName unset.
        if (c.file)
            EXPECT_STREQ(fileName, c.file);
        else
            EXPECT_EQ(fileName, nullptr);
    }
    EXPECT_EQ(transformer.GetNextRequiredFile(buffer, &fileName, &restart, true), S_FALSE);
    // Plain form, and the network form without a computer name.
    restart = true;
    computer.clear();
    // Without a computer name, the network request falls back to the plain path. restart has been
    // cleared, so the next call continues with the next file.
    ASSERT_EQ(transformer.GetNextRequiredFile(buffer, &fileName, &restart, true), S_OK);
    EXPECT_STREQ(buffer, "C:\\data\\a.s2p");
    ASSERT_EQ(transformer.GetNextRequiredFile(buffer, &fileName, &restart, false), S_OK);
    EXPECT_STREQ(buffer, "D:\\x\\y:z");

    // A long path is cut to the buffer.
    KItemTransformer local("LOCAL", 0);
    local.AddRequiredFile(std::string(400, 'p').c_str());
    restart = true;
    ASSERT_EQ(local.GetNextRequiredFile(buffer, &fileName, &restart, false), S_OK);
    // The 400-character path comes back cut to 259 characters.
    EXPECT_EQ(std::string(buffer), std::string(259, 'p'));
}

// The transformer is its own factory record: QueryInterface is refused with E_FAIL, the count
// moves 1→2→1, and the wide name matches the narrow one. GetInterface returns the object itself,
// which FindItemTransformer also finds by name for as long as the fixture lives.
TEST_F(ItemTransformerTest, TheRecordAnswersNoInterfaceAndStandsForTheTransformer) {
    IKFactoryRecord<IKItemTransformer>* record = &transformer;
    void* object = &transformer;
    EXPECT_EQ(record->QueryInterface(IID_IUnknown, &object), E_FAIL);
    EXPECT_EQ(record->AddRef(), 2u);
    EXPECT_EQ(record->Release(), 1u);
    const char16_t* wide = nullptr;
    record->GetName(&wide);
    EXPECT_EQ(std::u16string(wide), u"TEST_TRANSFORMER");
    IKItemTransformer* itself = nullptr;
    EXPECT_EQ(record->GetInterface(&itself), S_OK);
    EXPECT_EQ(itself, static_cast<IKItemTransformer*>(&transformer));
    const char* name = nullptr;
    itself->GetName(&name);
    EXPECT_STREQ(name, "TEST_TRANSFORMER");
    EXPECT_EQ(itself->IsEnabled(nullptr, nullptr), S_FALSE);
    EXPECT_EQ(itself->GetReserved(), S_OK);
    EXPECT_EQ(FindItemTransformer("TEST_TRANSFORMER"), itself);
}

// Init finds an existing transformer by name and leaves it registered after the holder goes. For
// an unknown name it makes one, registered under that name only while the holder lives.
TEST_F(ItemTransformerTest, TheHolderUsesASuppliedTransformerOrMakesItsOwn) {
    IKItemTransformer* found = nullptr;
    {
        KItemTransformerHolder holder;
        holder.Init("TEST_TRANSFORMER", &found);
        EXPECT_EQ(found, static_cast<IKItemTransformer*>(&transformer));
    }
    EXPECT_EQ(FindItemTransformer("TEST_TRANSFORMER"), static_cast<IKItemTransformer*>(&transformer));
    {
        KItemTransformerHolder holder;
        holder.Init("TEST_HOLDER_MADE", &found);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(FindItemTransformer("TEST_HOLDER_MADE"), found);
        const char* name = nullptr;
        found->GetName(&name);
        EXPECT_STREQ(name, "TEST_HOLDER_MADE");
    }
    EXPECT_EQ(FindItemTransformer("TEST_HOLDER_MADE"), nullptr);
}

}  // namespace
