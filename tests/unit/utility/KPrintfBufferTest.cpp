/*
 * Tests KPrintfBuffer, which formats into N inline characters and moves to a heap buffer when the
 * text outgrows them. Capacity grows by doubling from N, in one step however many doublings are
 * needed. Appending keeps the earlier text across the move, while Format replaces it. A failed
 * format or Reset leaves an empty text and the inline capacity.
 */
#include <gtest/gtest.h>

#include <string>

#include "utility/KPrintfBuffer.h"

namespace {

// Builds the va_list that AppendFormatV expects from the varargs.
template <class C, int N>
void AppendFormat(KPrintfBuffer<C, N>& buffer, const C* format, ...) {
    va_list args;
    va_start(args, format);
    buffer.AppendFormatV(format, args);
    va_end(args);
}

TEST(KPrintfBufferTest, GrowsToTheNextDoublingThatHoldsTheText) {
    const std::string thousand(1000, 'a');
    KPrintfBuffer<char, 256> buffer;
    buffer.Format("%s", thousand.c_str());
    // 1000 characters plus the terminator need more than 512, so capacity reaches 1024.
    EXPECT_EQ(buffer.Capacity(), 1024);  // 256 -> 512 -> 1024 in one step
    EXPECT_EQ(buffer.Length(), 1000);
    EXPECT_EQ(buffer.Text(), thousand);

    buffer.Reset();
    EXPECT_EQ(buffer.Capacity(), 256);
    EXPECT_EQ(buffer.Text(), std::string());
}

TEST(KPrintfBufferTest, AppendKeepsTheEarlierText) {
    KPrintfBuffer<char, 8> buffer;
    buffer.Format("%d", 12);
    AppendFormat(buffer, "%s", "ab");
    EXPECT_EQ(buffer.Text(), std::string("12ab"));
    EXPECT_EQ(buffer.Length(), 4);
    EXPECT_EQ(buffer.Capacity(), 8);

    // 13 characters plus the terminator outgrow 8, so capacity reaches 16 and "12ab" moves along
    // with the new text.
    AppendFormat(buffer, "%s", "cdefghijk");  // moves to the heap with the earlier text
    EXPECT_EQ(buffer.Text(), std::string("12abcdefghijk"));
    EXPECT_EQ(buffer.Length(), 13);
    EXPECT_EQ(buffer.Capacity(), 16);

    AppendFormat(buffer, "%0100d", 0);  // grows again, on the heap
    // 13 + 100 = 113 characters, which need 128 after 16 -> 32 -> 64 -> 128.
    EXPECT_EQ(buffer.Length(), 113);
    EXPECT_EQ(buffer.Capacity(), 128);
    EXPECT_EQ(std::string(buffer.Text()).substr(0, 14), "12abcdefghijk0");

    buffer.Format("%s", "new");  // formatting replaces the text
    EXPECT_EQ(buffer.Text(), std::string("new"));
}

TEST(KPrintfBufferTest, AFailedFormatEmptiesTheBuffer) {
    KPrintfBuffer<char, 16> buffer("%s", "earlier text");
    AppendFormat(buffer, "%k");
    EXPECT_EQ(buffer.Text(), std::string());
    EXPECT_EQ(buffer.Length(), 0);
    // The earlier text is dropped as well, and capacity returns to the inline 16.
    EXPECT_EQ(buffer.Capacity(), 16);
}

TEST(KPrintfBufferTest, Utf16BuffersFormatAndGrow) {
    // The 7 UTF-16 units outgrow the 4 inline ones. %S takes narrow text here while %s takes
    // UTF-16.
    KPrintfBuffer<char16_t, 4> buffer(u"%S=%d;%s", "x", 5, u"\u00e9t\u00e9");
    EXPECT_EQ(std::u16string(buffer.Text()), u"x=5;\u00e9t\u00e9");
    EXPECT_EQ(buffer.Length(), 7);
    EXPECT_EQ(buffer.Capacity(), 16);
}

}  // namespace
