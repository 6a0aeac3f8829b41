#pragma once
// A parameter's value as a model reads it through IKParameterData, written
// in the syntax the user gives values in: numbers, "re,im" for complex
// values, "v1;v2;..." for one value per frequency point, texts as they are.
#include <string>

struct IKParameterData;

namespace zar::host {

// A number with up to 15 significant digits ("%.15g").
std::string NumberText(double value);

// "?" stands for a value that cannot be read.
std::string ParameterValueText(IKParameterData* parameter);

}  // namespace zar::host
