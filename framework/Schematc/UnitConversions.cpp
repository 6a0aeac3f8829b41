/*
 * Keeps a label table per unit type and derives from it the multipliers each type offers, their
 * positions and their labels. It converts values by scale factors, by temperature offsets or
 * through dBW for power levels, and to and from each type's base unit; it also compares unit
 * states and parses unit words such as "GHz". Metric rows hold a label at the slot equal to the
 * multiplier code, while English lengths, temperatures, angles and log powers fill theirs from
 * slot 0 through kSpecial, so LabelSlot, GetMultiplierCode and GetMultiplierIndex must agree on
 * that split.
 */
#include "Schematc/UnitConversions.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string_view>

#include "utility/ReportAssertion.h"

namespace {

constexpr const char* kUnit = "units";
constexpr int kSlots = 11;  // multipliers UMT_f .. UMT_T

// Labels by slot; the special types list theirs by position from slot 0.
constexpr const char* kLabels[UT_String][kSlots] = {
    {"", "", "", "", "", "", "", "", "", "", ""},
    {"", "", "", "", "", "", "Hz", "kHz", "MHz", "GHz", "THz"},
    {"fF", "pF", "nF", "uF", "mF", "", "F", "", "", "", ""},
    {"fH", "pH", "nH", "uH", "mH", "", "H", "kH", "MH", "GH", "TH"},
    {"fOhm", "pOhm", "nOhm", "uOhm", "mOhm", "", "Ohm", "kOhm", "MOhm", "GOhm", "TOhm"},
    {"fS", "pS", "nS", "uS", "mS", "", "S", "", "", "", ""},
    {"fm", "pm", "nm", "um", "mm", "cm", "m", "km", "", "", ""},
    {"mil", "inch", "foot", "mile", "", "", "", "", "", "", ""},
    {"DegC", "DegK", "DegF", "", "", "", "", "", "", "", ""},
    {"Rad", "Deg", "", "", "", "", "", "", "", "", ""},
    {"fs", "ps", "ns", "us", "ms", "", "s", "ks", "Ms", "Gs", "Ts"},
    {"fV", "pV", "nV", "uV", "mV", "", "V", "kV", "MV", "GV", "TV"},
    {"fA", "pA", "nA", "uA", "mA", "", "A", "kA", "MA", "GA", "TA"},
    {"dBm", "dBW", "", "", "", "", "", "", "", "", ""},
    {"fW", "pW", "nW", "uW", "mW", "", "W", "kW", "MW", "GW", "TW"},
    {"", "", "", "", "", "", "dB", "", "", "", ""},
};

// The caller passes its own __LINE__, so the report names the calling function's line.
bool CheckType(int type, int line) {
    if (type > UT_Begin && type < UT_End) return true;
    ReportAssertion("type > UT_Begin && type < UT_End", kUnit, line, "PF");
    return false;
}

// Types whose multipliers are numbered from a first code rather than by slot.
struct SpecialType {
    UnitType type;
    // Code held at slot 0 of the type's row; a code's position is its distance from this one, e.g.
    // UMT_DegK - UMT_DegC gives slot 1, "DegK".
    UnitMultiplier first;
    // Number of filled slots; positions from count on are out of range.
    int count;
    UnitMultiplier unset;  // what multiplier 6 stands for
    // Assertion text reported when a position reaches count.
    const char* check;
};
// UT_Length is not listed: metric lengths use the slot-per-code scheme, and English multipliers on
// it are handled in GetMultiplierIndex and GetUnitScale.
constexpr SpecialType kSpecial[] = {
    {UT_LengthEnglish, UMT_mil, 4, UMT_mil, "index<4"},
    {UT_Temperature, UMT_DegC, 3, UMT_DegK, "index<3"},
    {UT_Angle, UMT_Rad, 2, UMT_Rad, "index<2"},
    {UT_PowerLog, UMT_dbm, 2, UMT_dbw, "index<2"},
};

// A null result means the type uses the slot-per-code scheme.
const SpecialType* FindSpecial(UnitType type) {
    for (const SpecialType& special : kSpecial)
        if (special.type == type) return &special;
    return nullptr;
}

// The label slot of mult in the type's row, or -1 when it has none.
int LabelSlot(UnitType type, UnitMultiplier mult) {
    // kLabels has no row for the string type, so the function must return before the table is
    // indexed.
    if (type == UT_String) return -1;
    if (const SpecialType* special = FindSpecial(type)) {
        // UMT_None stands for the type's unset multiplier, e.g. a temperature without one reads as
        // Kelvin.
        const int position = (mult == UMT_None ? special->unset : mult) - special->first;
        return position >= 0 && position < special->count ? position : -1;
    }
    // Metric rows are indexed by the code itself: frequency with UMT_None gives slot 6, "Hz",
    // while milli frequency finds an empty slot and gives -1.
    return mult >= UMT_f && mult <= UMT_T && kLabels[type][mult][0] != '\0' ? static_cast<int>(mult) : -1;
}

double ScaleBetween(UnitType a, UnitMultiplier ma, UnitType b, UnitMultiplier mb, double x) {
    // Goes through the plain unit: 5 kHz to MHz is 5 * 1000 / 1e6 = 0.005.
    return x * GetUnitScale(a, ma) / GetUnitScale(b, mb);
}

bool IsLength(UnitType type) { return type == UT_Length || type == UT_LengthEnglish; }

}  // namespace

int GetMultiplierCount(UnitType type) {
    // Counts filled slots, e.g. capacitance offers fF, pF, nF, uF, mF and F, so 6.
    if (!CheckType(type, __LINE__) || type == UT_String) return 0;
    int count = 0;
    for (const char* label : kLabels[type])
        if (label[0] != '\0') ++count;
    return count;
}

UnitMultiplier GetMultiplierCode(UnitType type, int position) {
    if (!CheckType(type, __LINE__)) return UMT_None;
    if (type == UT_String) return UMT_None;
    if (const SpecialType* special = FindSpecial(type)) {
        // An out-of-range position is reported, but its code is still returned.
        if (position >= special->count) ReportAssertion(special->check, kUnit, __LINE__, "CF");
        return static_cast<UnitMultiplier>(position + special->first);
    }
    // A position beyond the last slot code cannot name a slot; it is reported and answered with
    // UMT_None.
    if (position > UMT_T) {
        ReportAssertion("index <= UMT_T", kUnit, __LINE__, "PF");
        return UMT_None;
    }
    int seen = 0;
    // Walks the filled slots in order, and the position-th one gives its slot as the code:
    // frequency position 1 skips Hz at slot 6 and returns slot 7, the kilo code. A negative
    // position skips the loop and reaches the report below.
    for (int slot = 0; position >= 0 && slot < kSlots; ++slot) {
        if (kLabels[type][slot][0] == '\0') continue;
        if (seen++ == position) return static_cast<UnitMultiplier>(slot);
    }
    ReportAssertion("Index Out of Range", kUnit, __LINE__, nullptr);
    return UMT_None;
}

int GetMultiplierIndex(UnitType type, UnitMultiplier mult) {
    if (!CheckType(type, __LINE__) || type == UT_String) return 0;
    // English multipliers on a metric length give their place in the English list, mil 0 to mile
    // 3, since the metric row has no slot for them.
    if (type == UT_Length && mult >= UMT_mil && mult <= UMT_mile) return mult - UMT_mil;
    if (const SpecialType* special = FindSpecial(type))
        return (mult == UMT_None ? special->unset : mult) - special->first;
    const int slot = LabelSlot(type, mult);
    if (slot < 0) {
        ReportAssertion("legal>0", kUnit, __LINE__, nullptr);
        return 0;
    }
    // Counts the filled slots before the code's slot: capacitance with UMT_None (slot 6, "F") has
    // fF to mF before it and gives 5.
    int position = 0;
    for (int s = 0; s < slot; ++s)
        if (kLabels[type][s][0] != '\0') ++position;
    return position;
}

const char* GetUnitLabel(UnitType type, UnitMultiplier mult, bool dB) {
    if (!CheckType(type, __LINE__)) return "";
    // With dB, voltages and currents are labelled "dB" whatever their multiplier.
    if (dB && (type == UT_Voltage || type == UT_Current)) return "dB";
    const int slot = LabelSlot(type, mult);
    return slot < 0 ? "" : kLabels[type][slot];
}

const char* GetUnitLabelAt(UnitType type, int position) {
    // Position to code, then code to label.
    return GetUnitLabel(type, GetMultiplierCode(type, position), false);
}

namespace {

// Converts between the three temperature codes by offset and ratio, e.g. 100 DegC to DegF is 100 *
// 9 / 5 + 32 = 212. A target equal to the source, or outside the three, leaves out as the caller
// set it and still answers true. A source outside the three, UMT_None included, answers false.
bool ConvertTemperature(UnitMultiplier from, UnitMultiplier to, double x, double& out) {
    switch (from) {
    case UMT_DegC:
        if (to == UMT_DegK) out = x + 273.15;
        else if (to == UMT_DegF) out = x * 9 / 5 + 32;
        return true;
    case UMT_DegK:
        if (to == UMT_DegF) out = (x - 273.15) * 9 / 5 + 32;
        else if (to == UMT_DegC) out = x - 273.15;
        return true;
    case UMT_DegF:
        if (to == UMT_DegC) out = (x - 32) * 5 / 9;
        else if (to == UMT_DegK) out = (x - 32) * 5 / 9 + 273.15;
        return true;
    default:
        return false;
    }
}

double WattsToLevel(double watts, UnitMultiplier to) {
    // 0 W is taken as -100 dBW rather than minus infinity, and a negative power is read by its
    // magnitude; 1 mW gives -30 dBW.
    const double dBW = watts == 0.0 ? -100.0 : 10 * std::log10(std::fabs(watts));
    // dBm is dBW plus 30, so 1 mW is 0 dBm.
    if (to == UMT_dbm) return dBW + 30;
    // Any other target is reported and gets the dBW value.
    if (to != UMT_dbw) ReportAssertion("toMult==UMT_dbw", kUnit, __LINE__, nullptr);
    return dBW;
}

}  // namespace

bool ConvertUnits(UnitType a, UnitMultiplier ma, UnitType b, UnitMultiplier mb, double x, double& out) {
    // Setting out first makes every early return, true or false, leave the input value in out.
    out = x;
    // A power level without a multiplier is in dBW, as GetMultiplierIndex reads it.
    if (a == UT_PowerLog && ma == UMT_None) ma = UMT_dbw;
    if (b == UT_PowerLog && mb == UMT_None) mb = UMT_dbw;
    if (a == b && ma == mb) return true;
    const bool temperature = a == UT_Temperature && b == UT_Temperature;
    // Power and power levels convert to each other through dBW; plain powers among themselves
    // convert by scaling alone.
    const bool level = (b == UT_PowerLog && (a == UT_PowerLog || a == UT_Power)) ||
                       (b == UT_Power && a == UT_PowerLog);
    // Metric and English lengths both scale to metres, so they convert into each other.
    const bool scale = a == b || (IsLength(a) && IsLength(b));
    if (!temperature && !level && !scale) return false;
    // The unset marker DBL_MAX passes unchanged once the types are known to convert.
    if (x == DBL_MAX) return true;
    if (temperature) return ConvertTemperature(ma, mb, x, out);
    if (level && a == UT_PowerLog && b == UT_Power) {
        // dBm is first brought to dBW, then to watts, then to the target multiplier: 30 dBm is 0
        // dBW, 1 W, and 1 / 0.001 = 1000 in mW.
        const double dBW = ma == UMT_dbm ? x - 30 : x;
        out = ScaleBetween(UT_Power, UMT_None, UT_Power, mb, std::pow(10.0, dBW / 10));
        return true;
    }
    if (level && a == UT_PowerLog) {
        // Both ends are log levels and differ, so only dBm to dBW and dBW to dBm remain; anything
        // else is reported and handled as dBW to dBm.
        if (ma == UMT_dbm && mb == UMT_dbw) {
            out = x - 30;
        } else {
            if (!(ma == UMT_dbw && mb == UMT_dbm))
                ReportAssertion("fromMult == UMT_dbw && toMult == UMT_dbm", kUnit, __LINE__, nullptr);
            out = x + 30;
        }
        return true;
    }
    if (level) {
        // A power is taken to watts by its multiplier, then to the level: 1000 mW is 1 W, 0 dBW,
        // 30 dBm.
        out = WattsToLevel(x * GetUnitScale(UT_Power, ma), mb);
        return true;
    }
    // Ratio of the two scales, e.g. 2 ft to metres is 2 * 0.3048 / 1 = 0.6096.
    out = ScaleBetween(a, ma, b, mb, x);
    return true;
}

void GetBaseUnit(UnitType type, UnitType& baseType, int& baseMult) {
    baseType = UT_None;
    baseMult = UMT_None;
    if (!CheckType(type, __LINE__)) return;
    baseType = type == UT_LengthEnglish ? UT_Length : type;
    switch (type) {
    // BaseOf turns this -1 into UMT_None, so English lengths convert to plain metres.
    case UT_LengthEnglish: baseMult = -1; break;
    case UT_Temperature: baseMult = UMT_DegK; break;
    case UT_Angle: baseMult = UMT_Rad; break;
    case UT_PowerLog: baseMult = UMT_dbw; break;
    case UT_String: baseMult = UMT_f; break;
    default: baseMult = UMT_None; break;
    }
}

namespace {
// The base unit a value of type converts to: English lengths go to metres.
void BaseOf(UnitType type, UnitType& baseType, UnitMultiplier& baseMult) {
    int mult = UMT_None;
    GetBaseUnit(type, baseType, mult);
    baseMult = mult < 0 ? UMT_None : static_cast<UnitMultiplier>(mult);
}
}  // namespace

double ToBaseUnits(UnitType type, UnitMultiplier mult, double x) {
    UnitType baseType;
    UnitMultiplier baseMult;
    BaseOf(type, baseType, baseMult);
    double out = x;
    // A refused conversion leaves out at x, so the value comes back unchanged; 3 GHz becomes 3 *
    // 1e9 / 1 = 3e9 Hz.
    ConvertUnits(type, mult, baseType, baseMult, x, out);
    return out;
}

double FromBaseUnits(UnitType type, UnitMultiplier mult, double x) {
    UnitType baseType;
    UnitMultiplier baseMult;
    BaseOf(type, baseType, baseMult);
    double out = x;
    // The same path in the other direction: a base value into (type, mult).
    ConvertUnits(baseType, baseMult, type, mult, x, out);
    return out;
}

bool IsSameUnitState(const UnitState& a, const UnitState& b) {
    if (a.metricLength != b.metricLength) return false;
    // Every entry of positions counts, whatever the type.
    for (int type = 0; type < UT_End; ++type)
        if (a.positions[type] != b.positions[type]) return false;
    return true;
}

bool IsSameUnitForType(UnitType type, const UnitState& a, const UnitState& b) {
    if (!CheckType(type, __LINE__)) return false;
    if (type == UT_String) return true;
    // A metric and an English length setting never match; when both are English, positions are
    // read from the English type's entry.
    if (type == UT_Length) {
        if (a.metricLength != b.metricLength) return false;
        if (!a.metricLength) type = UT_LengthEnglish;
    }
    const int pa = a.positions[type];
    const int pb = b.positions[type];
    if (const SpecialType* special = FindSpecial(type)) {
        // Out-of-range positions are reported, but the answer is still the plain comparison below.
        if (!(pa < special->count && pb < special->count))
            ReportAssertion(type == UT_LengthEnglish ? "index1<4 && index2<4"
                            : type == UT_Temperature ? "index1<3 && index2<3"
                                                     : "index1<2 && index2<2",
                            kUnit, __LINE__, "PF");
    } else if (type > UT_dB) {
        ReportAssertion("type < UT_String", kUnit, __LINE__, "PF");
    }
    return pa == pb;
}

namespace {

struct UnitName {
    std::string_view text;
    UnitType type;
    UnitMultiplier mult;
};

constexpr UnitName kExact[] = {
    {"Hz", UT_Frequency, UMT_None},     {"HZ", UT_Frequency, UMT_None},      {"F", UT_Capacitance, UMT_None},
    {"H", UT_Inductance, UMT_None},     {"S", UT_Conductance, UMT_None},     {"m", UT_Length, UMT_None},
    {"mil", UT_Length, UMT_mil},        {"in", UT_Length, UMT_in},           {"inch", UT_Length, UMT_in},
    {"inches", UT_Length, UMT_in},      {"ft", UT_Length, UMT_ft},           {"feet", UT_Length, UMT_ft},
    {"foot", UT_Length, UMT_ft},        {"mi", UT_Length, UMT_mile},         {"mile", UT_Length, UMT_mile},
    {"miles", UT_Length, UMT_mile},     {"K", UT_Temperature, UMT_DegK},     {"C", UT_Temperature, UMT_DegC},
    {"s", UT_Time, UMT_None},           {"V", UT_Voltage, UMT_None},         {"A", UT_Current, UMT_None},
    {"W", UT_Power, UMT_None},
};
constexpr UnitName kAnyCase[] = {
    {"Ohms", UT_Resistance, UMT_None}, {"MHOS", UT_Conductance, UMT_None}, {"RAD", UT_Angle, UMT_Rad},
    {"DEG", UT_Angle, UMT_Deg},        {"DB", UT_dB, UMT_None},            {"DBC", UT_dB, UMT_None},
    {"DBW", UT_PowerLog, UMT_dbw},     {"DBM", UT_PowerLog, UMT_dbm},      {"DBV", UT_Voltage, UMT_dbw},
};
constexpr std::string_view kPrefixes = "fpnumc kMGT";  // by multiplier code; the blank is UMT_None

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

const UnitName* MatchUnit(std::string_view word) {
    for (const UnitName& name : kExact)
        if (word == name.text) return &name;
    for (const UnitName& name : kAnyCase)
        if (SameLetters(word, name.text)) return &name;
    return nullptr;
}

}  // namespace

bool ParseUnitText(const char* text, const char** end, UnitType* type, UnitMultiplier* mult) {
    if (!text) return false;
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    // The unit word is the run of letters after the white space; a digit or any other sign ends
    // it.
    const char* last = text;
    while (std::isalpha(static_cast<unsigned char>(*last))) ++last;
    const std::string_view word(text, static_cast<std::size_t>(last - text));
    // Empty words and words of 10 letters or more name no unit.
    if (word.empty() || word.size() >= 10) return false;
    // Whole names are tried before any prefix, case-sensitive ones first, so "m" is metres and
    // "mil" is a mil; the any-case names then catch forms such as "dBm".
    const UnitName* unit = MatchUnit(word);
    UnitMultiplier found = unit ? unit->mult : UMT_None;
    // Only when the whole word is unknown, the caller wants a multiplier and more than one letter
    // is present, is the first letter tried as a prefix: "GHz" gives G and frequency, "ms" gives
    // milli and time. A one-letter word is never split. The prefix replaces the matched name's own
    // multiplier.
    if (!unit && mult && word.size() > 1) {
        const std::size_t prefix = kPrefixes.find(word[0]);
        if (prefix != std::string_view::npos && prefix != UMT_None) {
            unit = MatchUnit(word.substr(1));
            found = static_cast<UnitMultiplier>(prefix);
        }
    }
    if (!unit) return false;
    // end points after all the letters, prefix included.
    if (end) *end = last;
    if (type) *type = unit->type;
    if (mult) *mult = found;
    return true;
}

const char* GetUnitKindName(int type) {
    // Indexed by unit type; both length types read "length".
    static constexpr const char* kKinds[UT_End] = {
        "scalar",      "frequency", "capacitance", "inductance", "resistance", "conductance",
        "length",      "length",    "temperature", "angle",      "time",       "voltage",
        "current",     "power in dB", "power",     "dB",         "text"};
    if (type <= UT_Begin || type >= UT_End) {
        ReportAssertion("Unit not recognized", kUnit, __LINE__, nullptr);
        return kKinds[UT_None];
    }
    return kKinds[type];
}

// Goes through the unit type, e.g. a length code reads "m" from GetUnitTypeName.
const char* GetParamUnitTypeName(int paramUnit) { return GetUnitTypeName(ParamUnitToUnitType(paramUnit)); }
