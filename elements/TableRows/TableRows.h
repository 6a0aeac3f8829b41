#pragma once
// Rows of the static parameter tables of the library's elements, written
// as data: one call per row, in table order.
#include "Schematc/Units.h"
#include "Simulate/KParamDef.h"

namespace table_rows {

// Row 0 of a visible element.
constexpr KParamDef Id() { return KParamDef(u"ID", IKParamDef::ElementName, PU_String, 0, u"X", u"Element ID"); }

// A model parameter without unit; description "Description", or "Description",
// a line feed and the constraint text.
constexpr KParamDef Real(const char16_t* name, const char16_t* defaultText,
                         const char16_t* description = u"Description") {
    return KParamDef(name, IKParamDef::Real, PU_None, 0, defaultText, description);
}
constexpr KParamDef Int(const char16_t* name, const char16_t* defaultText,
                        const char16_t* description = u"Description") {
    return KParamDef(name, IKParamDef::Integer, PU_None, 0, defaultText, description);
}

// A real whose default depends on other values: the "[Default=(...)]" head of
// its description holds the expression, the default text is empty.
constexpr KParamDef Conditional(const char16_t* name, const char16_t* description) {
    return KParamDef(name, IKParamDef::Real, PU_None, IKParamDef::ConditionalDefault, u"", description);
}

// The temperature row: default "_TEMP"; flags 1 makes it the global temperature.
constexpr KParamDef Temperature(const char16_t* name, unsigned flags, const char16_t* description) {
    return KParamDef(name, IKParamDef::Real, PU_Temperature, flags, u"_TEMP", description);
}

// A hidden switch that the element's parameter synthesis writes.
constexpr KParamDef Switch(const char16_t* name) {
    return KParamDef(name, IKParamDef::Integer, PU_None, IKParamDef::SynthesizedSwitch, u"1", u"Description");
}

}  // namespace table_rows
