/*
 * Tests the bounded printf-style formatters, narrow and UTF-16, through small varargs wrappers
 * that pass a va_list on to BoundedVPrintfA/W and FormattedLengthA/W. A and W format into a
 * 512-unit array and also check that the return value equals the text's length. FormatA fills its
 * buffer with '#' first, so the resulting text shows exactly what the formatter wrote. The cases
 * cover conversions, size prefixes, widths and precisions, text of either width, and the rule that
 * any failure returns -1 and leaves an empty text.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstring>
#include <string>

#include "utility/BoundedFormat.h"

namespace {

// What one bounded call returns, and the text read back from its buffer up to the first
// terminator.
struct Result {
    int written;
    std::string text;
};

int FormatInto(char* buffer, int size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int written = BoundedVPrintfA(buffer, size, format, args);
    va_end(args);
    return written;
}

template <class... Args>
Result FormatA(int size, const char* format, Args... args) {
    // The buffer holds at least one character so data() is valid even for size 0. The formatter
    // still gets the real size, so size 0 must not write at all.
    std::string buffer(static_cast<std::size_t>(size > 0 ? size : 1), '#');
    const int written = FormatInto(buffer.data(), size, format, args...);
    return {written, buffer.c_str()};
}

std::string A(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int written = BoundedVPrintfA(buffer, sizeof buffer, format, args);
    va_end(args);
    // The return value is the character count without the terminator, so it must equal strlen of
    // what was written.
    EXPECT_EQ(written, static_cast<int>(std::strlen(buffer)));
    return buffer;
}

std::u16string W(const char16_t* format, ...) {
    char16_t buffer[512];
    va_list args;
    va_start(args, format);
    // The size is counted in char16_t units, not bytes.
    const int written = BoundedVPrintfW(buffer, 512, format, args);
    va_end(args);
    EXPECT_EQ(written, static_cast<int>(std::u16string(buffer).size()));
    return buffer;
}

int LengthA(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Measures the full length without a buffer, so results beyond 512 can be checked, as with
    // %1000d.
    const int length = FormattedLengthA(format, args);
    va_end(args);
    return length;
}

int LengthW(const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    const int length = FormattedLengthW(format, args);
    va_end(args);
    return length;
}

TEST(BoundedFormatTest, NarrowConversions) {
    const char16_t* nullWide = nullptr;
    const char* nullNarrow = nullptr;
    // Every case is formatted while the array is built, before any comparison runs. %hhd of 300
    // wraps to 300-256=44. %hd of 70000 gives 70000-65536=4464. A negative * width left-justifies,
    // so -3 gives "7  ". A negative * precision falls back to the default of six digits.
    const struct {
        std::string got;
        std::string expected;
    } cases[] = {
        {A("%d|%5d|%-5d|%05d|%+d|% d", 42, 42, 42, 42, 42, 42), "42|   42|42   |00042|+42| 42"},
        {A("%i %u %x %X %o %#x", -7, 7u, 255u, 255u, 8u, 255u), "-7 7 ff FF 10 0xff"},
        {A("%hhd %hd %ld %lld %I64d %I32d", 300, 70000, -5L, LLONG_MIN, 1LL << 40, 9),
         "44 4464 -5 -9223372036854775808 1099511627776 9"},
        {A("%zu %jd %td", std::size_t{12}, intmax_t{-3}, std::ptrdiff_t{4}), "12 -3 4"},
        {A("%.3f %e %g %.15lg %5.1f", 3.14159, 1.5, 0.0001, 0.1, 1.25), "3.142 1.500000e+00 0.0001 0.1   1.2"},
        {A("%*d|%-*d|%*d|%.*f|%.*f", 4, 7, 3, 7, -3, 7, 2, 1.5, -1, 1.5), "   7|7  |7  |1.50|1.500000"},
        {A("%s|%.2s|%6s|%-6s|%s", "abc", "abc", "abc", "abc", nullNarrow), "abc|ab|   abc|abc   |(null)"},
        {A("%S|%.1S|%4S|%S", u"\u00e9\u20ac", u"\u00e9\u20ac", u"ab", nullWide), "\u00e9\u20ac|\u00e9|  ab|(null)"},
        {A("%ls %hs %ws", u"wide", "narrow", u"w"), "wide narrow w"},
        {A("%c%C%3c", 'A', u'\u00e9', 'z'), "A\u00e9  z"},
        {A("100%% %s", "sure"), "100% sure"},
        {A(""), ""},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Names the failing case by its index in the array.
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].got, cases[i].expected);
    }
}

TEST(BoundedFormatTest, Utf16ConversionsTakeTheOtherTextKind) {
    // In wide formatting %s and %c take UTF-16 and %S and %C take narrow text. %hs and %ls fix the
    // width whatever the conversion letter.
    EXPECT_EQ(W(u"%s|%S|%c|%C", u"wide", "narrow", u'w', 'n'), u"wide|narrow|w|n");
    EXPECT_EQ(W(u"%S|%hs|%ls", "\u00e9\u20ac", "h", u"l"), u"\u00e9\u20ac|h|l");
    EXPECT_EQ(W(u"%5.2f|%-4d|%x", 1.25, 7, 255u), u" 1.25|7   |ff");
    // Width counts UTF-16 units. The emoji takes two units, so %5s pads it with 5-2=3 spaces.
    EXPECT_EQ(W(u"%.3s|%5s", u"abcdef", u"\U0001F600"), u"abc|   \U0001F600");
}

TEST(BoundedFormatTest, NeverWritesPastTheBuffer) {
    char storage[16];
    std::memset(storage, 'x', sizeof storage);
    // Ten characters plus the terminator do not fit in 8. The call fails, the first byte is
    // emptied, and nothing from index 8 on is touched.
    EXPECT_EQ(FormatInto(storage, 8, "0123456789"), -1);
    EXPECT_EQ(storage[0], '\0');
    for (std::size_t i = 8; i < sizeof storage; ++i) EXPECT_EQ(storage[i], 'x') << i;

    EXPECT_EQ(FormatA(4, "%s", "abc").written, 3);  // exactly fits with its terminator
    EXPECT_EQ(FormatA(4, "%s", "abc").text, "abc");
    // Three characters need 4 units with the terminator, so size 3 fails and leaves an empty text.
    EXPECT_EQ(FormatA(3, "%s", "abc").written, -1);
    EXPECT_EQ(FormatA(3, "%s", "abc").text, "");
    EXPECT_EQ(FormatA(0, "%s", "abc").written, -1);
    // A null buffer fails even with a positive size.
    EXPECT_EQ(FormatInto(nullptr, 8, "abc"), -1);
}

TEST(BoundedFormatTest, UnusableFormatsLeaveTheEmptyText) {
    int count = 0;
    const struct {
        Result result;
        const char* what;
    } cases[] = {
        {FormatA(32, "ab%n", &count), "%n writes through its argument"},
        {FormatA(32, "abc%"), "a lone % at the end"},
        {FormatA(32, "%k", 1), "unknown conversion"},
        {FormatA(32, "%Ls", "x"), "size prefix that a text cannot take"},
        {FormatA(32, "%wd", 1), "size prefix that a number cannot take"},
        {FormatA(32, "%99999d", 1), "width above the limit"},
        {FormatA(32, "%.*f", 1 << 20, 1.0), "precision above the limit"},
        {FormatA(32, nullptr), "no format"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each unusable format fails the same way as an overflow: -1 and an empty text.
        EXPECT_EQ(c.result.written, -1);
        EXPECT_EQ(c.result.text, "");
    }
    // The %n case must not store anything through its pointer.
    EXPECT_EQ(count, 0);
}

TEST(BoundedFormatTest, FormattedLengthMeasuresTheWholeText) {
    EXPECT_EQ(LengthA("%s%d", "abcd", 123), 7);
    EXPECT_EQ(LengthA("%1000d", 1), 1000);
    // The euro sign becomes three bytes in narrow output.
    EXPECT_EQ(LengthA("%S", u"\u20ac"), 3);  // three UTF-8 bytes
    EXPECT_EQ(LengthW(u"%S", "\u20ac"), 1);  // one UTF-16 unit
    EXPECT_EQ(LengthA("%n", nullptr), -1);
}

}  // namespace
