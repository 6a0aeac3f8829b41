#pragma once
// Shared by the power functions of the automatic-differentiation values.

// True when the order-th derivative of c^p is identically zero, that is when
// p is an integer in 0 .. order-1. The general formula multiplies a zero
// coefficient by c^(p - order), which is infinite at c = 0 and would turn the
// derivative into a NaN; squares and other low powers are exact there instead.
constexpr bool PowerDerivativeVanishes(double p, int order) {
    return p >= 0.0 && p < order && static_cast<double>(static_cast<int>(p)) == p;
}
