#pragma once
// The two parameter tables of a Verilog-A pair, built at compile time from
// one list of the module's parameters (without SIMULATION_TEMPERATURE, which
// every module has last):
//
// - the hidden core's table: the module's parameters as reals, unit none,
//   flags 0, their defaults and the description "Description", then
//   SIMULATION_TEMPERATURE ("_TEMP") the same way, then the terminator;
// - the visible wrapper's table: "ID", the module's parameters with their
//   own descriptions (the constraint text after a line feed), the
//   temperature row SIMULATION_TEMPERATURE, the synthesized switch rows of
//   a wrapper that has them, then the terminator.
//
// Core parameter i is wrapper parameter i + 1.
#include <array>
#include <cstddef>
#include <utility>

#include "Schematc/Units.h"
#include "Simulate/KParamDef.h"

struct KVaParamRow {
    const char16_t* name;
    const char16_t* defaultText;
    const char16_t* description;  // "Description", with "\n" and the constraint where the module has one
};

namespace va_table_detail {

template <std::size_t P, std::size_t... I>
constexpr std::array<KParamDef, P + 2> CoreTable(const KVaParamRow (&rows)[P], std::index_sequence<I...>) {
    return {KParamDef(rows[I].name, IKParamDef::Real, PU_None, 0, rows[I].defaultText, u"Description")...,
            KParamDef(u"SIMULATION_TEMPERATURE", IKParamDef::Real, PU_None, 0, u"_TEMP", u"Description"),
            KParamDef::Terminator()};
}

template <std::size_t P, std::size_t... I, std::size_t... J>
constexpr std::array<KParamDef, P + sizeof...(J) + 3> WrapperTable(const KVaParamRow (&rows)[P],
                                                                   const char16_t* const* switches,
                                                                   std::index_sequence<I...>,
                                                                   std::index_sequence<J...>) {
    return {KParamDef(u"ID", IKParamDef::ElementName, PU_String, 0, u"X", u"Element ID"),
            KParamDef(rows[I].name, IKParamDef::Real, PU_None, 0, rows[I].defaultText, rows[I].description)...,
            KParamDef(u"SIMULATION_TEMPERATURE", IKParamDef::Real, PU_Temperature, IKParamDef::GlobalTemperature,
                      u"_TEMP", u"Global Temperature"),
            KParamDef(switches[J], IKParamDef::Integer, PU_None, IKParamDef::SynthesizedSwitch, u"1",
                      u"Description")...,
            KParamDef::Terminator()};
}

}  // namespace va_table_detail

template <std::size_t P>
constexpr std::array<KParamDef, P + 2> VaCoreTable(const KVaParamRow (&rows)[P]) {
    return va_table_detail::CoreTable(rows, std::make_index_sequence<P>());
}

// A wrapper with synthesized switch rows, named in table order.
template <std::size_t P, std::size_t S>
constexpr std::array<KParamDef, P + S + 3> VaWrapperTable(const KVaParamRow (&rows)[P],
                                                          const char16_t* const (&switches)[S]) {
    return va_table_detail::WrapperTable(rows, switches, std::make_index_sequence<P>(), std::make_index_sequence<S>());
}

template <std::size_t P>
constexpr std::array<KParamDef, P + 3> VaWrapperTable(const KVaParamRow (&rows)[P]) {
    return va_table_detail::WrapperTable(rows, nullptr, std::make_index_sequence<P>(), std::make_index_sequence<0>());
}
