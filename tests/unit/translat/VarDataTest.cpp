/*
 * Tests for the value types the netlist item is built from. These are KVarData values with their
 * type codes and invalid and array flags, the KVarArray element buffer, the named KVarParam with
 * its attachment, and the KNetlistNode record. From turns a SourceParam into a value through
 * SetFromNetlistParam. The tests check which reads succeed, that failed reads leave their outputs
 * untouched, and that copies own their elements, names and attachments apart from their sources.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "support/SourceNetlistParam.h"
#include "translat/KInvalidVarData.h"
#include "translat/KNetlistNode.h"
#include "translat/KVarParam.h"

namespace {

using zar::test::SourceParam;

// Takes the source by value and passes its address, so the source lives until SetFromNetlistParam
// has copied from it.
KVarData From(SourceParam source) {
    KVarData value;
    value.SetFromNetlistParam(&source);
    return value;
}

TEST(VarDataTest, DefaultAndInvalidValuesAreIntegerZero) {
    const KVarData plain;
    const KVarData invalid(true);
    const KInvalidVarData shared;
    // All three read as a single integer 0 and differ only in the kInvalid flag.
    for (const KVarData* value : {&plain, &invalid, static_cast<const KVarData*>(&shared)}) {
        int count = 0, integer = -1;
        EXPECT_EQ(value->GetCount(&count), S_OK);
        EXPECT_EQ(count, 1);
        EXPECT_EQ(value->GetTypeCode(), KVarData::Integer);
        EXPECT_EQ(value->GetInteger(0, &integer), S_OK);
        EXPECT_EQ(integer, 0);
    }
    EXPECT_EQ(plain.GetFlags() & KVarData::kInvalid, 0u);
    EXPECT_NE(invalid.GetFlags() & KVarData::kInvalid, 0u);
    EXPECT_NE(shared.GetFlags() & KVarData::kInvalid, 0u);
    // The module's one shared instance.
    EXPECT_EQ(&KInvalidVarData::Shared(), &KInvalidVarData::Shared());
    // The shared instance's flags are exactly kInvalid plus the Integer type code.
    EXPECT_EQ(KInvalidVarData::Shared().GetFlags(), KVarData::kInvalid | KVarData::Integer);
    KVarData cleared(true);
    // Clear drops the invalid flag and leaves a plain integer.
    cleared.Clear();
    EXPECT_EQ(cleared.GetFlags(), static_cast<std::uint32_t>(KVarData::Integer));
}

TEST(VarDataTest, TextIsAnArrayOfItsBytesThatCountsOne) {
    KVarData value("abc");
    EXPECT_EQ(value.GetTypeCode(), KVarData::Text);
    // Text is flagged as an array, yet Count answers 1, and index 7 still returns the whole
    // string.
    EXPECT_NE(value.GetFlags() & KVarData::kArray, 0u);
    EXPECT_EQ(value.Count(), 1);
    const char* text = nullptr;
    EXPECT_EQ(value.GetString(7, &text), S_OK);
    EXPECT_STREQ(text, "abc");
    // Null text is stored as an empty string.
    value.SetString(nullptr);
    EXPECT_EQ(value.GetString(0, &text), S_OK);
    EXPECT_STREQ(text, "");
}

TEST(VarDataTest, OutsideParametersAreCopiedWithTheirElements) {
    SourceParam reals;
    reals.type = KVarData::Real;
    reals.count = 3;
    reals.reals = {1.5, 2.5, 3.5};
    const KVarData realArray = From(reals);
    // A real source with count 3 becomes a real array holding its three elements.
    EXPECT_EQ(realArray.GetFlags(), KVarData::Real | KVarData::kArray);
    EXPECT_EQ(realArray.Count(), 3);
    double real = 0;
    EXPECT_EQ(realArray.GetReal(2, &real), S_OK);
    EXPECT_EQ(real, 3.5);

    SourceParam text;
    text.type = KVarData::Text;
    text.text = "node";
    const KVarData textValue = From(text);
    // Text taken from a source is not flagged kArray, unlike text built from a literal.
    EXPECT_EQ(textValue.GetFlags(), static_cast<std::uint32_t>(KVarData::Text));
    const char* t = nullptr;
    EXPECT_EQ(textValue.GetString(0, &t), S_OK);
    EXPECT_STREQ(t, "node");
    // A source with null text reads back as an empty string.
    text.text = nullptr;
    const KVarData noText = From(text);
    EXPECT_EQ(noText.GetString(0, &t), S_OK);
    EXPECT_STREQ(t, "");

    SourceParam complex;
    complex.type = KVarData::Complex;
    complex.complexes = {{1, -1}};
    KComplex c;
    EXPECT_EQ(From(complex).GetComplex(5, &c), S_OK);  // a scalar answers element 0
    EXPECT_EQ(c, (KComplex{1, -1}));

    // Integer and real bits both: read as an integer.
    SourceParam both;
    // Both type bits are set, and the value still reads as integer 7.
    both.type = KVarData::Integer | KVarData::Real;
    both.integers = {7};
    int integer = 0;
    EXPECT_EQ(From(both).GetInteger(0, &integer), S_OK);
    EXPECT_EQ(integer, 7);

    // A failed element read leaves 0.
    SourceParam shortInts;
    shortInts.type = KVarData::Integer;
    shortInts.count = 3;
    // The source counts three elements but supplies only two, so element 2 reads as 0.
    shortInts.integers = {4, 5};
    const KVarData ints = From(shortInts);
    EXPECT_EQ(ints.GetInteger(1, &integer), S_OK);
    EXPECT_EQ(integer, 5);
    EXPECT_EQ(ints.GetInteger(2, &integer), S_OK);
    EXPECT_EQ(integer, 0);

    // Complex arrays arrive without elements; unknown types as cleared values.
    SourceParam complexArray;
    complexArray.type = KVarData::Complex;
    complexArray.count = 2;
    const KVarData noElements = From(complexArray);
    EXPECT_EQ(noElements.Count(), 0);
    EXPECT_EQ(noElements.GetComplex(0, &c), E_FAIL);
    SourceParam unknown;
    // The unknown type code 16 is kept as given, but an integer read fails.
    unknown.type = 16;
    EXPECT_EQ(From(unknown).GetTypeCode(), 16u);
    EXPECT_EQ(From(unknown).GetInteger(0, &integer), E_FAIL);
}

TEST(VarDataTest, CopiesAreIndependent) {
    SourceParam ints;
    ints.type = KVarData::Integer;
    ints.count = 3;
    ints.integers = {1, 2, 3};
    const KVarData source = From(ints);
    KVarData copy(source);
    EXPECT_EQ(copy.Count(), 3);
    // Replacing the copy's content with text must leave the source's three integers intact.
    copy.SetString("changed");
    int value = 0;
    EXPECT_EQ(source.Count(), 3);
    EXPECT_EQ(source.GetInteger(2, &value), S_OK);
    EXPECT_EQ(value, 3);
    KVarData assigned;
    assigned = source;
    // Self-assignment must keep the value readable.
    assigned = assigned;
    EXPECT_EQ(assigned.GetInteger(1, &value), S_OK);
    EXPECT_EQ(value, 2);
}

// Reads of another type or outside the elements answer E_FAIL and write nothing.
TEST(VarDataTest, ReadsOfAnotherTypeOrIndexAreRefused) {
    SourceParam reals;
    reals.type = KVarData::Real;
    reals.count = 2;
    reals.reals = {1, 2};
    const KVarData realArray = From(reals);
    KVarData integer;
    KVarData retyped;  // an integer relabelled as real: its bits are not read as a double
    retyped.SetTypeCode(KVarData::Real);
    const KVarData text("t");

    int i = -7;
    double d = -7;
    const char* t = "untouched";
    KComplex c{-7, -7};
    const struct {
        const char* what;
        HRESULT result;
    } kCases[] = {
        {"real array at 2", realArray.GetReal(2, &d)},
        {"real array at -1", realArray.GetReal(-1, &d)},
        {"real array as integer", realArray.GetInteger(0, &i)},
        {"integer as real", integer.GetReal(0, &d)},
        {"integer as complex", integer.GetComplex(0, &c)},
        {"integer as text", integer.GetString(0, &t)},
        {"relabelled integer as real", retyped.GetReal(0, &d)},
        {"text as integer", text.GetInteger(0, &i)},
    };
    // Inside this loop c names the table entry; after the loop c is the complex output again.
    for (const auto& c : kCases) EXPECT_EQ(c.result, E_FAIL) << c.what;
    EXPECT_EQ(i, -7);
    EXPECT_EQ(d, -7);
    EXPECT_STREQ(t, "untouched");
    EXPECT_EQ(c, (KComplex{-7, -7}));
}

TEST(VarArrayTest, AllocatesOnlyIntoAnEmptyBufferAndWithinTheAddressRange) {
    KVarArray buffer;
    EXPECT_TRUE(buffer.AllocateReals(2));
    // A buffer that already holds elements refuses another allocation.
    EXPECT_FALSE(buffer.AllocateInts(3));
    EXPECT_EQ(buffer.Count(), 2);
    EXPECT_EQ(*buffer.RealAt(1), 0.0);
    // Reading past the count, or as the wrong element kind, answers null.
    EXPECT_EQ(buffer.RealAt(2), nullptr);
    EXPECT_EQ(buffer.IntAt(0), nullptr);  // not an integer buffer
    buffer.Free();
    EXPECT_EQ(buffer.Count(), 0);
    EXPECT_TRUE(buffer.AllocateComplex(1));
    EXPECT_EQ(*buffer.ComplexAt(0), (KComplex{0, 0}));
    buffer.Free();
    // INT_MAX reals and a negative count both throw bad_alloc, and the buffer stays empty.
    EXPECT_THROW(buffer.AllocateReals(INT_MAX), std::bad_alloc);
    EXPECT_THROW(buffer.AllocateInts(-1), std::bad_alloc);
    EXPECT_EQ(buffer.Count(), 0);
    // Zero characters are refused.
    EXPECT_FALSE(buffer.AssignChars("x", 0));
}

TEST(VarArrayTest, AssignsAndCopiesEveryKindIntoAnEmptyBuffer) {
    const std::int32_t ints[] = {1, -2, 3};
    const double reals[] = {0.5, 1.5};
    const KComplex complex[] = {{1, 2}, {3, 4}};
    KVarArray i, r, c, t;
    ASSERT_TRUE(i.AssignInts(ints, 3));
    ASSERT_TRUE(r.AssignReals(reals, 2));
    ASSERT_TRUE(c.AssignComplex(complex, 2));
    // Three bytes are given, the two letters and the terminator, so Chars reads as a C string.
    ASSERT_TRUE(t.AssignChars("ab", 3));
    EXPECT_EQ(*i.IntAt(1), -2);
    EXPECT_EQ(*r.RealAt(1), 1.5);
    EXPECT_EQ(*c.ComplexAt(1), (KComplex{3, 4}));

    KVarArray i2, r2, c2, t2;
    ASSERT_TRUE(i2.CopyInts(i));
    ASSERT_TRUE(r2.CopyReals(r));
    ASSERT_TRUE(c2.CopyComplex(c));
    ASSERT_TRUE(t2.CopyChars(t));
    EXPECT_EQ(i2.Count(), 3);
    EXPECT_STREQ(t2.Chars(), "ab");
    // The copies are independent of their sources.
    *i.IntAt(0) = 9;
    *c.ComplexAt(0) = KComplex{};
    EXPECT_EQ(*i2.IntAt(0), 1);
    EXPECT_EQ(*c2.ComplexAt(0), (KComplex{1, 2}));
    // The character copy has its own storage.
    EXPECT_NE(t2.Chars(), t.Chars());

    // Refused: a buffer that holds elements, nothing to copy, a source of
    // another kind or none, an empty source buffer.
    EXPECT_FALSE(i.AssignInts(ints, 1));
    EXPECT_FALSE(r2.CopyReals(r));
    KVarArray empty, target;
    EXPECT_FALSE(target.AssignReals(reals, 0));
    EXPECT_FALSE(target.AssignComplex(nullptr, 1));
    // i holds integers, so a real copy from it fails.
    EXPECT_FALSE(target.CopyReals(i));
    EXPECT_FALSE(target.CopyChars(empty));
    EXPECT_EQ(target.Count(), 0);
    // A count beyond the address range fails before anything is read.
    EXPECT_THROW(target.AssignReals(reals, INT_MAX), std::bad_alloc);
    EXPECT_EQ(target.Count(), 0);

    ASSERT_TRUE(target.AllocateChars(4));
    EXPECT_EQ(target.Count(), 4);
    // A second allocation is refused here as well.
    EXPECT_FALSE(target.AllocateChars(2));
}

// An attachment that counts the live copies.
struct CountedAttachment final : KVarParamAttachment {
    // Rises in the constructor and falls in the destructor, so it counts every object, including a
    // stack sentinel while it lives.
    static inline int live = 0;
    int id;
    explicit CountedAttachment(int i) : id(i) { ++live; }
    ~CountedAttachment() { --live; }
    void Destroy() override { delete this; }
    void Clone(KVarParamAttachment** copy) override { *copy = new CountedAttachment(id); }
};

TEST(VarParamTest, DefaultParameterIsAnEmptyText) {
    KVarParam p;
    int attributes = 0, flags = -1, type = 0;
    const char* name = nullptr;
    // Lets the test see GetAttachment overwrite the pointer with null.
    CountedAttachment sentinel(0);
    KVarParamAttachment* attachment = &sentinel;
    EXPECT_EQ(p.GetAttributes(&attributes), S_OK);
    EXPECT_EQ(p.GetFlags(&flags), S_OK);
    EXPECT_EQ(p.GetAttachment(&attachment), S_OK);
    EXPECT_EQ(p.GetName(&name), S_OK);
    EXPECT_EQ(p.GetType(&type), S_OK);
    EXPECT_EQ(attributes, 0x10000);
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(attachment, nullptr);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(type, 4);
    EXPECT_EQ(p.Reserved(nullptr), E_FAIL);
}

TEST(VarParamTest, NamedParameterAnswersItsValue) {
    KVarParam p("W", KVarData("wide"));
    const char* text = nullptr;
    int count = 0;
    double real = 0;
    EXPECT_EQ(p.GetString(0, &text), S_OK);
    EXPECT_STREQ(text, "wide");
    EXPECT_EQ(p.GetCount(&count), S_OK);
    EXPECT_EQ(count, 1);
    // A text parameter refuses a real read, just as a text value does.
    EXPECT_EQ(p.GetReal(0, &real), E_FAIL);
}

TEST(VarParamTest, CopiesCloneTheAttachment) {
    {
        KVarParam source("A", KVarData());
        // The unique_ptr is a temporary, so its object is deleted at the end of this statement;
        // live stays at 1 only because SetAttachment kept a clone.
        source.SetAttachment(&*std::make_unique<CountedAttachment>(7));
        EXPECT_EQ(CountedAttachment::live, 1);
        {
            // Copy construction clones the attachment: a second live object with the same id.
            KVarParam copy(source);
            EXPECT_EQ(CountedAttachment::live, 2);
            KVarParamAttachment *mine = nullptr, *theirs = nullptr;
            copy.GetAttachment(&mine);
            source.GetAttachment(&theirs);
            EXPECT_NE(mine, theirs);
            EXPECT_EQ(static_cast<CountedAttachment*>(mine)->id, 7);
        }
        EXPECT_EQ(CountedAttachment::live, 1);

        KVarParam other("B", KVarData());
        other.SetAttachment(&*std::make_unique<CountedAttachment>(9));
        EXPECT_EQ(CountedAttachment::live, 2);
        other = source;  // its own attachment is destroyed, the source's cloned
        EXPECT_EQ(CountedAttachment::live, 2);
        KVarParamAttachment* attachment = nullptr;
        other.GetAttachment(&attachment);
        EXPECT_EQ(static_cast<CountedAttachment*>(attachment)->id, 7);
        const char* name = nullptr;
        other.GetName(&name);
        EXPECT_STREQ(name, "A");
        // Self-assignment neither clones nor destroys the attachment.
        other = other;
        EXPECT_EQ(CountedAttachment::live, 2);
        // Assigning a default parameter destroys the clone and keeps no attachment.
        other = KVarParam();
        EXPECT_EQ(CountedAttachment::live, 1);
    }
    // Destroying source removes the last clone.
    EXPECT_EQ(CountedAttachment::live, 0);
}

TEST(NetlistNodeTest, NumberedNodesKeepTheirNumberAndExtraInteger) {
    KNetlistNode node(7);
    node.SetExtra(3);
    // The copy keeps both the number and the extra integer.
    const KNetlistNode copy(node);
    for (const KNetlistNode* n : {static_cast<const KNetlistNode*>(&node), &copy}) {
        EXPECT_EQ(n->GetKind(), KNetlistNode::Numbered);
        EXPECT_EQ(n->GetNumber(), 7);
        EXPECT_EQ(n->GetExtra(), 3);
        EXPECT_EQ(n->GetName(), nullptr);
        EXPECT_EQ(n->GetNameLength(), 0);
    }
    // Free resets the node to number 0 and leaves the copy untouched.
    node.Free();
    EXPECT_EQ(node.GetNumber(), 0);
    EXPECT_EQ(copy.GetNumber(), 7);
}

TEST(NetlistNodeTest, NamedNodesOwnTheirName) {
    // A default node is numbered 0 and has no name.
    const KNetlistNode ground;
    EXPECT_EQ(ground.GetKind(), KNetlistNode::Numbered);
    EXPECT_EQ(ground.GetNumber(), 0);
    EXPECT_EQ(ground.GetName(), nullptr);

    char name[] = "drain";
    KNetlistNode node(name);
    // Overwriting the caller's buffer leaves the node's own copy of the name as it was.
    std::strcpy(name, "gate!");
    EXPECT_EQ(node.GetKind(), KNetlistNode::Named);
    EXPECT_STREQ(node.GetName(), "drain");
    // "drain" has five letters, so 6 counts the terminator as well.
    EXPECT_EQ(node.GetNameLength(), 6);
    EXPECT_EQ(node.GetExtra(), 0);
    KNetlistNode copy(node);
    // Each copy gets its own name storage, so freeing the original leaves the copy's name intact.
    EXPECT_NE(copy.GetName(), node.GetName());
    node.Free();
    EXPECT_EQ(node.GetName(), nullptr);
    EXPECT_EQ(node.GetNumber(), 0);
    EXPECT_STREQ(copy.GetName(), "drain");
}

}  // namespace
