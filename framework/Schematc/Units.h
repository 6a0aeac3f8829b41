#pragma once
// Unit types, the multipliers written beside them (prefixes, English lengths,
// temperature scales, angle units, log powers) with their factors, and the
// unit codes of parameter definitions. Data tables name a column's unit by
// the pair of texts that ParseUnitStrings reads.
#include <string_view>

#include "sdk/KComplex.h"

enum UnitType : int {
    UT_Begin = -1,
    UT_None,
    UT_Frequency,
    UT_Capacitance,
    UT_Inductance,
    UT_Resistance,
    UT_Conductance,
    UT_Length,
    UT_LengthEnglish,
    UT_Temperature,
    UT_Angle,
    UT_Time,
    UT_Voltage,
    UT_Current,
    UT_PowerLog,
    UT_Power,
    UT_dB,
    UT_String,
    UT_End
};

enum UnitMultiplier : int {
    UMT_f,
    UMT_p,
    UMT_n,
    UMT_u,
    UMT_m,
    UMT_c,
    UMT_None,
    UMT_k,
    UMT_M,
    UMT_G,
    UMT_T,
    UMT_mil,
    UMT_in,
    UMT_ft,
    UMT_mile,
    UMT_DegC,
    UMT_DegK,
    UMT_DegF,
    UMT_Rad,
    UMT_Deg,
    UMT_dbm,
    UMT_dbw
};

// Unit codes of parameter definitions (IKParamDef::GetUnit).
enum ParamUnit : int {
    PU_Frequency,
    PU_Capacitance,
    PU_Inductance,
    PU_Resistance,
    PU_Conductance,
    PU_Length,
    PU_Temperature,
    PU_Angle,
    PU_Time,
    PU_Voltage,
    PU_Current,
    PU_Power,
    PU_PowerLog,
    PU_PowerOther,  // a second power code; UT_Power maps back to PU_Power
    PU_dB,
    PU_None,
    PU_String
};

// The factor that turns a value written with mult into the base unit of type
// (metres for English lengths, radians for degrees; 1 for temperatures and
// log powers). A multiplier that does not go with the type is reported.
double GetUnitScale(UnitType type, UnitMultiplier mult);

// Whether mult may be written beside a value of type.
bool IsUnitMultiplierValid(UnitType type, UnitMultiplier mult);

// "Hz", "Ohm", ...; "" for types without a text. Codes outside the table are
// reported and named "?".
const char* GetUnitTypeName(UnitType type);
// "k", "mil", "dBm", ...; codes outside the table are reported and named "?".
const char* GetUnitMultiplierName(UnitMultiplier mult);

// Reads a header's unit text and multiplier text (compared exactly). A unit
// text that names no type is ignored and the type follows from the
// multiplier. False for an unknown multiplier or a pair that does not go
// together; type and mult are written only on success.
bool ParseUnitStrings(std::string_view unitText, std::string_view multText, UnitType& type, UnitMultiplier& mult);

// Unit code of a parameter definition to unit type and back; codes and types
// without a counterpart are reported and give UT_None or PU_None.
UnitType ParamUnitToUnitType(int unit);
int UnitTypeToParamUnit(UnitType type);

KComplex PolarToComplex(double magnitude, double angle);
