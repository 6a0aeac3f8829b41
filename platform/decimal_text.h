#pragma once
// Plain decimal numbers in narrow text, as the host's readers accept them.
#include <cstddef>
#include <string_view>

#include "platform/api.h"

// The length of the plain decimal number at the start of text: an optional
// sign, digits with an optional point (a digit on one side at least), an
// optional exponent (e or E, an optional sign, digits); 0 when there is
// none. An e without digits after it is not part of the number ("2meg").
ZAR_API std::size_t DecimalNumberLength(std::string_view text);

// The nearest double of a text that is one plain decimal number as above
// (DecimalNumberLength(number) == number.size()): 0 or a subnormal for a
// value too small for a normal double, an infinity for one too large.
ZAR_API double DecimalNumberValue(std::string_view number);
