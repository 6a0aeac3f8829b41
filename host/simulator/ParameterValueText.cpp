/*
 * Writes a parameter's current value back as text in the syntax the parser reads: texts converted
 * from UTF-16, and numbers joined by ';' with one per row, where complex rows appear as "re,im".
 * "?" marks a value the interface would not give, and "-" a type that holds no value.
 */
#include "simulator/ParameterValueText.h"

#include <cstdio>

#include "platform/text.h"
#include "sdk/IKParamDef.h"
#include "sdk/IKParameterData.h"
#include "simulator/ParameterValueParser.h"

namespace zar::host {

// Trailing zeros are dropped, so 0.5 gives "0.5", 1e6 gives "1000000" and 1e-12 gives "1e-12".
std::string NumberText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

namespace {

// The value at row as text of the type's kind.
std::string PointText(IKParameterData* parameter, int type, int row) {
    const KIndex point{row, 0};
    if (IsIntegerType(type)) {
        int value = 0;
        // Integer and enumeration rows are read as int, so they print without a decimal point.
        return SUCCEEDED(parameter->GetInteger(&point, &value)) ? std::to_string(value) : "?";
    }
    if (type == IKParamDef::Complex) {
        KComplex value;
        if (FAILED(parameter->GetComplex(&point, &value))) return "?";
        return NumberText(value.re) + "," + NumberText(value.im);
    }
    double value = 0.0;
    return SUCCEEDED(parameter->GetReal(&point, &value)) ? NumberText(value) : "?";
}

}  // namespace

std::string ParameterValueText(IKParameterData* parameter) {
    int type = IKParamDef::Terminator;
    if (FAILED(parameter->GetType(&type))) return "?";
    if (IsTextType(type)) {
        const char16_t* text = nullptr;
        return SUCCEEDED(parameter->GetString(&text)) ? Utf16ToUtf8(WideView(text)) : "?";
    }
    if (type != IKParamDef::Complex && !IsNumericType(type)) return "-";
    int rows = 0;
    // A failed count or zero rows reads as "?", not as an empty text.
    if (FAILED(parameter->GetNumRows(&rows)) || rows < 1) return "?";
    std::string out;
    for (int row = 0; row < rows; ++row) {
        // A separator goes before every row but the first, so three rows give "a;b;c", which
        // splits back into the same three points.
        if (row) out += ';';
        out += PointText(parameter, type, row);
    }
    return out;
}

}  // namespace zar::host
