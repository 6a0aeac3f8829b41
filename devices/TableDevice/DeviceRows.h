#pragma once
// Rows of the parameter tables and the record values that the packaged
// devices share.
#include "Schematc/Units.h"
#include "Simulate/KParamDef.h"
#include "TableRows/TableRows.h"

namespace device_rows {
using table_rows::Id;
using table_rows::Real;

// The thermal switch of a device path; default "1.000000e+000" or "0.000000e+000".
constexpr KParamDef ZthEnable(const char16_t* defaultText) { return Real(u"Zth_Enable", defaultText); }
// The simulation's temperature, the global temperature of the instance.
constexpr KParamDef SimulationTemperature() {
    return table_rows::Temperature(u"SIMULATION_TEMPERATURE", IKParamDef::GlobalTemperature, u"Global Temperature");
}

// The record values of every packaged device.
constexpr const char16_t* kSymbol = u"daru@vuvedoz.idu";
constexpr const char16_t* kDescription = u"Verilog-A translation";
constexpr const char16_t* kVendor = u"ZAR";
constexpr int kNonlinear = 6;
constexpr int kLinear = 3;
constexpr int kRecordCode = 1;
constexpr unsigned kFlags = 0x804;
}  // namespace device_rows
