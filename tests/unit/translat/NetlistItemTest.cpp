/*
 * Tests for the KNetlistItem builder and the IKNetlistItem it hands out, run under HostCaptureTest
 * so that host assertion reports can be read back. Each test makes a builder, either empty through
 * Built or by copying a FakeNetlistItem with chosen copy flags. It then reads the item back
 * through its interface methods. Reference counts on fake items and counted attachments are
 * checked after scopes close, to confirm that every reference taken was returned. The parameter
 * tests check the order that adding, removing, finding and swapping leave behind, and which
 * lookups the builder remembers.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/FakeNetlistItem.h"
#include "support/HostCapture.h"
#include "translat/KInvalidVarData.h"
#include "translat/KNetlistItem.h"

namespace {

using zar::test::FakeNetlistItem;
using zar::test::HostCaptureTest;
using zar::test::ParamNames;

// An empty fixture: all of its setup comes from HostCaptureTest.
class NetlistItemTest : public HostCaptureTest {};

// Reads element 0 as a string and gives "(none)" when the read fails or yields null, so a value
// that isn't text compares unequal to any expected text instead of being streamed as a null
// pointer.
std::string TextOf(const KVarData& value) {
    const char* text = nullptr;
    return SUCCEEDED(value.GetString(0, &text)) && text ? text : "(none)";
}

// A counted interface object, as the simulator attaches to its items.
struct CountedObject final : IUnknown {
    // Starts at 1 for the test's own reference, so a balanced copy leaves it at 1 and each
    // handed-out reference adds one.
    int references = 1;
    // Refuses every interface and clears the out pointer.
    HRESULT QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return static_cast<ULONG>(++references); }
    // Never deletes, because the object lives on the test's stack; the count only records the
    // balance of AddRef and Release calls.
    ULONG Release() override { return static_cast<ULONG>(--references); }
};

// A parameter attachment that counts its living copies.
struct CountedAttachment final : KVarParamAttachment {
    // Construction raises the count and Destroy lowers it, so a test can tell whether a copy
    // cloned its attachment and later destroyed that clone.
    static inline int living = 0;
    CountedAttachment() { ++living; }
    void Destroy() override {
        --living;
        delete this;
    }
    void Clone(KVarParamAttachment** copy) override { *copy = new CountedAttachment; }
};

// An empty builder's item to fill: copied from a fake item without anything.
struct Built {
    // Declared before builder, so it is constructed first and destroyed last, which means it
    // outlives the builder that was copied from it.
    FakeNetlistItem empty;
    // Copy flags 0 take nothing from empty, which leaves a blank item that the tests fill through
    // the builder.
    KNetlistItem builder{&empty, 0};
};

// For each kind, a fresh item answers version 1, attributes 0 and 512, and flags 0x200 plus the
// kind's low byte; for example, kind 0x1F7 gives 0x2F7 and kind 0x12345 gives 0x245.
TEST_F(NetlistItemTest, NewItemAnswersItsVersionFlagsAndAttributes) {
    for (int kind : {0, 1, 0x1F7, 0x12345}) {
        SCOPED_TRACE(kind);
        Built built;
        built.builder.SetKindFlags(kind);
        IKNetlistItem* item = built.builder.Item();
        int version = 0, kindFlags = 0, attribute1 = -1, attribute2 = 0, flags = 0;
        EXPECT_EQ(item->GetVersion(&version), S_OK);
        EXPECT_EQ(item->GetKindFlags(&kindFlags), S_OK);
        EXPECT_EQ(item->GetIntAttribute1(&attribute1), S_OK);
        EXPECT_EQ(item->GetIntAttribute2(&attribute2), S_OK);
        EXPECT_EQ(item->GetFlags(&flags), S_OK);
        EXPECT_EQ(version, 1);
        EXPECT_EQ(kindFlags, kind);
        EXPECT_EQ(attribute1, 0);
        EXPECT_EQ(attribute2, 512);
        EXPECT_EQ(flags, 0x200 | (kind & 0xFF));
        // The fresh item's flags include 0x200, so GetItemKindFlags answers the full kind flags
        // here.
        EXPECT_EQ(GetItemKindFlags(item), kind);
    }
    // Without bit 9 only the low byte of the flags counts.
    FakeNetlistItem old("R1", "R");
    // 0x10F7 lacks the 0x200 bit, so the result is its low byte 0xF7 and not the 0x5555 kind
    // flags.
    old.flags = 0x10F7;
    old.kindFlags = 0x5555;
    EXPECT_EQ(GetItemKindFlags(&old), 0xF7);

    Built built;
    int a = 1, b = 1, c = 1;
    // GetSpan is not implemented, but it still zeroes all three outputs, which is why the three 1s
    // sum to 0.
    EXPECT_EQ(built.builder.Item()->GetSpan(&a, &b, &c), E_NOTIMPL);
    EXPECT_EQ(a + b + c, 0);
    EXPECT_EQ(built.builder.Item()->Reserved15(), E_NOTIMPL);
}

// GUID_NULL is accepted just like IID_IUnknown, and both answer the item itself with one reference
// added.
TEST_F(NetlistItemTest, QueryInterfaceKnowsOnlyIUnknownAndTheNullIdentifier) {
    Built built;
    IKNetlistItem* item = built.builder.Item();
    for (const IID& iid : {IID_IUnknown, GUID_NULL}) {
        void* object = nullptr;
        EXPECT_EQ(item->QueryInterface(iid, &object), S_OK);
        EXPECT_EQ(object, static_cast<IUnknown*>(item));
        EXPECT_EQ(item->Release(), 1u);  // the builder's reference stays
    }
    // Starts non-null so that the refused query can be seen to clear it.
    void* object = item;
    EXPECT_EQ(item->QueryInterface(MakeGuid("EE4D05B7-7BED-11D2-9CDA-00A0C982B3B6"), &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
}

TEST_F(NetlistItemTest, CopyingAllTakesNamesTypesNodesWithTheirPositionsAndSubItems) {
    FakeNetlistItem sub("C1", "C");
    FakeNetlistItem source("R1", "R");
    // Four node records, one null sub-item slot and one text parameter, all copied by CopyAll.
    source.nodes = {{1, 5, "", 9}, {1, 7, "", 9}, {2, 0, "gate", 4}, {3, 0, "", 3}};
    source.subItems = {&sub, nullptr};
    source.Text("P", "x");
    {
        KNetlistItem builder(&source, KNetlistItem::CopyAll);
        IKNetlistItem* item = builder.Item();
        const char* text = nullptr;
        item->GetName(&text);
        EXPECT_STREQ(text, "R1");
        item->GetType(&text);
        EXPECT_STREQ(text, "R");
        ASSERT_EQ(builder.GetNodeCount(), 4);
        // Expected reading for each node: kind, number, extra at index 1, and name. The named node
        // reads number -1, and the kind 3 record reads back as kind 1 with number 0.
        const struct {
            int kind, number, extra;
            const char* name;
        } expected[] = {{1, 5, 0, nullptr}, {1, 7, 1, nullptr}, {2, -1, 0, "gate"}, {1, 0, 0, nullptr}};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            int kind = 0, number = 0, extra = -1;
            const char* name = "unset";
            item->GetNodeKind(i, &kind);
            item->GetNodeNumber(i, &number);
            item->GetNodeExtra(i, 1, &extra);
            item->GetNodeName(i, &name);
            EXPECT_EQ(kind, expected[i].kind);
            EXPECT_EQ(number, expected[i].number);
            EXPECT_EQ(extra, expected[i].extra);
            if (expected[i].name)
                EXPECT_STREQ(name, expected[i].name);
            else
                EXPECT_EQ(name, nullptr);
        }
        int extra = 42;
        // Extra index 2 answers S_FALSE and leaves the output at its previous value.
        EXPECT_EQ(item->GetNodeExtra(0, 2, &extra), S_FALSE);
        EXPECT_EQ(extra, 42);

        int count = 0;
        item->GetSubItemCount(&count);
        ASSERT_EQ(count, 1);  // the null sub-item is skipped
        IKNetlistItem* child = nullptr;
        ASSERT_EQ(item->GetSubItem(0, &child), S_OK);
        child->GetName(&text);
        EXPECT_STREQ(text, "C1");
        child->Release();
        // Index 1 is past the single copied sub-item, so the call fails and the output keeps the
        // item pointer it was given.
        IKNetlistItem* untouched = item;
        EXPECT_EQ(item->GetSubItem(1, &untouched), E_FAIL);
        EXPECT_EQ(untouched, item);
        IKNetlistParam* param = nullptr;
        // A negative index and one past the only parameter both fail without writing param.
        EXPECT_EQ(item->GetParam(-1, &param), E_FAIL);
        EXPECT_EQ(item->GetParam(1, &param), E_FAIL);
        EXPECT_EQ(param, nullptr);
        EXPECT_EQ(ParamNames(item), std::vector<std::string>{"P"});
    }
    // Every reference the copy took was given back.
    EXPECT_EQ(sub.references, 1);
    EXPECT_EQ(source.references, 1);
}

TEST_F(NetlistItemTest, FlagsSelectWhatIsCopiedAndHowNamesAndTextsChangeCase) {
    FakeNetlistItem source("Src", "T");
    source.Text("aBc", "xYz").Real("mIx", 2.5);
    // 0x8 alone keeps parameters as they are. 0x80 upper-cases names and 0x100 lower-cases them,
    // and with both set they stay unchanged. 0x40 upper-cases text values. The real 2.5 is never
    // altered.
    const struct {
        int flags;
        std::vector<std::string> names;
        const char* text;
    } cases[] = {
        {0x8, {"aBc", "mIx"}, "xYz"},          {0x8 | 0x180, {"aBc", "mIx"}, "xYz"},
        {0x8 | 0x80, {"ABC", "MIX"}, "xYz"},   {0x8 | 0x100, {"abc", "mix"}, "xYz"},
        {0x8 | 0x40, {"aBc", "mIx"}, "XYZ"},   {0x8 | 0x40 | 0x180, {"aBc", "mIx"}, "XYZ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        KNetlistItem builder(&source, c.flags);
        EXPECT_EQ(ParamNames(builder.Item()), c.names);
        EXPECT_EQ(TextOf(builder.Item()->Params()[0].Value()), c.text);
        double real = 0.0;
        EXPECT_EQ(builder.Item()->Params()[1].Value().GetReal(0, &real), S_OK);
        EXPECT_EQ(real, 2.5);
        EXPECT_EQ(builder.Item()->Name(), "");  // no 0x2: name and type stay empty
    }
    // CopyNameAndType takes the name but no parameters and no nodes.
    KNetlistItem namesOnly(&source, KNetlistItem::CopyNameAndType);
    EXPECT_EQ(namesOnly.Item()->Name(), "Src");
    EXPECT_EQ(namesOnly.GetParamCount(), 0);
    EXPECT_EQ(namesOnly.GetNodeCount(), 0);
}

TEST_F(NetlistItemTest, CopiedParametersKeepAttributesFlagsAndAClonedAttachment) {
    FakeNetlistItem source("R1", "R");
    source.Text("P", "v");
    source.params[0].SetAttributes(0x123);
    source.params[0].SetFlags(0x800);
    KVarParamAttachment* attachment = new CountedAttachment;
    source.params[0].SetAttachment(attachment);
    // living stays at 1 after the test's own object is destroyed, so SetAttachment stored a clone
    // rather than this pointer.
    attachment->Destroy();
    ASSERT_EQ(CountedAttachment::living, 1);
    {
        KNetlistItem builder(&source, KNetlistItem::CopyAll);
        IKNetlistParam* param = nullptr;
        ASSERT_EQ(builder.Item()->GetParam(0, &param), S_OK);
        int attributes = 0, flags = 0;
        KVarParamAttachment* copied = nullptr;
        param->GetAttributes(&attributes);
        param->GetFlags(&flags);
        param->GetAttachment(&copied);
        EXPECT_EQ(attributes, 0x123);
        EXPECT_EQ(flags, 0x800);
        KVarParamAttachment* original = nullptr;
        source.params[0].GetAttachment(&original);
        EXPECT_NE(copied, nullptr);
        EXPECT_NE(copied, original);
        // One clone sits in the source parameter and one in the copied parameter.
        EXPECT_EQ(CountedAttachment::living, 2);
    }
    // Destroying the builder at the closing brace destroyed its clone.
    EXPECT_EQ(CountedAttachment::living, 1);
}

TEST_F(NetlistItemTest, ACopiedItemHandsOutTheSourcesAttachmentWithoutHoldingIt) {
    CountedObject object;
    FakeNetlistItem source("R1", "R");
    source.attachment = &object;
    KNetlistItem builder(&source, KNetlistItem::CopyAll);
    EXPECT_EQ(object.references, 1);  // the reference the source handed out went back
    IUnknown* attachment = nullptr;
    EXPECT_EQ(builder.Item()->GetAttachment(&attachment), S_OK);
    EXPECT_EQ(attachment, &object);
    // GetAttachment adds a reference to the object it returns, and the test releases that
    // reference next.
    EXPECT_EQ(object.references, 2);
    attachment->Release();
    // A null out pointer is refused with E_FAIL.
    EXPECT_EQ(builder.Item()->GetAttachment(nullptr), E_FAIL);

    FakeNetlistItem bare("R2", "R");
    KNetlistItem withoutAttachment(&bare, KNetlistItem::CopyAll);
    attachment = &object;
    // A source without an attachment makes GetAttachment fail and clear the out pointer.
    EXPECT_EQ(withoutAttachment.Item()->GetAttachment(&attachment), E_FAIL);
    EXPECT_EQ(attachment, nullptr);
    // An item built from a builder has no attachment at all.
    KNetlistItem fromBuilder(builder, KNetlistItem::CopyAll);
    attachment = &object;
    // E_NOTIMPL marks an item built from a builder, as distinct from the E_FAIL of a copied source
    // that had no attachment.
    EXPECT_EQ(fromBuilder.Item()->GetAttachment(&attachment), E_NOTIMPL);
    EXPECT_EQ(attachment, nullptr);
}

// Removing B from A, B, C, D moves D into its place, index 1, instead of shifting C up, which
// gives A, D, C.
TEST_F(NetlistItemTest, RemovingMovesTheLastParameterIntoThePlace) {
    Built built;
    KNetlistItem& builder = built.builder;
    for (const char* name : {"A", "B", "C", "D"}) EXPECT_GT(builder.AddParam(name, KVarData(name)), 0);
    EXPECT_EQ(TextOf(builder.RemoveParam("B")), "B");
    EXPECT_EQ(ParamNames(builder.Item()), (std::vector<std::string>{"A", "D", "C"}));
    EXPECT_EQ(builder.FindParamIndex("D"), 1);
    EXPECT_EQ(builder.FindParamIndex("C"), 2);
    EXPECT_EQ(TextOf(builder.FindParamValue("D")), "D");

    // A missing name returns a value flagged kInvalid and changes nothing, and FindParamValue
    // answers the shared invalid instance itself.
    const KVarData missing = builder.RemoveParam("Z");
    EXPECT_TRUE(missing.GetFlags() & KVarData::kInvalid);
    EXPECT_EQ(&builder.FindParamValue("Z"), &KInvalidVarData::Shared());
    EXPECT_EQ(ParamNames(builder.Item()), (std::vector<std::string>{"A", "D", "C"}));
    // Removing the last one and then every other.
    EXPECT_EQ(TextOf(builder.RemoveParam("C")), "C");
    EXPECT_EQ(TextOf(builder.RemoveParam("A")), "A");
    EXPECT_EQ(ParamNames(builder.Item()), std::vector<std::string>{"D"});
    EXPECT_EQ(builder.FindParamIndex("D"), 0);
    // None of these removals recorded a host assertion.
    EXPECT_TRUE(AssertionExpressions().empty());
}

TEST_F(NetlistItemTest, EqualNamesResolveToTheRememberedOneThenTheEarliest) {
    Built built;
    KNetlistItem& builder = built.builder;
    builder.AddParam("ID", KVarData("first"));
    builder.AddParam("X", KVarData("x"));
    builder.AddParam("ID", KVarData("second"));
    // The ID just added at index 2 is remembered, so the lookup answers it ahead of the earlier ID
    // at 0.
    EXPECT_EQ(builder.FindParamIndex("ID"), 2);
    // Removal uses the same lookup and takes index 2; that is the last slot, so nothing moves.
    EXPECT_EQ(TextOf(builder.RemoveParam("ID")), "second");
    EXPECT_EQ(builder.FindParamIndex("ID"), 0);
    EXPECT_EQ(builder.FindParamIndex("X"), 1);
    // A lookup of another name forgets the remembered one.
    builder.AddParam("ID", KVarData("third"));
    // Looking up X drops the remembered ID, so the next search finds the earliest ID at 0 rather
    // than "third" at 2.
    EXPECT_EQ(builder.FindParamIndex("X"), 1);
    EXPECT_EQ(builder.FindParamIndex("ID"), 0);
    // A null name finds nothing.
    EXPECT_EQ(builder.FindParamIndex(nullptr), -1);
}

TEST_F(NetlistItemTest, InvalidValuesAreNotAddedAndMarkedAdditionsCarryTheirFlag) {
    Built built;
    KNetlistItem& builder = built.builder;
    // An invalid value, whether given as the shared instance or inside a KVarParam built with
    // true, is not added and gives 0; accepted additions give 1, then 2.
    EXPECT_EQ(builder.AddParam("BAD", KInvalidVarData::Shared()), 0);
    EXPECT_EQ(builder.AddParam(KVarParam("BAD", KVarData(true))), 0);
    EXPECT_EQ(builder.AddParam("PLAIN", KVarData("p")), 1);
    EXPECT_EQ(builder.AddParam("MARKED", KVarData("m"), true), 2);
    EXPECT_EQ(builder.FindParamIndex("BAD"), -1);
    int flags = -1, attributes = 0;
    builder.Item()->Params()[0].GetFlags(&flags);
    builder.Item()->Params()[0].GetAttributes(&attributes);
    // A plain addition gets flags 0 and attributes 0x10000, while passing true gives flags 0x800.
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(attributes, 0x10000);
    builder.Item()->Params()[1].GetFlags(&flags);
    EXPECT_EQ(flags, 0x800);
}

TEST_F(NetlistItemTest, SwapsOutOfRangeAreReportedAndExchangeNothing) {
    // Each case lists the reports that a swap over three parameters records. The cParamIters
    // checks test only the upper bound, so -1 and -2 trip only the range checks, while 3 trips
    // both.
    const struct {
        int first, second;
        std::vector<std::string> reports;
    } cases[] = {
        {0, 2, {}},
        {-1, 1, {"zb_index1>=0 && zb_index1<cParams"}},
        {1, 3, {"zb_index2>=0 && zb_index2<cParams", "zb_index2<cParamIters"}},
        {3, -2, {"zb_index1>=0 && zb_index1<cParams", "zb_index2>=0 && zb_index2<cParams", "zb_index1<cParamIters"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + "," + std::to_string(c.second));
        // Reports pile up across iterations, so they are cleared before each case.
        zar::host::ClearRecordedAssertions();
        Built built;
        for (const char* name : {"A", "B", "C"}) built.builder.AddParam(name, KVarData(name));
        built.builder.SwapParams(c.first, c.second);
        EXPECT_EQ(AssertionExpressions(), c.reports);
        const std::vector<std::string> order =
            c.reports.empty() ? std::vector<std::string>{"C", "B", "A"} : std::vector<std::string>{"A", "B", "C"};
        EXPECT_EQ(ParamNames(built.builder.Item()), order);
        // FindParamIndex has to see the swapped position: A is at 2 only after a valid swap.
        EXPECT_EQ(built.builder.FindParamIndex("A"), c.reports.empty() ? 2 : 0);
        for (const auto& report : zar::host::RecordedAssertions()) {
            // Every recorded report carries the same source path and the same kind string.
            EXPECT_EQ(report.sourceFile, "..\\translat\\NetlistItem.cpp");
            EXPECT_EQ(report.kind, "CF");
        }
    }
}

TEST_F(NetlistItemTest, NodePositionsOutsideTheListAreReportedAndReadNothing) {
    Built built;
    // One node makes position 0 the only valid one.
    built.builder.Item()->SetNodeCount(1);
    IKNetlistItem* item = built.builder.Item();
    int value = 77;
    const char* name = "unset";
    EXPECT_EQ(item->GetNodeNumber(1, &value), E_INVALIDARG);
    EXPECT_EQ(item->GetNodeName(-1, &name), E_INVALIDARG);
    EXPECT_EQ(item->GetNodeExtra(1, 1, &value), E_INVALIDARG);
    EXPECT_EQ(item->GetNodeKind(5, &value), E_INVALIDARG);
    // Numbered node 3 lets the test see that the failed GetNode leaves it unchanged.
    KNetlistNode node(3);
    EXPECT_EQ(built.builder.GetNode(1, node), E_INVALIDARG);
    EXPECT_EQ(node.GetNumber(), 3);
    EXPECT_EQ(built.builder.SetNode(-1, node), E_INVALIDARG);
    EXPECT_EQ(value, 77);
    EXPECT_STREQ(name, "unset");
    const auto reports = zar::host::RecordedAssertions();
    // One report for each failing call, in call order. The item's node accessors and the builder's
    // GetNode and SetNode report under different index names.
    ASSERT_EQ(reports.size(), 6u);
    const struct {
        const char* expression;
        int line;
    } expected[] = {{"zb_node >=0 && zb_node < GetNodeCount()", 254}, {"zb_node >=0 && zb_node < GetNodeCount()", 266},
                    {"zb_node >=0 && zb_node < GetNodeCount()", 278}, {"zb_node >=0 && zb_node < GetNodeCount()", 289},
                    {"zb_index >=0 && zb_index < GetNodeCount()", 308}, {"zb_index >=0 && zb_index < GetNodeCount()", 314}};
    for (std::size_t i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i].expression, expected[i].expression);
        EXPECT_EQ(reports[i].line, expected[i].line);
    }
    // The position in range answers a copy of its record.
    EXPECT_EQ(built.builder.SetNode(0, KNetlistNode("n1")), S_OK);
    EXPECT_EQ(built.builder.GetNode(0, node), S_OK);
    EXPECT_STREQ(node.GetName(), "n1");
}

TEST_F(NetlistItemTest, NodeCountsFrom10000AreReportedAndNegativeOnesFail) {
    Built built;
    // A count of 10000 is still applied, but it records one report because the asserted bound is
    // size < 10000.
    built.builder.Item()->SetNodeCount(10000);
    EXPECT_EQ(built.builder.GetNodeCount(), 10000);
    EXPECT_EQ(AssertionExpressions(), std::vector<std::string>{"size>=0 && size<10000"});
    // A negative count throws std::length_error and leaves the count at 10000.
    EXPECT_THROW(built.builder.Item()->SetNodeCount(-1), std::length_error);
    EXPECT_EQ(built.builder.GetNodeCount(), 10000);

    FakeNetlistItem source("R1", "R");
    source.nodes.resize(2);
    source.nodes[0].kind = 1;
    // CopyNodes keeps both source nodes, including the second one left default-initialised.
    KNetlistItem copy(&source, KNetlistItem::CopyNodes);
    EXPECT_EQ(copy.GetNodeCount(), 2);
}

TEST_F(NetlistItemTest, MergingGivesTheParentsNameAndItsParametersAfterTheSources) {
    FakeNetlistItem source("R1", "R");
    source.nodes = {{1, 3, "", 0}};
    source.Text("P", "p").Text("Q", "q");
    FakeNetlistItem parent("X1", "X");
    parent.Text("L", "l");
    IKNetlistItem* merged = nullptr;
    // The merged item takes its name from the parent and its type and nodes from the source, with
    // the source's parameters first and the parent's after them.
    ASSERT_EQ(MergeItems(&source, &parent, &merged), S_OK);
    const char* text = nullptr;
    merged->GetName(&text);
    EXPECT_STREQ(text, "X1");
    merged->GetType(&text);
    EXPECT_STREQ(text, "R");
    int count = 0;
    merged->GetNodeCount(&count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(ParamNames(merged), (std::vector<std::string>{"P", "Q", "L"}));
    // The merged item comes with a single reference, which this Release drops to 0.
    EXPECT_EQ(merged->Release(), 0u);
    // A null parent is refused with E_POINTER.
    EXPECT_EQ(MergeItems(&source, nullptr, &merged), E_POINTER);
}

TEST_F(NetlistItemTest, AnItemReleasesItsSubItemsWhenTheLastReferenceGoes) {
    FakeNetlistItem sub("C1", "C");
    IKNetlistItem* item = nullptr;
    {
        Built built;
        // AddSubItem takes a reference on sub, raising it to 2, while adding null changes no
        // count.
        built.builder.Item()->AddSubItem(&sub);
        built.builder.Item()->AddSubItem(nullptr);
        EXPECT_EQ(sub.references, 2);
        item = built.builder.Item();
        // Without this AddRef, destroying the builder at the closing brace would free the item,
        // and with it the sub-item reference.
        item->AddRef();
    }
    EXPECT_EQ(sub.references, 2);  // the extra reference keeps the item
    IKNetlistItem* untouched = &sub;
    // Unlike the copied item's failed lookup, this one clears the out pointer.
    EXPECT_EQ(item->GetSubItem(1, &untouched), E_FAIL);
    EXPECT_EQ(untouched, nullptr);
    // The last Release destroys the item, and that returns sub to its single reference.
    EXPECT_EQ(item->Release(), 0u);
    EXPECT_EQ(sub.references, 1);
}

}  // namespace
