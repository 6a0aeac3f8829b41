/*
 * Tests conversion between UTF-8 and UTF-16: round trips, a four-byte sequence becoming two code
 * units, and malformed input turning into U+FFFD in either direction. It also checks that
 * MultiByteToWideChar counts the terminator and answers 0 for a short buffer, null input or an
 * unknown code page.
 */
#include <gtest/gtest.h>

#include "platform/text.h"

namespace {

TEST(Text, RoundTripsBetweenUtf8AndUtf16) {
    const std::string samples[] = {"", "plain", "Ohm \xCE\xA9", "\xE2\x82\xAC", "\xF0\x9F\x94\x8C plug"};
    for (const std::string& s : samples) EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(s)), s);
    EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x94\x8C").size(), 2u);  // a surrogate pair
}

TEST(Text, MalformedInputBecomesReplacementCharacters) {
    EXPECT_EQ(Utf8ToUtf16("a\xFF" "b"), u"a\uFFFDb");
    EXPECT_EQ(Utf8ToUtf16("\xC3"), u"\uFFFD");             // cut sequence
    EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD");         // overlong form
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");  // lone surrogate
}

TEST(Text, MultiByteToWideCharFollowsTheWindowsContract) {
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4);  // terminator counted
    char16_t out[4];
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, out, 4), 4);
    EXPECT_EQ(std::u16string(out), u"abc");
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abcdef", -1, out, 4), 0);   // too small
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, nullptr, -1, out, 4), 0);
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", -1, out, 4), 0);         // unknown code page
}

}  // namespace
