/*
 * Checks that a KParamDef row answers the name, default, description, unit, type and flags it was
 * built with, that SetFlags and SetType replace those fields, and that enumeration entries are
 * range checked. It also covers the terminator row and the COM behaviour: the count starts at 1,
 * only IKParamDef and IUnknown are answered, and a null out pointer records an assertion.
 */
#include <gtest/gtest.h>

#include "Simulate/KParamDef.h"
#include "platform/text.h"
#include "sdk/IKElementRecord.h"
#include "support/HostCapture.h"

namespace {

class ParamDefTest : public zar::test::HostCaptureTest {};

TEST_F(ParamDefTest, AnswersItsRow) {
    // Arguments run name, type, unit, flags, default and description; the empty default comes back
    // as an empty text.
    KParamDef row(u"SWET", IKParamDef::Real, 15, 0x20, u"", u"Description\n0.000000e+000<=SWET<=1.000000e+000");
    const char16_t* text = nullptr;
    int value = 0;
    unsigned flags = 0;
    row.GetName(&text);
    EXPECT_EQ(WideView(text), u"SWET");
    row.GetDefault(&text);
    EXPECT_EQ(WideView(text), u"");
    row.GetDescription(&text);
    EXPECT_EQ(WideView(text), u"Description\n0.000000e+000<=SWET<=1.000000e+000");
    row.GetUnit(&value);
    EXPECT_EQ(value, 15);
    row.GetType(&value);
    EXPECT_EQ(value, IKParamDef::Real);
    row.GetFlags(&flags);
    EXPECT_EQ(flags, 0x20u);
    // SetFlags replaces the flags, so 0x20 is gone afterwards.
    EXPECT_EQ(row.SetFlags(0x800000), S_OK);
    row.GetFlags(&flags);
    EXPECT_EQ(flags, 0x800000u);
    row.SetType(IKParamDef::Integer);
    row.GetType(&value);
    EXPECT_EQ(value, IKParamDef::Integer);
    // Reserved fails.
    EXPECT_EQ(row.Reserved(nullptr), E_FAIL);
    // The count starts at 1.
    EXPECT_EQ(row.AddRef(), 2u);
    EXPECT_EQ(row.Release(), 1u);
}

TEST_F(ParamDefTest, TerminatorRowIsTypeSevenWithEmptyName) {
    KParamDef end = KParamDef::Terminator();
    const char16_t* name = nullptr;
    int type = 0, unit = 0;
    end.GetName(&name);
    end.GetType(&type);
    end.GetUnit(&unit);
    EXPECT_EQ(WideView(name), u"");
    // The terminator has an empty name and type 7, with unit 15.
    EXPECT_EQ(type, 7);
    EXPECT_EQ(unit, 15);
}

TEST_F(ParamDefTest, EnumerationEntriesAreRangeChecked) {
    KParamDef none(u"A", IKParamDef::Real, 15, 0, u"0", u"Description");
    std::int32_t value = 99;
    // With no entries, any index fails and the output is left untouched, at 99 here.
    EXPECT_EQ(none.GetEnumValue(0, &value), E_FAIL);
    EXPECT_EQ(value, 99);
    static constexpr std::int32_t kEntries[] = {10, 20};
    // The two trailing arguments give the entry count and the entries.
    KParamDef two(u"E", IKParamDef::Enumeration, 15, 0, u"10", u"Description", 2, kEntries);
    int count = 0;
    two.GetNumbEnums(&count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(two.GetEnumValue(1, &value), S_OK);
    EXPECT_EQ(value, 20);
    // Only 0 and 1 are valid for two entries.
    EXPECT_EQ(two.GetEnumValue(2, &value), E_FAIL);
    EXPECT_EQ(two.GetEnumValue(-1, &value), E_FAIL);
}

TEST_F(ParamDefTest, AnswersOnlyItsOwnInterface) {
    KParamDef row(u"A", IKParamDef::Real, 15, 0, u"0", u"Description");
    void* out = nullptr;
    EXPECT_EQ(row.QueryInterface(IID_IKParamDef, &out), S_OK);
    EXPECT_EQ(out, static_cast<IKParamDef*>(&row));
    EXPECT_EQ(row.QueryInterface(IID_IUnknown, &out), S_OK);
    // Other interfaces clear the out pointer.
    EXPECT_EQ(row.QueryInterface(IID_IKElementRecord, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(row.QueryInterface(IID_IKParamDef, nullptr), E_POINTER);
    // Only the null out pointer is reported; the report carries the kind "CF" and the source name
    // "paramdef".
    const auto reports = zar::host::RecordedAssertions();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].expression, "ppvObject");
    EXPECT_EQ(reports[0].kind, "CF");
    EXPECT_EQ(reports[0].sourceFile, "paramdef");
}

}  // namespace
