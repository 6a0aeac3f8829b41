#pragma once
// Narrow text to UTF-16: byte by byte into fixed buffers, or through a code
// page.
#include <algorithm>
#include <string>

#include "platform/types.h"

// With a null destination: the byte length of source (0 for null). Otherwise
// copies source bytes, each zero-extended to one UTF-16 unit, while fewer
// than count were copied, stopping right after a zero byte; answers the units
// copied before that zero, or count when none was copied (no terminator is
// then added). A null source copies nothing and leaves the empty text.
int CharToWide(char16_t* destination, const char* source, int count);

// Reports the assertion "cStr != NULL && CCH >= cchMaxToConvert" when source
// is null or count exceeds capacity.
void CheckCharToWideArgs(const char* source, int capacity, int count);

// CharToWide into a buffer of N units that always ends terminated: at most
// N - 1 units are copied and a terminator follows them. Answers the units
// copied before the terminator.
template <int N>
int CopyCharToWide(char16_t (&destination)[N], const char* source, int count) {
    static_assert(N > 0, "the buffer holds at least the terminator");
    CheckCharToWideArgs(source, N, count);
    const int copied = CharToWide(destination, source, std::clamp(count, 0, N - 1));
    destination[copied] = u'\0';
    return copied;
}

// Converts the terminated source through the code page into destination
// (capacity units, terminator included). Answers destination, or null when
// either pointer is null, the capacity is not positive or the conversion
// fails; the destination, when there is one, then holds the empty text.
char16_t* AnsiToWide(char16_t* destination, const char* source, int capacity, UINT codePage);

// The terminated text through the thread's ANSI code page; empty for null.
std::u16string AnsiToWideString(const char* text);
