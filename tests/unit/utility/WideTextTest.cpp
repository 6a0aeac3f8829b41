/*
 * Exercises the char-to-char16_t helpers under a fixture that records host assertion reports
 * instead of stopping. CharToWide widens each byte unchanged and only measures when given no
 * destination. CopyCharToWide copies into a fixed buffer and leaves it terminated in every case
 * shown. AnsiToWide decodes through a code page and leaves an empty string on failure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/text.h"
#include "support/HostCapture.h"
#include "utility/WideText.h"

namespace {

using WideTextTest = zar::test::HostCaptureTest;

TEST_F(WideTextTest, CharToWideWithoutDestinationMeasures) {
    EXPECT_EQ(CharToWide(nullptr, "hello", 2), 5);
    EXPECT_EQ(CharToWide(nullptr, nullptr, 2), 0);
}

TEST_F(WideTextTest, CharToWideWidensByteByByte) {
    char16_t out[8];
    std::fill(std::begin(out), std::end(out), u'#');
    // Each byte becomes one code unit without decoding, so the two-byte sequence yields two units,
    // and the returned 3 excludes the terminator.
    EXPECT_EQ(CharToWide(out, "A\xC3\xA9", 8), 3);
    EXPECT_EQ(std::u16string(out), (std::u16string{u'A', 0xC3, 0xA9}));
    EXPECT_EQ(out[4], u'#');  // nothing after the terminator

    std::fill(std::begin(out), std::end(out), u'#');
    EXPECT_EQ(CharToWide(out, "abcdef", 3), 3);  // no terminator within count
    EXPECT_EQ(std::u16string(out, 4), u"abc#");
}

TEST_F(WideTextTest, CopyCharToWideChecksItsArgumentsAndStaysTerminated) {
    const std::string source(300, 'a');
    char16_t wide[256];
    // With a count of 300 against a 256-unit buffer, the copy stops at 255 characters plus the
    // terminator and raises one CF report naming the broken precondition.
    EXPECT_EQ(CopyCharToWide(wide, source.c_str(), 300), 255);
    EXPECT_EQ(std::u16string(wide), std::u16string(255, u'a'));
    const auto reports = zar::host::RecordedAssertions();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].expression, "cStr != NULL && CCH >= cchMaxToConvert");
    EXPECT_EQ(reports[0].kind, "CF");
    EXPECT_EQ(reports[0].sourceFile, "wcharutl");

    char16_t name[129];
    std::fill(std::begin(name), std::end(name), u'#');
    EXPECT_EQ(CopyCharToWide(name, source.c_str(), 128), 128);  // cut, no report
    EXPECT_EQ(std::u16string(name), std::u16string(128, u'a'));
    EXPECT_EQ(CopyCharToWide(name, "abcdef", 3), 3);  // a prefix ends terminated too
    EXPECT_EQ(std::u16string(name), u"abc");
    // A negative count copies nothing but still terminates, and none of these calls adds a report.
    EXPECT_EQ(CopyCharToWide(name, "abc", -4), 0);
    EXPECT_EQ(std::u16string(name), u"");
    EXPECT_EQ(AssertionExpressions().size(), 1u);

    EXPECT_EQ(CopyCharToWide(name, nullptr, 10), 0);
    EXPECT_EQ(std::u16string(name), u"");
    EXPECT_EQ(AssertionExpressions().size(), 2u);
}

TEST_F(WideTextTest, AnsiToWideConvertsOrLeavesTheEmptyText) {
    char16_t out[4];
    // Under CP_ACP these bytes decode as UTF-8 in this test, giving three characters that fill the
    // four-unit buffer together with the terminator.
    EXPECT_EQ(AnsiToWide(out, "\xC3\xA9t\xC3\xA9", 4, CP_ACP), out);
    EXPECT_EQ(std::u16string(out), u"\u00e9t\u00e9");

    const struct {
        const char* source;
        int capacity;
        UINT codePage;
        const char* what;
    } failures[] = {
        {"abcd", 4, CP_ACP, "no room for the terminator"},
        {nullptr, 4, CP_ACP, "no source"},
        {"ab", 4, 437, "a code page this platform lacks"},
    };
    for (const auto& c : failures) {
        SCOPED_TRACE(c.what);
        std::fill(std::begin(out), std::end(out), u'#');
        EXPECT_EQ(AnsiToWide(out, c.source, c.capacity, c.codePage), nullptr);
        EXPECT_EQ(out[0], u'\0');
    }
    EXPECT_EQ(AnsiToWide(nullptr, "ab", 4, CP_ACP), nullptr);
    EXPECT_EQ(AnsiToWide(out, "ab", 0, CP_ACP), nullptr);
    EXPECT_EQ(AnsiToWideString("\xE2\x82\xAC"), u"\u20ac");
    EXPECT_EQ(AnsiToWideString(nullptr), u"");
}

}  // namespace
