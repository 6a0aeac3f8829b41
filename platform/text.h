#pragma once
// Text as it crosses the simulator's interfaces: UTF-16 (char16_t) there,
// UTF-8 everywhere else. The ANSI code page of this platform is UTF-8.
#include <string>
#include <string_view>

#include "platform/api.h"
#include "platform/types.h"

constexpr UINT CP_ACP = 0;
constexpr UINT CP_UTF8 = 65001;

// Malformed input becomes U+FFFD; nothing is dropped silently.
ZAR_API std::u16string Utf8ToUtf16(std::string_view text);
ZAR_API std::string Utf16ToUtf8(std::u16string_view text);

// Text from outside (a file's bytes, a path, a name) as a message quotes it:
// printable ASCII as it stands, every other byte (control characters, a
// byte-order mark, any byte of a multi-byte character) as \xHH, so that
// nothing in it acts on a terminal or starts a line of its own.
namespace zar::platform {
ZAR_API std::string PrintableText(std::string_view text);
}  // namespace zar::platform

// As on Windows: srcLen -1 converts through the terminator (which is counted);
// dstLen 0 asks for the size needed. Returns 0 when the destination is too
// small (leaving it partly written) or the arguments are bad.
ZAR_API int MultiByteToWideChar(UINT codePage, DWORD flags, const char* src, int srcLen, char16_t* dst,
                                int dstLen);

// Length of a terminated UTF-16 text; 0 for null.
inline std::size_t WideLength(const char16_t* text) {
    return text ? std::char_traits<char16_t>::length(text) : 0;
}
// A view of a terminated UTF-16 text that may be null.
inline std::u16string_view WideView(const char16_t* text) {
    return text ? std::u16string_view(text) : std::u16string_view();
}
