/*
 * Names unit types and multipliers and gives each multiplier's scale factor relative to the plain
 * unit. It decides which multipliers a type accepts and parses a unit text and a multiplier text
 * given separately. It also maps parameter-definition unit codes to unit types and back, and
 * builds a complex number from polar form. The name tables are indexed by code, so parsing finds a
 * code by searching them; GetUnitScale reads the factor table, and scaling conversions multiply
 * and divide by its results.
 */
#include "Schematc/Units.h"

#include <cmath>

#include "utility/ReportAssertion.h"

namespace {

constexpr const char* kUnit = "units";

// Empty names are never matched by ParseUnitStrings; "Deg" here is the temperature type.
constexpr const char* kTypeNames[UT_End] = {"", "Hz", "F", "H", "Ohm", "S", "m", "Eng", "Deg",
                                            "", "s",  "V", "A", "",  "W",   "dB", ""};
constexpr int kMultiplierCount = UMT_dbw + 1;
// Indexed by multiplier code. "m" is milli here and "F" Fahrenheit, while the type names use them
// for metres and farads.
constexpr const char* kMultiplierNames[kMultiplierCount] = {
    "f", "p", "n", "u", "m", "c", "", "k", "M", "G", "T", "mil", "in", "ft", "mi", "C", "K", "F", "Rad", "Deg", "dBm", "dBW"};
// Factors of the metric and English multipliers, codes UMT_f .. UMT_mile.
constexpr double kFactors[UMT_mile + 1] = {1e-15, 1e-12, 1e-9, 1e-6, 0.001, 0.01, 1.0, 1000.0,
                                           1e6,   1e9,   1e12, 2.54e-5, 0.0254, 0.3048, 1609.344};
constexpr double kRadiansPerDegree = 0.017453292519943295;

// Indexed by parameter unit code; two codes give UT_Power.
constexpr UnitType kTypeOfParamUnit[PU_String + 1] = {
    UT_Frequency, UT_Capacitance, UT_Inductance, UT_Resistance, UT_Conductance, UT_Length,
    UT_Temperature, UT_Angle, UT_Time, UT_Voltage, UT_Current, UT_Power,
    UT_PowerLog, UT_Power, UT_dB, UT_None, UT_String};
constexpr int kNoParamUnit = -1;
// Only English lengths lack a parameter unit code, and UT_Power maps back to PU_Power alone.
constexpr int kParamUnitOfType[UT_End] = {PU_None, PU_Frequency, PU_Capacitance, PU_Inductance, PU_Resistance,
                                          PU_Conductance, PU_Length, kNoParamUnit, PU_Temperature, PU_Angle,
                                          PU_Time, PU_Voltage, PU_Current, PU_PowerLog, PU_Power, PU_dB,
                                          PU_String};

bool IsValidType(UnitType type) { return type > UT_Begin && type < UT_End; }
bool IsMetric(UnitMultiplier mult) { return mult >= UMT_f && mult <= UMT_T; }
bool IsEnglish(UnitMultiplier mult) { return mult >= UMT_mil && mult <= UMT_mile; }
bool IsTemperature(UnitMultiplier mult) { return mult >= UMT_DegC && mult <= UMT_DegF; }
bool IsAngle(UnitMultiplier mult) { return mult == UMT_Rad || mult == UMT_Deg; }
bool IsLogPower(UnitMultiplier mult) { return mult == UMT_dbm || mult == UMT_dbw; }

// The factor of a multiplier. Codes without a factor of their own (temperature
// scales, radians, log powers, and codes outside the table) scale by 1.
double MultiplierFactor(UnitMultiplier mult) {
    if (mult >= UMT_f && mult <= UMT_mile) return kFactors[mult];
    // Angles scale to radians: 180 Deg times this factor is pi.
    if (mult == UMT_Deg) return kRadiansPerDegree;
    return 1.0;
}

// The unit type that a multiplier written without a (known) unit text implies.
bool TypeFromMultiplier(UnitMultiplier mult, UnitType& type) {
    // Log powers imply the dB type, which ParseUnitStrings turns into a power level; a bare metric
    // code, UMT_None included, implies the scalar type.
    if (IsLogPower(mult)) type = UT_dB;
    else if (IsAngle(mult)) type = UT_Angle;
    else if (IsTemperature(mult)) type = UT_Temperature;
    else if (IsEnglish(mult)) type = UT_LengthEnglish;
    else if (IsMetric(mult)) type = UT_None;
    else return false;
    return true;
}

}  // namespace

double GetUnitScale(UnitType type, UnitMultiplier mult) {
    KCHECK_TEXT(type > UT_Begin && type < UT_End, "type > UT_Begin && type < UT_End", "PF", kUnit);
    switch (type) {
    case UT_Length:
        // An English multiplier on a metric length scales by its factor in metres, so both length
        // kinds share metres.
        if (IsEnglish(mult)) return MultiplierFactor(mult);
        break;
    case UT_LengthEnglish:
        // English lengths without a multiplier count as mils.
        if (mult == UMT_None) mult = UMT_mil;
        KCHECK_TEXT(mult >= UMT_mil && mult <= UMT_mile, "mult >= UMT_mil && mult <= UMT_mile", "CF", kUnit);
        return MultiplierFactor(mult);
    case UT_Temperature:
        if (mult == UMT_None) mult = UMT_DegK;
        KCHECK_TEXT(mult >= UMT_DegC && mult <= UMT_DegF, "mult >= UMT_DegC && mult <= UMT_DegF", "CF", kUnit);
        // Temperatures do not scale; ConvertTemperature applies the offsets.
        return 1.0;
    case UT_Angle:
        if (mult == UMT_None) mult = UMT_Rad;
        KCHECK_TEXT(mult >= UMT_Rad && mult <= UMT_Deg, "mult >= UMT_Rad && mult <= UMT_Deg", "CF", kUnit);
        return MultiplierFactor(mult);
    case UT_PowerLog:
        if (mult == UMT_None) mult = UMT_dbw;
        KCHECK_TEXT(mult >= UMT_dbm && mult <= UMT_dbw, "mult >= UMT_dbm && mult <= UMT_dbw", "CF", kUnit);
        // Levels do not scale; dBm and dBW differ by an offset that ConvertUnits adds.
        return 1.0;
    default:
        break;
    }
    // The result of the check is not acted on; the factor lookup goes on with the given code.
    KCHECK_TEXT(mult >= UMT_f && mult <= UMT_T, "mult >= UMT_f && mult <= UMT_T", "CF", kUnit);
    return MultiplierFactor(mult);
}

bool IsUnitMultiplierValid(UnitType type, UnitMultiplier mult) {
    KCHECK_TEXT(type > UT_Begin && type < UT_End, "type > UT_Begin && type < UT_End", "PF", kUnit);
    // No multiplier is accepted for every type, the string type included.
    if (mult == UMT_None) return true;
    switch (type) {
    case UT_String: return false;
    case UT_Angle: return IsAngle(mult);
    case UT_Temperature: return IsTemperature(mult);
    case UT_PowerLog:
    case UT_dB: return IsLogPower(mult);
    default: break;
    }
    // English multipliers belong to lengths only.
    if (IsEnglish(mult)) return type == UT_Length || type == UT_LengthEnglish;
    // Powers and voltages also take dBm and dBW.
    if ((type == UT_Power || type == UT_Voltage) && IsLogPower(mult)) return true;
    return IsMetric(mult);
}

const char* GetUnitTypeName(UnitType type) {
    if (!KCHECK_TEXT((type>UT_Begin) && (type<UT_End), "(type>UT_Begin) && (type<UT_End)", "CF", kUnit))
        return "?";
    return kTypeNames[type];
}

const char* GetUnitMultiplierName(UnitMultiplier mult) {
    if (!KCHECK_TEXT((mult>=UMT_f) && (mult<=UMT_dbw), "(mult>=UMT_f) && (mult<=UMT_dbw)", "CF", kUnit))
        return "?";
    return kMultiplierNames[mult];
}

bool ParseUnitStrings(std::string_view unitText, std::string_view multText, UnitType& type, UnitMultiplier& mult) {
    // Two empty texts mean a scalar without a multiplier.
    if (unitText.empty() && multText.empty()) {
        type = UT_None;
        mult = UMT_None;
        return true;
    }
    UnitType t = UT_End;
    if (!unitText.empty()) {
        // UT_End marks an unknown or empty unit text, which leaves the type to the multiplier.
        for (int i = 0; i < UT_End; ++i) {
            if (kTypeNames[i][0] != '\0' && unitText == kTypeNames[i]) {
                t = static_cast<UnitType>(i);
                break;
            }
        }
    }
    UnitMultiplier k = UMT_None;
    // An empty multiplier text is UMT_None without a search.
    bool multMatched = multText.empty();
    for (int i = 0; !multMatched && i < kMultiplierCount; ++i) {
        if (multText == kMultiplierNames[i]) {
            k = static_cast<UnitMultiplier>(i);
            multMatched = true;
        }
    }
    if (!multMatched) return false;
    // E.g. ("Hz", "G") is frequency in giga, and ("", "F") has no type text, so the Fahrenheit
    // code makes it a temperature.
    if (t == UT_End && !TypeFromMultiplier(k, t)) return false;
    if (!IsUnitMultiplierValid(t, k)) return false;
    // A log power given as dB, e.g. ("dB", "dBm") or ("", "dBm"), is stored as a power level.
    if (t == UT_dB && IsLogPower(k)) t = UT_PowerLog;
    type = t;
    mult = k;
    return true;
}

UnitType ParamUnitToUnitType(int unit) {
    // Codes outside PU_Frequency to PU_String are reported and read as the scalar type.
    if (unit < PU_Frequency || unit > PU_String) {
        ReportAssertion("Unit not recognized", kUnit, __LINE__, nullptr);
        return UT_None;
    }
    return kTypeOfParamUnit[unit];
}

int UnitTypeToParamUnit(UnitType type) {
    // English lengths have no parameter code and are reported like out-of-range types.
    if (!IsValidType(type) || kParamUnitOfType[type] == kNoParamUnit) {
        ReportAssertion("Unit not recognized", kUnit, __LINE__, nullptr);
        return PU_None;
    }
    return kParamUnitOfType[type];
}

KComplex PolarToComplex(double magnitude, double angle) {
    // The angle is in radians: (2, pi/2) gives about (0, 2).
    return KComplex{magnitude * std::cos(angle), magnitude * std::sin(angle)};
}
