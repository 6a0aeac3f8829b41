/*
 * Parses and prints frequencies. ParseFrequency strips trailing blanks, then either splits off a
 * Hz unit with at most one prefix letter and scales a plain number by FrequencyUnitScale, or hands
 * the whole text to ParseEngineeringNumber. EngineeringText writes any value with at most ten
 * significant digits and an exponent that is a multiple of three, turned into a prefix up to T;
 * FrequencyText is that form with Hz.
 */
#include "simulator/FrequencyText.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "simulator/ParameterValueParser.h"

namespace zar::host {
namespace {

bool EndsWithHertz(std::string_view text) {
    return text.size() >= 2 && std::tolower(static_cast<unsigned char>(text[text.size() - 2])) == 'h' &&
           std::tolower(static_cast<unsigned char>(text.back())) == 'z';
}

std::string Quote(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

std::optional<double> FrequencyUnitScale(std::string_view unit) {
    // Words longer than three characters are refused, so "kHz" passes and "kkHz" does not.
    if (!EndsWithHertz(unit) || unit.size() > 3) return std::nullopt;
    if (unit.size() == 2) return 1.0;
    switch (std::tolower(static_cast<unsigned char>(unit.front()))) {
        case 'k': return 1e3;
        case 'm': return 1e6;
        case 'g': return 1e9;
        case 't': return 1e12;
        default: return std::nullopt;
    }
}

double ParseFrequency(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    std::optional<double> value;
    if (EndsWithHertz(text)) {
        // The unit is "Hz" and the letter before it, when there is one.
        std::size_t unitStart = text.size() - 2;
        // Only one letter directly before "Hz" is taken as the prefix: "1.5GHz" splits into "1.5"
        // and "GHz", while in "2e9Hz" the 9 is no letter and the unit stays "Hz".
        if (unitStart > 0 && std::isalpha(static_cast<unsigned char>(text[unitStart - 1]))) --unitStart;
        const std::string_view number = text.substr(0, unitStart), unit = text.substr(unitStart);
        // The comparison is exact, so only "mHz" is refused; "mhz" reaches FrequencyUnitScale and
        // reads as megahertz, like the other case variants.
        if (unit == "mHz")
            throw std::invalid_argument(Quote(text) + " is ambiguous: write MHz for megahertz, or a bare number "
                                                      "with the suffix m for millihertz");
        const std::optional<double> scale = FrequencyUnitScale(unit);
        if (!scale) throw std::invalid_argument(Quote(text) + ": the units are Hz, kHz, MHz, GHz and THz");
        // A plain number: no suffix of its own before the unit.
        if (!number.empty() && (std::isdigit(static_cast<unsigned char>(number.back())) || number.back() == '.'))
            value = ParseEngineeringNumber(number);
        if (value) *value *= *scale;
    } else {
        value = ParseEngineeringNumber(text);
    }
    if (!value || !std::isfinite(*value)) throw std::invalid_argument("not a frequency: " + Quote(text));
    if (*value < 0) throw std::invalid_argument("a frequency cannot be negative: " + Quote(text));
    return *value;
}

std::string FrequencyText(double hertz) { return EngineeringText(hertz, "Hz"); }

std::string EngineeringText(double value, const std::string& unit) {
    char text[48];
    // Zero, infinities and NaN skip the engineering form and print through %g, giving for example
    // "0 Hz".
    if (!std::isfinite(value) || value == 0) {
        std::snprintf(text, sizeof text, "%g ", value);
        return text + unit;
    }
    // "d.ddddddddde±X" from printf, rounded once, then the point moved so
    // that the exponent is a multiple of three.
    std::snprintf(text, sizeof text, "%.9e", value);
    std::string digits(text);
    const std::size_t e = digits.find('e');
    const int exponent = std::atoi(digits.c_str() + e + 1);
    digits.resize(e);
    // Worked example: 0.25 prints as "2.500000000e-01", exponent -1, shift ((-1 % 3) + 3) % 3 = 2;
    // the point moves two places to "250.0000000", the zeros and point are stripped to "250", and
    // engineering is -3.
    const int shift = ((exponent % 3) + 3) % 3;
    const std::size_t point = digits.find('.');
    digits.erase(point, 1);
    digits.insert(point + static_cast<std::size_t>(shift), 1, '.');
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
    const int engineering = exponent - shift;
    static const char* const kPrefixes[] = {"", "k", "M", "G", "T"};
    // Exponents from 0 to 12 take a prefix; any other keeps an explicit exponent, as "250e-3 Hz".
    if (engineering >= 0 && engineering <= 12) return digits + " " + kPrefixes[engineering / 3] + unit;
    return digits + "e" + std::to_string(engineering) + " " + unit;
}

}  // namespace zar::host
