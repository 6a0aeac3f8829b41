#include "utility/FormatToString.h"

#include <cstdarg>
#include <cstdio>

void FormatToString(std::string& text, const char* format, ...) {
    text.clear();
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length > 0) {
        text.resize(static_cast<std::size_t>(length));
        // The string's own terminator slot takes the formatter's terminator.
        std::vsnprintf(text.data(), static_cast<std::size_t>(length) + 1, format, args);
    }
    va_end(args);
}
