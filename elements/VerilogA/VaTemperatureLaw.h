#pragma once
// What the translated electrothermal modules share: the temperature of an
// element heated through its thermal node, the ratio of its reference
// temperature to it, and the explicit partial of a power law.

// The device temperature T = ambient + DTA + SWET V1 (V1 the rise of the
// thermal node) and x = (reference + 273.15) / T, the reference given in
// degrees Celsius.
template <class S>
struct KVaTemperatureRatio {
    S temperature;
    S x;
};

template <class S>
KVaTemperatureRatio<S> VaTemperatureRatio(double ambient, double dta, double swet, double reference, const S& V1) {
    const S temperature = ambient + dta + swet * V1;
    return {temperature, (reference + 273.15) / temperature};
}

// dx/dV1 of that ratio.
inline double VaTemperatureRatioSlope(double swet, double reference, double temperature) {
    return -swet * (reference + 273.15) / (temperature * temperature);
}

// d(w^p)/dw = p w^p / w from the power already formed, 0 at w = 0.
inline double VaPowSlope(double w, double wPow, double p) { return w == 0 ? 0.0 : p * wPow / w; }
