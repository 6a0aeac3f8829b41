/*
 * Widens narrow text to UTF-16 in two ways. CharToWide zero-extends each byte with no code page.
 * AnsiToWide and AnsiToWideString convert through MultiByteToWideChar. CopyCharToWide runs the
 * argument check CheckCharToWideArgs before CharToWide.
 */
#include "utility/WideText.h"

#include <climits>
#include <cstring>

#include "platform/text.h"
#include "utility/ReportAssertion.h"

int CharToWide(char16_t* destination, const char* source, int count) {
    // A null destination only measures, and lengths beyond INT_MAX are clamped.
    if (!destination) return source ? static_cast<int>(std::min<std::size_t>(std::strlen(source), INT_MAX)) : 0;
    if (count <= 0) return 0;
    if (!source) {
        destination[0] = u'\0';
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        // The cast through unsigned char maps bytes 0x80..0xFF to U+0080..U+00FF instead of
        // sign-extending them.
        destination[i] = static_cast<unsigned char>(source[i]);
        if (source[i] == '\0') return i;
    }
    return count;
}

void CheckCharToWideArgs(const char* source, int capacity, int count) {
    if (!source || count > capacity)
        ReportAssertion("cStr != NULL && CCH >= cchMaxToConvert", "wcharutl", __LINE__, "CF");
}

char16_t* AnsiToWide(char16_t* destination, const char* source, int capacity, UINT codePage) {
    if (!destination || capacity <= 0) return nullptr;
    destination[0] = u'\0';
    if (!source) return nullptr;
    // A length of -1 converts through the terminator, so success leaves destination terminated. A
    // capacity too small for the whole text makes the call fail rather than truncate.
    if (MultiByteToWideChar(codePage, 0, source, -1, destination, capacity) == 0) {
        destination[0] = u'\0';  // a failed conversion may have written part of the text
        return nullptr;
    }
    return destination;
}

std::u16string AnsiToWideString(const char* text) {
    if (!text) return {};
    // This first call only measures; with -1 as the length the count includes the terminator, so
    // "abc" gives 4.
    const int units = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (units <= 0) return {};
    std::u16string wide(static_cast<std::size_t>(units), u'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), units);
    wide.resize(static_cast<std::size_t>(units) - 1);  // the terminator was converted too
    return wide;
}
