/*
 * Formats through a KPrintfBuffer that grows past 1024 inline characters when needed, then copies
 * its text and length into the string.
 */
#include "utility/FormatToString.h"

#include <cstdarg>

#include "utility/KPrintfBuffer.h"

void FormatToString(std::string& text, const char* format, ...) {
    KPrintfBuffer<char, 1024> buffer;
    va_list args;
    va_start(args, format);
    buffer.FormatV(format, args);
    va_end(args);
    text.assign(buffer.Text(), static_cast<std::size_t>(buffer.Length()));
}
