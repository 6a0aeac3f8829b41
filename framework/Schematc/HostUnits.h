#pragma once
// Units as the simulator's project shows them: the project's multiplier per
// unit type, and the unit operations taken with it.
#include "Schematc/UnitConversions.h"

struct IZarUnitSettings;

// The project's unit settings (from the common object), or null.
IZarUnitSettings* GetHostUnitSettings();
// The project's multiplier for type; UMT_None when it sets none.
UnitMultiplier GetHostMultiplier(UnitType type);
int GetHostMultiplierIndex(UnitType type);
double GetHostUnitScale(UnitType type);
const char* GetHostUnitLabel(UnitType type, bool dB);
double ToBaseFromHostUnits(UnitType type, double x);
double FromBaseToHostUnits(UnitType type, double x);
