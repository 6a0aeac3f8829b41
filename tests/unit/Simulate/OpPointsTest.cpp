/*
 * Tests how an element record lists its operating points. Each model class has a static list that
 * ends with a default KOpPoint. An entry of the form "Prefix^NAME" keeps its own place in the list
 * and is followed by the entries of the record it names, prefixed with "Prefix.". OpPoints reads a
 * record through its count, name, value and flags getters and turns each point into a UTF-8 Entry
 * for comparison. A referenced record must exist when the referring one is listed, so each test
 * creates every record it refers to before calling OpPoints.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"
#include "support/HostCapture.h"
#include "usercode/KConcreteEleRecord.h"

namespace {

using zar::test::HostCaptureTest;

// The defaulted operator== compares member by member, so a whole listing can be checked with one
// EXPECT_EQ.
struct Entry {
    std::string name;
    int value;
    int flags;
    friend bool operator==(const Entry&, const Entry&) = default;
};

// Reads the count first and then each index in order, ignoring the returned codes, so a refused
// call leaves that field at its initial value.
std::vector<Entry> OpPoints(IKElementRecord3& record) {
    int n = 0;
    record.GetNumbOpPoints(&n);
    std::vector<Entry> out;
    for (int op = 0; op < n; ++op) {
        const char16_t* name = nullptr;
        int value = 0, flags = 0;
        record.GetOpPointName(op, &name);
        record.GetOpPointValue(op, &value);
        record.GetOpPointFlags(op, &flags);
        // Names are converted to UTF-8 so expected listings can be written as plain string
        // literals.
        out.push_back({Utf16ToUtf8(WideView(name)), value, flags});
    }
    return out;
}

// One model class per static list.
#define OP_MODEL(Class, ...)                                  \
    struct Class : KElectModel {                              \
        static inline const KOpPoint s_OpPoints[] = {__VA_ARGS__}; \
    };

// With the 13 characters of "Interconnect." in front, these two names give merged names of 63 and
// 64 characters, one on each side of the limit tested below.
const std::u16string kFifty(50, u'n');
const std::u16string kFiftyOne(51, u'm');

// The default KOpPoint ends each static list, so KEmpty lists nothing.
OP_MODEL(KEmpty, KOpPoint())
OP_MODEL(KLeaf, KOpPoint::Static(u"N", 0, 3), KOpPoint())
OP_MODEL(KLongNames, KOpPoint::Static(kFifty.c_str(), 0), KOpPoint::Static(kFiftyOne.c_str(), 0), KOpPoint())
OP_MODEL(KRefEmpty, KOpPoint::Static(u"OP_EMPTY"), KOpPoint())
OP_MODEL(KRefLeaf, KOpPoint::Static(u"Foot^OP_LEAF"), KOpPoint())
OP_MODEL(KRefLong, KOpPoint::Static(u"Interconnect^OP_LONG"), KOpPoint())
OP_MODEL(KRefEmptyPrefix, KOpPoint::Static(u"^OP_LEAF"), KOpPoint())
OP_MODEL(KRefUnknown, KOpPoint::Static(u"X^NO_SUCH_ELEMENT"), KOpPoint::Static(u"OP_LEAF"), KOpPoint())
OP_MODEL(KMiddle, KOpPoint::Static(u"B^OP_LEAF"), KOpPoint())
OP_MODEL(KTop, KOpPoint::Static(u"A^OP_MIDDLE"), KOpPoint())
OP_MODEL(KCycleA, KOpPoint::Static(u"P^OP_CYCLE_B"), KOpPoint())
OP_MODEL(KCycleB, KOpPoint::Static(u"Q^OP_CYCLE_A"), KOpPoint())

template <class T>
KConcreteEleRecord<T> Make(const char16_t* path) {
    // Only the path varies between records; the part of a reference after '^' finds the record
    // whose last path segment has that name, as "Foot^OP_LEAF" finds t\OP_LEAF.
    return KConcreteEleRecord<T>(2, 0, 3, path, u"", u"", u"ZAR", 2, 0, 0, 0);
}

// Fixture members live for the whole test, so references made inside a test can reach these three
// records.
class OpPointsTest : public HostCaptureTest {
protected:
    KConcreteEleRecord<KEmpty> empty = Make<KEmpty>(u"t\\OP_EMPTY");
    KConcreteEleRecord<KLeaf> leaf = Make<KLeaf>(u"t\\OP_LEAF");
    KConcreteEleRecord<KLongNames> longNames = Make<KLongNames>(u"t\\OP_LONG");
};

TEST_F(OpPointsTest, ListsWithoutReferencesAreTheStaticList) {
    EXPECT_TRUE(OpPoints(empty).empty());
    // A static entry comes back as written, with flags 0 and nothing added.
    EXPECT_EQ(OpPoints(leaf), (std::vector<Entry>{{"N", 3, 0}}));
}

TEST_F(OpPointsTest, MergesReferencedElementsAfterTheStaticEntries) {
    auto refEmpty = Make<KRefEmpty>(u"t\\R1");
    // A reference keeps its own entry, flagged 0x8; the record it names lists nothing, so no
    // entries follow it.
    EXPECT_EQ(OpPoints(refEmpty), (std::vector<Entry>{{"OP_EMPTY", 0, 0x8}}));

    auto refLeaf = Make<KRefLeaf>(u"t\\R2");
    // The referenced entries follow, with the part before '^' joined on by '.' and flagged 0x30.
    EXPECT_EQ(OpPoints(refLeaf), (std::vector<Entry>{{"Foot^OP_LEAF", 0, 0x8}, {"Foot.N", 3, 0x30}}));

    auto emptyPrefix = Make<KRefEmptyPrefix>(u"t\\R3");
    // An empty prefix still adds the '.' separator.
    EXPECT_EQ(OpPoints(emptyPrefix), (std::vector<Entry>{{"^OP_LEAF", 0, 0x8}, {".N", 3, 0x30}}));

    // An unknown element adds nothing but does not stop the listing; a reference with no '^'
    // merges the leaf's N with no prefix, flagged 0x10 instead of 0x30.
    auto unknown = Make<KRefUnknown>(u"t\\R4");
    EXPECT_EQ(OpPoints(unknown),
              (std::vector<Entry>{{"X^NO_SUCH_ELEMENT", 0, 0x8}, {"OP_LEAF", 0, 0x8}, {"N", 3, 0x10}}));
}

TEST_F(OpPointsTest, MergedNamesOfSixtyFourCharactersOrMoreAreDropped) {
    auto refLong = Make<KRefLong>(u"t\\R5");
    const auto entries = OpPoints(refLong);
    // Only one merged entry remains: 13 + 50 = 63 characters are kept, while 13 + 51 = 64 are
    // dropped.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].name, "Interconnect." + std::string(50, 'n'));
    EXPECT_EQ(entries[1].name.size(), 63u);
}

TEST_F(OpPointsTest, MergingIsTransitive) {
    // The middle record must exist before the top one is listed, so that its own reference can be
    // followed.
    auto middle = Make<KMiddle>(u"t\\OP_MIDDLE");
    auto top = Make<KTop>(u"t\\R6");
    // The merged reference entry carries 0x38, the 0x8 of a reference combined with the 0x30 of a
    // merged entry, and its own merged entries get both prefixes.
    EXPECT_EQ(OpPoints(top), (std::vector<Entry>{{"A^OP_MIDDLE", 0, 0x8},
                                                 {"A.B^OP_LEAF", 0, 0x38},
                                                 {"A.B.N", 3, 0x30}}));
}

TEST_F(OpPointsTest, AReferenceCycleStopsWithAnAssertion) {
    // Each element refers to the other, so listing either one enters the listing again.
    auto a = Make<KCycleA>(u"t\\OP_CYCLE_A");
    auto b = Make<KCycleB>(u"t\\OP_CYCLE_B");
    const auto entries = OpPoints(a);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front(), (Entry{"P^OP_CYCLE_B", 0, 0x8}));
    // The repeated entry is reported once as this assertion, and the first entry is still listed.
    EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"!m_buildingOpPoints"}));
}

TEST_F(OpPointsTest, IndexOutsideTheListIsReportedAndRefused) {
    const char16_t* name = nullptr;
    int value = 0;
    // The leaf lists one point, so 1 and -1 are both outside it; each refusal records the range
    // assertion once.
    EXPECT_EQ(leaf.GetOpPointName(1, &name), E_INVALIDARG);
    EXPECT_EQ(leaf.GetOpPointValue(-1, &value), E_INVALIDARG);
    EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"op>=0 && op<m_numb_op_points",
                                                                "op>=0 && op<m_numb_op_points"}));
}

TEST(OpPoint, OwnedNamesAreCopiedAndSharedNamesAreNot) {
    const char16_t shared[] = u"S";
    // Without OwnsName, a copy points at the same characters.
    KOpPoint a(shared, 1, 0);
    KOpPoint b(a);
    EXPECT_EQ(b.Name(), shared);
    // With OwnsName, a copy gets its own buffer holding the same text.
    KOpPoint owned(u"O", 2, KOpPoint::OwnsName);
    KOpPoint c(owned);
    EXPECT_NE(c.Name(), owned.Name());
    EXPECT_EQ(WideView(c.Name()), u"O");
    // Assigning an owning point to itself must keep its name readable.
    c = c;
    EXPECT_EQ(WideView(c.Name()), u"O");
    // Renaming makes the point own its new name, and this shows in its flags.
    a.SetName(u"renamed");
    EXPECT_EQ(a.Flags(), KOpPoint::OwnsName);
    EXPECT_EQ(WideView(a.Name()), u"renamed");
    // Assigning from an owning point copies the text instead of sharing it.
    b = a;
    EXPECT_NE(b.Name(), a.Name());
    EXPECT_EQ(WideView(b.Name()), u"renamed");
}

}  // namespace
