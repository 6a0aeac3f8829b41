#pragma once
// printf-style formatting into a std::string of whatever length the text needs.
#include <string>

// Replaces text with the formatted result; an unformattable format leaves it empty.
void FormatToString(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));
