/*
 * Reads the simulator project's multiplier for a unit type through the common object's unit
 * settings and passes it to the general label, scale and conversion functions. With no common
 * object or no settings, every query uses UMT_None.
 */
#include "Schematc/HostUnits.h"

#include "sdk/IZarCommonObject.h"
#include "simframe/HostBinding.h"

IZarUnitSettings* GetHostUnitSettings() {
    IZarCommonObject* common = ZAR_GetCommonObject();
    return common ? common->GetUnitSettings() : nullptr;
}

UnitMultiplier GetHostMultiplier(UnitType type) {
    int mult = UMT_None;
    // The call's status is ignored: mult stays UMT_None unless the settings write a code.
    if (IZarUnitSettings* settings = GetHostUnitSettings()) settings->GetMultiplier(type, &mult);
    // A code the project should not hold counts as unset.
    return mult >= UMT_f && mult <= UMT_dbw ? static_cast<UnitMultiplier>(mult) : UMT_None;
}

int GetHostMultiplierIndex(UnitType type) { return GetMultiplierIndex(type, GetHostMultiplier(type)); }

double GetHostUnitScale(UnitType type) { return GetUnitScale(type, GetHostMultiplier(type)); }

const char* GetHostUnitLabel(UnitType type, bool dB) { return GetUnitLabel(type, GetHostMultiplier(type), dB); }

double ToBaseFromHostUnits(UnitType type, double x) { return ToBaseUnits(type, GetHostMultiplier(type), x); }

double FromBaseToHostUnits(UnitType type, double x) { return FromBaseUnits(type, GetHostMultiplier(type), x); }
