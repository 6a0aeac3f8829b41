/*
 * Turns a user's text for one parameter row into a ParameterValue. Text rows pass through as
 * UTF-16. Complex rows become one KComplex per ';'-separated point, and numeric rows become one
 * double per point. Each number goes through ParseEngineeringNumber: the text is trimmed, its
 * decimal prefix is read, and the rest must be a known suffix. Any refusal throws a ParameterError
 * that names the parameter and quotes the text it refused.
 */
#include "simulator/ParameterValueParser.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/decimal_text.h"
#include "platform/text.h"
#include "sdk/IKParamDef.h"

namespace zar::host {
namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Empty parts are kept: "1;;2" gives three parts and "" gives one empty part, so an empty field
// reaches Number like any other.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::string Quote(std::string_view text) { return "'" + std::string(text) + "'"; }

double Number(std::string_view name, std::string_view text) {
    if (const auto value = ParseEngineeringNumber(text)) return *value;
    throw ParameterError("parameter " + std::string(name) + ": " + Quote(text) + " is not a number");
}

// At most one comma: "1,2" gives 1+2i, "3" gives 3+0i, and "1,2,3" is refused. Each half is parsed
// on its own, so "1k,2m" gives 1000+0.002i.
KComplex ComplexNumber(std::string_view name, std::string_view text) {
    const auto parts = Split(text, ',');
    if (parts.size() > 2)
        throw ParameterError("parameter " + std::string(name) + ": " + Quote(text) +
                             " is not a complex value (re,im)");
    return KComplex{Number(name, parts[0]), parts.size() == 2 ? Number(name, parts[1]) : 0.0};
}

}  // namespace

bool IsIntegerType(int type) { return type == IKParamDef::Integer || type == IKParamDef::Enumeration; }

bool IsNumericType(int type) {
    return IsIntegerType(type) || type == IKParamDef::Real || type == IKParamDef::RealVector;
}

bool IsTextType(int type) {
    return type == IKParamDef::String || type == IKParamDef::ElementName || type == IKParamDef::InfoString ||
           type == IKParamDef::FileName;
}

// The suffix must equal a table entry as a whole, in any case. So "M" is milli and not mega,
// "2.2p" is 2.2e-12, and "10 k" or "10kk" fails.
std::optional<double> ParseEngineeringNumber(std::string_view text) {
    static constexpr struct {
        const char* suffix;
        double scale;
    } kSuffixes[] = {{"meg", 1e6}, {"f", 1e-15}, {"p", 1e-12}, {"n", 1e-9}, {"u", 1e-6},
                     {"m", 1e-3},  {"k", 1e3},   {"g", 1e9},   {"t", 1e12}};
    text = Trim(text);
    const std::size_t length = DecimalNumberLength(text);
    if (length == 0) return std::nullopt;
    // The nearest double, as the Touchstone reader takes it: a value too
    // small for one reads as 0 or a subnormal.
    double value = DecimalNumberValue(text.substr(0, length));
    const std::string_view suffix = text.substr(length);
    if (!suffix.empty()) {
        const auto* match = std::find_if(std::begin(kSuffixes), std::end(kSuffixes),
                                         [&](const auto& s) { return EqualsNoCase(suffix, s.suffix); });
        if (match == std::end(kSuffixes)) return std::nullopt;
        value *= match->scale;
    }
    // A finite prefix can still overflow once scaled: "1e308meg" becomes infinity and is refused
    // here.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// The type is checked before the text: text rows take anything, while data models and other
// non-numeric types are refused whatever the value.
ParameterValue ParseParameterValue(std::string_view name, int type, std::string_view text) {
    const std::string which = "parameter " + std::string(name);
    if (IsTextType(type)) return Utf8ToUtf16(text);
    if (type == IKParamDef::DataModel) throw ParameterError(which + " holds a data model and takes no value");
    if (type != IKParamDef::Complex && !IsNumericType(type))
        throw ParameterError(which + " is of a type that takes no value");

    const auto points = Split(text, ';');
    if (type == IKParamDef::Complex) {
        std::vector<KComplex> values;
        for (std::string_view point : points) values.push_back(ComplexNumber(name, point));
        return values;
    }
    std::vector<double> values;
    for (std::string_view point : points) {
        // A comma means a complex value, so it is refused for a real row with its own message
        // rather than failing later as a bad number.
        if (point.find(',') != std::string_view::npos)
            throw ParameterError(which + " is not complex; " + Quote(point) + " is a complex value");
        const double value = Number(name, point);
        // Integer rows take any whole value that fits a 32-bit int, given in any form. "3.0" and
        // "1meg" pass, while "2.5" and "3e9" are refused.
        if (IsIntegerType(type) && (value != std::trunc(value) || value < -2147483648.0 || value > 2147483647.0))
            throw ParameterError(which + " must be an integer, not " + Quote(point));
        values.push_back(value);
    }
    return values;
}

}  // namespace zar::host
