/*
 * Converts between UTF-8 and UTF-16 one code point at a time: DecodeUtf8 reads a point, and
 * AppendUtf16 or AppendUtf8 writes it, so malformed input becomes U+FFFD instead of being dropped.
 * MultiByteToWideChar adds Windows-style argument and size rules around Utf8ToUtf16. PrintableText
 * escapes bytes for messages. DecimalNumberLength finds how far a decimal number runs in a text,
 * and DecimalNumberValue converts such a prefix.
 */
#include "platform/text.h"
#include "platform/decimal_text.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point from UTF-8 at text[i], advancing i.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
    // Precondition: i < text.size(); both callers' loops ensure it for the lead byte.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i++);
    if (lead < 0x80) return lead;
    int extra;
    char32_t cp;
    char32_t min;
    // min is the smallest point that needs this many bytes; a smaller result is an overlong form,
    // as C0 80 decoding to 0, and becomes U+FFFD.
    if ((lead & 0xE0) == 0xC0) { extra = 1; cp = lead & 0x1F; min = 0x80; }
    else if ((lead & 0xF0) == 0xE0) { extra = 2; cp = lead & 0x0F; min = 0x800; }
    else if ((lead & 0xF8) == 0xF0) { extra = 3; cp = lead & 0x07; min = 0x10000; }
    else return kReplacement;
    for (int k = 0; k < extra; ++k) {
        // The bad byte is not consumed, so it is decoded again as a lead: E2 41 gives U+FFFD and
        // then 'A'.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return kReplacement;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    // Overlong forms, values past U+10FFFF and surrogates are rejected, so every value returned
    // can be encoded.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        // Example: U+1F600 becomes 0xF600, giving high unit 0xD83D and low unit 0xDE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// cp is never above 0x10FFFF: it comes from DecodeUtf8 or a combined surrogate pair, so four bytes
// always suffice.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

std::string zar::platform::PrintableText(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Example: a tab becomes \x09, and é (C3 A9) becomes \xC3\xA9.
        if (byte >= 0x20 && byte < 0x7f) {
            out += c;
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) AppendUtf16(out, DecodeUtf8(text, i));
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // A high surrogate followed by a low one is one point: D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = 0x1F600.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

int MultiByteToWideChar(UINT codePage, DWORD, const char* src, int srcLen, char16_t* dst, int dstLen) {
    if (!src || srcLen < -1 || dstLen < 0 || (dstLen > 0 && !dst)) return 0;
    // Both accepted code pages are decoded as UTF-8; flags are ignored.
    if (codePage != CP_ACP && codePage != CP_UTF8) return 0;
    // With -1 the terminator is converted too, so "ab" answers 3, the zero unit included.
    const std::size_t n = srcLen == -1 ? std::char_traits<char>::length(src) + 1 : static_cast<std::size_t>(srcLen);
    const std::u16string wide = Utf8ToUtf16(std::string_view(src, n));
    if (dstLen == 0) return static_cast<int>(wide.size());
    // The whole text is converted before this check, and the call answers 0 without copying
    // anything when it does not fit.
    if (wide.size() > static_cast<std::size_t>(dstLen)) return 0;
    std::copy(wide.begin(), wide.end(), dst);
    return static_cast<int>(wide.size());
}

// Length of the longest prefix made of an optional sign, digits with an optional fraction, and an
// optional exponent: "-1.5e+3x" gives 7, "2meg" gives 1, and "+" or "." gives 0.
std::size_t DecimalNumberLength(std::string_view text) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - start;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // A sign or a point with no digit is not a number.
    if (mantissa == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        const std::size_t mark = i++;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) i = mark;  // "2meg"-like text: the e is not an exponent
    }
    return i;
}

double DecimalNumberValue(std::string_view number) {
    // strtod rounds to nearest also where the result underflows or
    // overflows (from_chars refuses those); a copy ends the text at its end.
    const std::string text(number);
    return std::strtod(text.c_str(), nullptr);
}
