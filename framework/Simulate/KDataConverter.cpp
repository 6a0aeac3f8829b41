/*
 * Builds the single conversion a column needs and applies it. Each Set… entry chooses one scale
 * type with its factor, offset and addend through Set, and Convert evaluates that formula for
 * every value. SetToPower and SetToVoltage reduce parameter unit codes to SetScale, SetLogarithmic
 * or SetFromLinear.
 */
#include "Simulate/KDataConverter.h"

#include <cmath>
#include <stdexcept>

namespace {

bool IsLogPower(UnitMultiplier mult) { return mult == UMT_dbm || mult == UMT_dbw; }
// dBm values are 30 dB above dBW values of the same power.
double LogOffset(UnitMultiplier mult) { return mult == UMT_dbm ? -30.0 : 0.0; }
// An impedance that a voltage-power conversion can use.
bool IsUsableImpedance(double impedance) { return impedance > 0.0 && std::isfinite(impedance); }

}  // namespace

void KDataConverter::Set(ScaleType type, double newFactor, double newOffset, double newAddend) {
    scaleType = type;
    factor = newFactor;
    offset = newOffset;
    addend = newAddend;
}

bool KDataConverter::SetLogarithmic(double newFactor, double newOffset) {
    Set(Logarithmic, newFactor, newOffset, 0.0);
    return true;
}

bool KDataConverter::SetScale(UnitType type, UnitMultiplier mult, double dBDivisor, double newOffset,
                              double newAddend) {
    if (type == UT_dB) {
        // Under UT_dB any multiplier other than dBm is taken as dBW, so this branch never fails on
        // the multiplier.
        if (mult != UMT_dbm) mult = UMT_dbw;
        // For example, dBDivisor 10 with dBm gives 10^((x - 30) / 10), so 20 dBm becomes 0.1.
        return SetLogarithmic(1.0 / dBDivisor, LogOffset(mult));
    }
    // A dB multiplier on a non-dB type still converts logarithmically, at 20 dB per decade for
    // voltages and 10 otherwise. dBDivisor, offset and addend are ignored here.
    if (IsLogPower(mult)) return SetLogarithmic(1.0 / (type == UT_Voltage ? 20.0 : 10.0), LogOffset(mult));
    if (!IsUnitMultiplierValid(type, mult)) return false;
    const double scale = GetUnitScale(type, mult);
    // A plain unit with nothing to scale or shift keeps Identity, which Convert returns unchanged.
    if (scale != 1.0 || newOffset != 0.0 || newAddend != 0.0) Set(Linear, scale, newOffset, newAddend);
    else Set(Identity, 1.0, 0.0, 0.0);
    return true;
}

bool KDataConverter::SetAngle(UnitMultiplier mult) {
    if (mult == UMT_None || mult == UMT_Rad) Set(Identity, 1.0, 0.0, 0.0);
    else if (mult == UMT_Deg) Set(Linear, 0.017453292519943295, 0.0, 0.0);
    else return false;
    return true;
}

bool KDataConverter::SetFromLinear(UnitType type, ScaleType scale, UnitMultiplier mult, double impedance) {
    if (!IsUnitMultiplierValid(type, mult) || !IsUsableImpedance(impedance)) return false;
    const double s = GetUnitScale(type, mult);
    // P = (s x)^2 / R, or V = sqrt(s x R).
    Set(scale, scale == Square ? s * s / impedance : s * impedance, 0.0, 0.0);
    return true;
}

bool KDataConverter::SetToPower(int unit, UnitMultiplier mult, double impedance) {
    // Codes without a specific power meaning are handled as dB power once they carry a dBm or dBW
    // multiplier.
    if ((unit == PU_None || unit == PU_PowerOther) && IsLogPower(mult)) unit = PU_dB;
    if (unit == PU_Voltage) {
        if (!IsLogPower(mult)) return SetFromLinear(UT_Voltage, Square, mult, impedance);
        if (!IsUsableImpedance(impedance)) return false;
        // A voltage in dB becomes a power: factor 0.1 turns 20·log10 V into V², and subtracting
        // 10·log10 R divides by R. For example, R = 100 subtracts 20 dB.
        return SetLogarithmic(0.1, LogOffset(mult) - 10.0 * std::log10(impedance));
    }
    // A logarithmic power code without a multiplier is taken as dBW.
    if ((unit == PU_PowerLog || unit == PU_dB) && mult == UMT_None) mult = UMT_dbw;
    if (unit == PU_Power || unit == PU_PowerLog || unit == PU_dB) {
        // For example, 30 dBm with offset -30 and factor 0.1 gives 10^0 = 1.
        if (IsLogPower(mult)) return SetLogarithmic(0.1, LogOffset(mult));
        return SetScale(UT_Power, mult, 10.0, 0.0, 0.0);
    }
    // Reached with a linear multiplier only, since logarithmic ones were turned into PU_dB above.
    if (unit == PU_PowerOther || unit == PU_None) return SetScale(UT_Power, mult, 10.0, 0.0, 0.0);
    return false;
}

bool KDataConverter::SetToVoltage(int unit, UnitMultiplier mult, double impedance) {
    if (unit == PU_dB && mult == UMT_None) mult = UMT_dbw;
    if (unit == PU_Voltage || unit == PU_dB || unit == PU_None) {
        if (IsLogPower(mult)) return SetLogarithmic(0.05, LogOffset(mult));
        return SetScale(UT_Voltage, mult, 10.0, 0.0, 0.0);
    }
    if (unit == PU_PowerLog && mult == UMT_None) mult = UMT_dbw;
    // The second power code takes dB multipliers as the first does.
    if (unit == PU_Power || unit == PU_PowerLog || unit == PU_PowerOther) {
        if (!IsLogPower(mult)) return SetFromLinear(UT_Power, SquareRoot, mult, impedance);
        if (!IsUsableImpedance(impedance)) return false;
        // V = sqrt(P·R) in dB form. For example, 0 dBW into 50 Ω adds 16.99 dB, and 10^(16.99 ×
        // 0.05) ≈ 7.07.
        return SetLogarithmic(0.05, LogOffset(mult) + 10.0 * std::log10(impedance));
    }
    return false;
}

double KDataConverter::Convert(double x) const {
    // Identity returns x itself, so any offset it carries has no effect.
    const double shifted = x + offset;
    switch (scaleType) {
    case Identity: return x;
    case Linear: return shifted * factor + addend;
    case Logarithmic: return std::pow(10.0, shifted * factor) + addend;
    case Square: return factor * (shifted * shifted) + addend;
    case SquareRoot: return std::sqrt(shifted * factor) + addend;
    default: throw std::runtime_error("KDataConverter::Convert() Invalid scale type!");
    }
}

void KDataConverter::SetLogPreset(int preset) {
    struct Preset {
        ScaleType type;
        double factor;
        double offset;
    };
    static constexpr Preset kPresets[] = {
        {Identity, 1.0, 0.0}, {Logarithmic, 0.1, -30.0}, {Logarithmic, 0.1, 0.0}, {Logarithmic, 0.05, 0.0},
        {Logarithmic, 0.05, -30.0}};
    // An out-of-range preset leaves the converter as it was.
    if (preset < 0 || preset > 4) return;
    const Preset& chosen = kPresets[preset];
    Set(chosen.type, chosen.factor, chosen.offset, 0.0);
}

int GetLogPreset(int unit, UnitMultiplier mult) {
    if (unit == 12 || unit == 14) return mult == UMT_dbm ? 1 : 2;
    if (mult == UMT_dbm) return 4;
    return mult == UMT_dbw ? 3 : 0;
}
