#pragma once
// The labels of each unit type's multipliers, positions of multipliers in a
// type's list, conversions between units (temperatures by offset, power
// levels in dBm and dBW), the base unit of each type, unit states, the
// parser of unit texts ("GHz", "kOhms", "dBm") and descriptive kind names.
// Checks are reported and the operations go on with the fallback stated.
#include <cstdint>

#include "Schematc/Units.h"

// How a project shows values: the metric-length flag and, per unit type,
// the position of its multiplier.
struct UnitState {
    std::uint8_t metricLength = 0;
    int positions[UT_End] = {};
};

// Non-empty labels of the type's row (0 for the string type and types out of range).
int GetMultiplierCount(UnitType type);
// The multiplier code of the type's position-th offered multiplier; 6 when
// there is none.
UnitMultiplier GetMultiplierCode(UnitType type, int position);
// The position of mult among the type's offered multipliers; 0 when it is
// not offered.
int GetMultiplierIndex(UnitType type, UnitMultiplier mult);
// "GHz", "kOhm", "DegC", ...; with dB, voltages and currents are "dB"; ""
// for a multiplier the type does not offer.
const char* GetUnitLabel(UnitType type, UnitMultiplier mult, bool dB);
const char* GetUnitLabelAt(UnitType type, int position);

// x in (fromType, fromMult) into (toType, toMult) in out; false (out = x)
// for types that do not convert into each other. The unset value DBL_MAX
// stays unset.
bool ConvertUnits(UnitType fromType, UnitMultiplier fromMult, UnitType toType, UnitMultiplier toMult, double x,
                  double& out);
// The base unit of a type: metres for English lengths, Kelvin, radians,
// dBW, else the plain unit (multiplier 6); -1 for English lengths, which are
// no base.
void GetBaseUnit(UnitType type, UnitType& baseType, int& baseMult);
double ToBaseUnits(UnitType type, UnitMultiplier mult, double x);
double FromBaseUnits(UnitType type, UnitMultiplier mult, double x);

bool IsSameUnitState(const UnitState& a, const UnitState& b);
// Whether two states show values of type alike.
bool IsSameUnitForType(UnitType type, const UnitState& a, const UnitState& b);

// Reads a unit at the start of text (after white space): its type and, when
// mult is given, its multiplier; a prefix ("k", "G", ...) is read only when
// mult is given. end is set after the unit's letters. False for text that
// names no unit.
bool ParseUnitText(const char* text, const char** end, UnitType* type, UnitMultiplier* mult);

// "frequency", "length", "power in dB", ...; "scalar" for codes out of range (reported).
const char* GetUnitKindName(int type);
// The unit text of a parameter definition's unit code.
const char* GetParamUnitTypeName(int paramUnit);
