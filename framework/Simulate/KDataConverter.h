#pragma once
// The conversion of one data-table column into the unit a caller asks for:
// scale by a multiplier, turn degrees into radians, dB values into linear
// ones, voltages into powers at an impedance, or powers into voltages.
#include <cstdint>

#include "Schematc/Units.h"

struct KDataConverter {
    enum ScaleType : std::int32_t {
        Identity = 0,     // x
        Linear = 1,       // (x + offset) * factor + addend
        Logarithmic = 2,  // 10^((x + offset) * factor) + addend
        Square = 3,       // factor * (x + offset)^2 + addend
        SquareRoot = 4,   // sqrt((x + offset) * factor) + addend
    };

    std::int32_t scaleType = Linear;
    double offset = 0.0;
    double factor = 1.0;
    double addend = 0.0;

    KDataConverter() = default;
    KDataConverter(std::int32_t type, double newOffset, double newFactor, double newAddend)
        : scaleType(type), offset(newOffset), factor(newFactor), addend(newAddend) {}

    // Presets of logarithmic columns: 0 no conversion, 1 dBm to watts, 2 dBW
    // to watts, 3 dB to a field quantity, 4 the same 30 dB lower. Other
    // presets change nothing.
    void SetLogPreset(int preset);

    // Values of type written with mult. dB values (type UT_dB, or a dBm/dBW
    // multiplier) become linear: dBDivisor applies to UT_dB, 20 to voltages and
    // 10 to everything else; offset and addend apply to linear scaling only.
    // False when the multiplier does not go with the type.
    bool SetScale(UnitType type, UnitMultiplier mult, double dBDivisor, double offset, double addend);
    // Angles written with mult (none, radians or degrees) into radians.
    bool SetAngle(UnitMultiplier mult);
    // Values of a column with parameter unit code unit and multiplier mult
    // into watts; voltages are taken across impedance (ohms, above 0).
    bool SetToPower(int unit, UnitMultiplier mult, double impedance);
    // Likewise into volts; powers are taken into impedance.
    bool SetToVoltage(int unit, UnitMultiplier mult, double impedance);

    // Throws std::runtime_error for a scale type outside the list.
    double Convert(double x) const;

private:
    void Set(ScaleType type, double newFactor, double newOffset, double newAddend);
    // dB form: 10^((x + newOffset) * newFactor).
    bool SetLogarithmic(double newFactor, double newOffset);
    // Power of a voltage, or voltage of a power, of any linear multiplier.
    bool SetFromLinear(UnitType type, ScaleType scale, UnitMultiplier mult, double impedance);
};

// The preset of SetLogPreset for a column with parameter unit code unit
// written with mult: power codes 12 and 14 take 1 for dBm, else 2; other
// units 4 for dBm, 3 for dBW, else 0.
int GetLogPreset(int unit, UnitMultiplier mult);
