/*
 * Defines the GUID layout, compares identifiers field by field, and parses registry text at
 * compile time. MakeGuid is consteval, so a bad digit or a misplaced dash reaches a throw during
 * constant evaluation and stops the build.
 */
#pragma once
// 128-bit interface identifiers, written in the registry notation
// "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" and parsed at compile time.
#include <cstdint>
#include <string>

#include "platform/api.h"

struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];

    friend constexpr bool operator==(const GUID& a, const GUID& b) {
        if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
        for (int i = 0; i < 8; ++i)
            if (a.Data4[i] != b.Data4[i]) return false;
        return true;
    }
};
using IID = GUID;
using CLSID = GUID;
using REFIID = const GUID&;

inline bool IsEqualGUID(REFIID a, REFIID b) { return a == b; }
inline bool IsEqualIID(REFIID a, REFIID b) { return a == b; }

namespace zar::detail {
// Either letter case is accepted, so "9c8a" and "9C8A" give the same field.
constexpr std::uint32_t HexDigit(char c) {
    if (c >= '0' && c <= '9') return static_cast<std::uint32_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<std::uint32_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<std::uint32_t>(c - 'A' + 10);
    throw "not a hexadecimal digit";  // a compile-time error in constant evaluation
}
// Digits are read most significant first: HexField("11D1", 4) shifts in 1, 1, D, 1 and gives
// 0x11D1.
constexpr std::uint32_t HexField(const char* s, int digits) {
    std::uint32_t v = 0;
    for (int i = 0; i < digits; ++i) v = (v << 4) | HexDigit(s[i]);
    return v;
}
}  // namespace zar::detail

// MakeGuid("5B0B39C6-DA25-11D1-9C8A-00A0C982B3B6"); the text must have exactly 36 characters.
template <std::size_t N>
consteval GUID MakeGuid(const char (&s)[N]) {
    // N counts the array's terminating null, so 36 characters give N == 37.
    static_assert(N == 37, "a GUID text has 36 characters");
    using zar::detail::HexField;
    if (s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-') throw "malformed GUID";
    GUID g{HexField(s, 8), static_cast<std::uint16_t>(HexField(s + 9, 4)),
           static_cast<std::uint16_t>(HexField(s + 14, 4)), {}};
    // Data4 takes the fourth group at offset 19 as its first two bytes, then the last group from
    // offset 24, past the dash at 23: "9C8A-00A0C982B3B6" gives 9C 8A 00 A0 C9 82 B3 B6.
    g.Data4[0] = static_cast<std::uint8_t>(HexField(s + 19, 2));
    g.Data4[1] = static_cast<std::uint8_t>(HexField(s + 21, 2));
    for (int i = 0; i < 6; ++i) g.Data4[2 + i] = static_cast<std::uint8_t>(HexField(s + 24 + 2 * i, 2));
    return g;
}

// "{5B0B39C6-DA25-11D1-9C8A-00A0C982B3B6}", for messages and listings.
ZAR_API std::string GuidToString(const GUID& g);

inline constexpr GUID GUID_NULL{};
