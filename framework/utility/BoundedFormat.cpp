/*
 * Walks a printf-style format, sending each character into an Output that stores what fits and
 * counts the rest, so one run both fills a buffer and measures the whole text. ParseSpec reads
 * each conversion after a '%' and takes any '*' width or precision arguments in order before the
 * value. Numbers go to snprintf through a format rebuilt from parsed parts; texts are converted by
 * Encode and padded here. BoundedVPrintfImpl fails when the full length reaches the size,
 * FormattedLengthImpl runs with no buffer at all, and both turn exceptions into -1.
 */
#include "utility/BoundedFormat.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/text.h"

namespace {

// The argument list of one formatting run, ended however the run ends.
struct ArgList {
    // Copying the list lets each run start from the first argument without touching the caller's
    // list; the destructor ends the copy on every exit, early returns and exceptions included.
    explicit ArgList(va_list source) { va_copy(list, source); }
    ~ArgList() { va_end(list); }
    ArgList(const ArgList&) = delete;
    ArgList& operator=(const ArgList&) = delete;
    va_list list;
};

// Writes what fits (keeping room for the terminator) and counts everything,
// so that one run both fills a bounded buffer and measures the whole text.
template <class C>
class Output {
public:
    Output(C* buffer, std::size_t size) : m_buffer(buffer), m_size(size) {}
    void Put(C c) {
        // The last slot is kept for the terminator: with size 4 characters go to indices 0 to 2,
        // and the fourth and later are only counted. With size 0 nothing is ever stored.
        if (m_length + 1 < m_size) m_buffer[m_length] = c;
        ++m_length;
    }
    template <class Text>
    void Put(const Text& text) {
        for (auto c : text) Put(static_cast<C>(c));
    }
    void Pad(int count) {
        for (int i = 0; i < count; ++i) Put(C(' '));
    }
    std::size_t Length() const { return m_length; }

private:
    C* m_buffer;
    std::size_t m_size;
    std::size_t m_length = 0;
};

enum class Size { None, hh, h, l, ll, L, z, j, t, I, I32, I64, w };

struct Spec {
    std::string flags;  // of "-+ #0", as given
    bool left = false;
    int width = 0;
    int precision = -1;  // none
    Size size = Size::None;
    char conversion = 0;
};

template <class C>
bool IsDigit(C c) {
    return c >= C('0') && c <= C('9');
}

// A decimal field; false when it exceeds kMaxFieldWidth.
template <class C>
bool ParseNumber(const C*& p, int& value) {
    value = 0;
    while (IsDigit(*p)) {
        // The check follows each digit, so the value stays near kMaxFieldWidth times ten at most
        // and never overflows int.
        value = value * 10 + static_cast<int>(*p++ - C('0'));
        if (value > kMaxFieldWidth) return false;
    }
    return true;
}

template <class C>
bool StartsWith(const C* p, const char* text) {
    // A terminator in p differs from every prefix character, so the loop stops there instead of
    // reading past the format.
    for (; *text; ++p, ++text)
        if (*p != static_cast<C>(*text)) return false;
    return true;
}

// Parses the conversion after a '%'; false when it cannot be used.
template <class C>
bool ParseSpec(const C*& p, ArgList& args, Spec& spec) {
    // Every flag is recorded as given, repeats included; '-' also sets left.
    for (;; ++p) {
        const C c = *p;
        if (c == C('-')) spec.left = true;
        else if (c != C('+') && c != C(' ') && c != C('#') && c != C('0')) break;
        spec.flags.push_back(static_cast<char>(c));
    }
    if (*p == C('*')) {
        ++p;
        // The int is widened first so negating INT_MIN cannot overflow; a negative width means
        // left-justified with its magnitude, so -5 gives left and width 5.
        const long long width = va_arg(args.list, int);
        if (width < 0) spec.left = true;
        if (width > kMaxFieldWidth || -width > kMaxFieldWidth) return false;
        spec.width = static_cast<int>(width < 0 ? -width : width);
    } else if (!ParseNumber(p, spec.width)) {
        return false;
    }
    if (*p == C('.')) {
        ++p;
        if (*p == C('*')) {
            ++p;
            const int precision = va_arg(args.list, int);
            if (precision > kMaxFieldWidth) return false;
            // A negative '*' precision counts as none.
            spec.precision = precision < 0 ? -1 : precision;
        } else if (!ParseNumber(p, spec.precision)) {
            return false;
        }
    }
    struct Prefix {
        const char* text;
        Size size;
    };
    // Longer prefixes first.
    static constexpr Prefix kPrefixes[] = {{"I64", Size::I64}, {"I32", Size::I32}, {"hh", Size::hh},
                                           {"ll", Size::ll},   {"h", Size::h},     {"l", Size::l},
                                           {"L", Size::L},     {"z", Size::z},     {"j", Size::j},
                                           {"t", Size::t},     {"I", Size::I},     {"w", Size::w}};
    // Only one prefix is taken, so "hhh" leaves an 'h' as the conversion, which Format rejects.
    for (const Prefix& prefix : kPrefixes) {
        if (!StartsWith(p, prefix.text)) continue;
        spec.size = prefix.size;
        p += std::char_traits<char>::length(prefix.text);
        break;
    }
    const C conversion = *p;
    // The conversion must be ASCII; a format ending after '%' or after a prefix meets the
    // terminator here and is rejected.
    if (conversion <= C(0) || conversion > C(0x7F)) return false;
    spec.conversion = static_cast<char>(conversion);
    ++p;
    return true;
}

// The C library's rendering of one number, from a format built of checked parts.
template <class T>
bool FormatNumber(std::string& out, const Spec& spec, const char* sizePrefix, T value) {
    // The format holds only parsed flags, bounded numbers and a fixed prefix: "%-08.3lld" gives
    // flags "-0", width 8, precision 3 and becomes "%-08.3jd".
    std::string format = "%";
    format += spec.flags;
    if (spec.left && spec.flags.find('-') == std::string::npos) format += '-';  // from a negative '*' width
    if (spec.width > 0) format += std::to_string(spec.width);
    if (spec.precision >= 0) {
        format += '.';
        format += std::to_string(spec.precision);
    }
    format += sizePrefix;
    format += spec.conversion;
    char local[512];
    // snprintf returns the full length, so a result longer than 511 characters gets a heap buffer
    // of exactly n+1 and a second run that must give the same length.
    const int n = std::snprintf(local, sizeof local, format.c_str(), value);
    if (n < 0) return false;
    if (static_cast<std::size_t>(n) < sizeof local) {
        out.assign(local, static_cast<std::size_t>(n));
        return true;
    }
    std::vector<char> large(static_cast<std::size_t>(n) + 1);
    if (std::snprintf(large.data(), large.size(), format.c_str(), value) != n) return false;
    out.assign(large.data(), static_cast<std::size_t>(n));
    return true;
}

// Reads the argument at its promoted type, narrows it to the size the prefix names, then widens it
// to intmax_t so one "j" format serves every size; %hhd with 300 reads int 300 and prints 44.
bool FormatSigned(std::string& out, const Spec& spec, ArgList& args) {
    std::intmax_t value;
    switch (spec.size) {
        case Size::None: case Size::I32: value = va_arg(args.list, int); break;
        case Size::hh: value = static_cast<signed char>(va_arg(args.list, int)); break;
        case Size::h: value = static_cast<short>(va_arg(args.list, int)); break;
        case Size::l: value = va_arg(args.list, long); break;
        case Size::ll: case Size::I64: value = va_arg(args.list, long long); break;
        case Size::z: value = static_cast<std::make_signed_t<std::size_t>>(va_arg(args.list, std::size_t)); break;
        case Size::j: value = va_arg(args.list, std::intmax_t); break;
        case Size::t: case Size::I: value = va_arg(args.list, std::ptrdiff_t); break;
        default: return false;
    }
    return FormatNumber(out, spec, "j", value);
}

bool FormatUnsigned(std::string& out, const Spec& spec, ArgList& args) {
    std::uintmax_t value;
    switch (spec.size) {
        case Size::None: case Size::I32: value = va_arg(args.list, unsigned); break;
        case Size::hh: value = static_cast<unsigned char>(va_arg(args.list, unsigned)); break;
        case Size::h: value = static_cast<unsigned short>(va_arg(args.list, unsigned)); break;
        case Size::l: value = va_arg(args.list, unsigned long); break;
        case Size::ll: case Size::I64: value = va_arg(args.list, unsigned long long); break;
        case Size::z: case Size::I: value = va_arg(args.list, std::size_t); break;
        case Size::j: value = va_arg(args.list, std::uintmax_t); break;
        // A ptrdiff_t is read and converted, so -1 prints as the largest uintmax_t.
        case Size::t: value = static_cast<std::uintmax_t>(va_arg(args.list, std::ptrdiff_t)); break;
        default: return false;
    }
    return FormatNumber(out, spec, "j", value);
}

bool FormatFloating(std::string& out, const Spec& spec, ArgList& args) {
    switch (spec.size) {
        // A float argument arrives promoted to double, so %f and %lf read the same type.
        case Size::None: case Size::l: return FormatNumber(out, spec, "", va_arg(args.list, double));
        case Size::L: return FormatNumber(out, spec, "L", va_arg(args.list, long double));
        default: return false;
    }
}

// Whether a %s, %S, %c or %C argument is UTF-16, in a format of type C.
template <class C>
bool TakesWideText(const Spec& spec, bool& wide) {
    switch (spec.size) {
        case Size::h: wide = false; return true;
        case Size::l: case Size::w: wide = true; return true;
        case Size::None: break;
        default: return false;
    }
    const bool upper = spec.conversion == 'S' || spec.conversion == 'C';
    constexpr bool wideFormat = std::is_same_v<C, char16_t>;
    wide = upper != wideFormat;
    return true;
}

// Converts text to the output's encoding.
template <class C>
std::basic_string<C> Encode(std::string_view text) {
    // A conversion allocates and may throw; the Impl functions catch it.
    if constexpr (std::is_same_v<C, char>) return std::string(text);
    else return Utf8ToUtf16(text);
}
template <class C>
std::basic_string<C> Encode(std::u16string_view text) {
    if constexpr (std::is_same_v<C, char16_t>) return std::u16string(text);
    else return Utf16ToUtf8(text);
}

// The argument's characters up to its terminator, or up to the precision.
template <class T>
std::basic_string_view<T> Cut(const T* text, int precision) {
    std::size_t n = 0;
    while ((precision < 0 || n < static_cast<std::size_t>(precision)) && text[n]) ++n;
    return {text, n};
}

template <class C>
void PutPadded(Output<C>& out, const Spec& spec, const std::basic_string<C>& text) {
    // Padding counts characters after conversion: width 5 with "ab" adds 3 spaces, before the text
    // unless left.
    const int pad = spec.width > static_cast<int>(text.size()) ? spec.width - static_cast<int>(text.size()) : 0;
    if (!spec.left) out.Pad(pad);
    out.Put(text);
    if (spec.left) out.Pad(pad);
}

template <class C>
bool FormatText(Output<C>& out, const Spec& spec, ArgList& args) {
    bool wide = false;
    if (!TakesWideText<C>(spec, wide)) return false;
    std::basic_string<C> text;
    if (spec.conversion == 'c' || spec.conversion == 'C') {
        // Character arguments arrive promoted to int; a wide one keeps its low 16 bits.
        const int value = va_arg(args.list, int);
        if (wide) text = Encode<C>(std::u16string(1, static_cast<char16_t>(value)));
        else text = Encode<C>(std::string(1, static_cast<char>(value)));
    } else if (wide) {
        const auto* argument = va_arg(args.list, const char16_t*);
        // The "(null)" text is also cut by the precision: "%.3s" with a null argument prints
        // "(nu".
        text = argument ? Encode<C>(Cut(argument, spec.precision)) : Encode<C>(Cut("(null)", spec.precision));
    } else {
        const auto* argument = va_arg(args.list, const char*);
        text = Encode<C>(Cut(argument ? argument : "(null)", spec.precision));
    }
    PutPadded(out, spec, text);
    return true;
}

// Formats into buffer (nothing is written when size is 0); the whole length,
// or -1 when the format cannot be used.
template <class C>
long long Format(C* buffer, std::size_t size, const C* format, va_list source) {
    if (!format) return -1;
    ArgList args(source);
    Output<C> out(buffer, size);
    for (const C* p = format; *p;) {
        if (*p != C('%')) {
            out.Put(*p++);
            continue;
        }
        ++p;
        Spec spec;
        if (!ParseSpec(p, args, spec)) return -1;
        std::string number;
        bool ok = true;
        switch (spec.conversion) {
            // The number stays empty here, so the Put after the switch adds nothing; a width given
            // with %% is ignored.
            case '%': out.Put(C('%')); break;
            case 'd': case 'i': ok = FormatSigned(number, spec, args); break;
            case 'u': case 'o': case 'x': case 'X': ok = FormatUnsigned(number, spec, args); break;
            case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
                ok = FormatFloating(number, spec, args);
                break;
            case 'p':
                // A pointer is taken only without a size prefix and printed by snprintf's %p.
                ok = spec.size == Size::None && FormatNumber(number, spec, "", va_arg(args.list, void*));
                break;
            // Texts go straight into out and leave number empty.
            case 's': case 'S': case 'c': case 'C': ok = FormatText(out, spec, args); break;
            default: return -1;  // %n among them: nothing is written through an argument
        }
        if (!ok) return -1;
        out.Put(number);
    }
    return static_cast<long long>(out.Length());
}

template <class C>
int BoundedVPrintfImpl(C* buffer, int size, const C* format, va_list args) noexcept {
    // A null buffer or a size below 1 fails before the format is read.
    if (!buffer || size <= 0) return -1;
    long long length = -1;
    try {
        length = Format(buffer, static_cast<std::size_t>(size), format, args);
    } catch (...) {
        length = -1;  // out of memory while converting or widening
    }
    // A length equal to size leaves no room for the terminator: size 4 with "abcd" gives 4, and
    // the buffer, already holding "abc", is emptied.
    if (length < 0 || length >= size) {
        buffer[0] = C(0);
        return -1;
    }
    // Output never stores the terminator, so it is placed here, at most at index size - 1.
    buffer[length] = C(0);
    return static_cast<int>(length);
}

template <class C>
int FormattedLengthImpl(const C* format, va_list args) noexcept {
    try {
        // With no buffer Output only counts; the long long result lets lengths above INT_MAX be
        // reported as -1.
        const long long length = Format<C>(nullptr, 0, format, args);
        return length > INT_MAX ? -1 : static_cast<int>(length);
    } catch (...) {
        return -1;
    }
}

}  // namespace

int BoundedVPrintfA(char* buffer, int size, const char* format, va_list args) noexcept {
    return BoundedVPrintfImpl(buffer, size, format, args);
}

int BoundedVPrintfW(char16_t* buffer, int size, const char16_t* format, va_list args) noexcept {
    return BoundedVPrintfImpl(buffer, size, format, args);
}

int FormattedLengthA(const char* format, va_list args) noexcept { return FormattedLengthImpl(format, args); }

int FormattedLengthW(const char16_t* format, va_list args) noexcept { return FormattedLengthImpl(format, args); }
