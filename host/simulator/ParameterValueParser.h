#pragma once
// The values a user gives for an element's parameters, as text:
//   numbers   1.5  -2e-3  10k  2.2p  1meg   (suffixes f p n u m k meg g t, any case)
//   complex   re,im                           (a plain number is re,0)
//   sweeps    v1;v2;...                       (one value per frequency point)
//   texts     taken as they stand
// A value that does not parse, or does not suit the row's type, is refused
// with a ParameterError that says why.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "simulator/HostParameter.h"

namespace zar::host {

struct ParameterError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A user's setting that cannot be taken: not NAME=VALUE, a name the element
// lacks or gives twice, a value that does not parse or suit its row. The
// command line is at fault, not the element.
struct SettingError : ParameterError {
    using ParameterError::ParameterError;
};

// A finite number with an optional engineering suffix; nothing else around
// it. A value too small for a double reads as the nearest (0 or a subnormal).
std::optional<double> ParseEngineeringNumber(std::string_view text);

// The value of a row of type (IKParamDef::Type) named name.
ParameterValue ParseParameterValue(std::string_view name, int type, std::string_view text);

// True for the integer-valued types: Integer and Enumeration.
bool IsIntegerType(int type);
// True for the types held as numbers: the integer types, Real and RealVector.
bool IsNumericType(int type);
bool IsTextType(int type);

}  // namespace zar::host
