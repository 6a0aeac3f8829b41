#pragma once
// printf-style formatting that never writes past its buffer, for narrow
// (UTF-8) and UTF-16 formats. Text conversions follow the Windows run time:
// in a narrow format %s takes a narrow text and %S a UTF-16 text, in a UTF-16
// format %s takes a UTF-16 text and %S a narrow one, and %c and %C likewise;
// the size prefix h names a narrow argument and l or w a UTF-16 one outright.
// A text changes its encoding on the way in (narrow text is UTF-8); a
// precision counts characters of the argument. A null text prints "(null)".
// Numbers are formatted by the C library. The format cannot be used when it
// holds %n, an unknown conversion or size prefix, or a width or precision
// above kMaxFieldWidth.
#include <cstdarg>

constexpr int kMaxFieldWidth = 1 << 16;

// Formats into buffer, of size characters terminator included. Returns the
// characters written (terminator excluded), or -1 when the text did not fit
// or the format could not be used; the buffer then holds the empty text.
int BoundedVPrintfA(char* buffer, int size, const char* format, va_list args) noexcept;
int BoundedVPrintfW(char16_t* buffer, int size, const char16_t* format, va_list args) noexcept;

// The length of the formatted text (terminator excluded), or -1 when the
// format cannot be used or the text would not fit in an int.
int FormattedLengthA(const char* format, va_list args) noexcept;
int FormattedLengthW(const char16_t* format, va_list args) noexcept;

// The same, chosen by character type.
inline int BoundedVPrintf(char* buffer, int size, const char* format, va_list args) noexcept {
    return BoundedVPrintfA(buffer, size, format, args);
}
inline int BoundedVPrintf(char16_t* buffer, int size, const char16_t* format, va_list args) noexcept {
    return BoundedVPrintfW(buffer, size, format, args);
}
inline int FormattedLength(const char* format, va_list args) noexcept { return FormattedLengthA(format, args); }
inline int FormattedLength(const char16_t* format, va_list args) noexcept { return FormattedLengthW(format, args); }
