#pragma once
// Frequencies as a user types them and as messages print them.
//
// A bare number takes the simulator's engineering suffixes ("1G", "100meg",
// "5m" is 5 millihertz). Followed by the unit, it takes the prefixes an RF
// engineer writes: Hz, kHz, MHz, GHz, THz, the words of a Touchstone option
// line, read like there without regard to letter case ("100MHZ"); "mHz",
// which SI reads as millihertz, is refused as ambiguous. The number before a
// unit is plain ("1.5GHz", "2e9Hz"), without a suffix of its own.
#include <optional>
#include <string>
#include <string_view>

namespace zar::host {

// The scale of a unit word (any letter case): 1 for "Hz", 1e3 for "kHz", 1e6
// for "MHz", 1e9 for "GHz", 1e12 for "THz"; nothing for any other word.
std::optional<double> FrequencyUnitScale(std::string_view unit);

// One finite, non-negative frequency in hertz; throws std::invalid_argument
// with a message that quotes the text.
double ParseFrequency(std::string_view text);

// Engineering form for messages: "1.5 GHz", "100 MHz", "0 Hz", "250e-3 Hz",
// "100e306 Hz"; ten significant digits at most.
std::string FrequencyText(double hertz);
// The same form for a value of any unit: "50 ohm", "1.5 kohm", "100e306 ohm".
std::string EngineeringText(double value, const std::string& unit);

}  // namespace zar::host
