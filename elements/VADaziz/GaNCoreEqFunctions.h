#pragma once
// The small functions that the bias-dependent GaN core equations share, over
// the equations' value type (double or KNLVar): square, square root, the
// cubic continuation of the exponential and the limited exponentials built on
// it, and a smooth minimum. The thresholds and constants are those of the
// translated model, not rounded mathematical values (0.3333333 is not one
// third, 1e-100 stands for exp(-230.2585)).
#include <cmath>

#include "GaNCoreValueFunctions.h"
#include "models/VaValueFunctions.h"

template <class T>
T Sq(const T& x) {
    return x * x;
}

template <class T>
T Sqrt(const T& x) {
    using std::sqrt;
    return sqrt(x);
}

// The cubic 1 + u (1 + u/2 (1 + u/3)) that continues an exponential beyond
// its threshold.
template <class T>
T Cub(const T& u) {
    return 1.0 + u * (1.0 + 0.5 * u * (1.0 + 0.3333333 * u));
}

// exp(x), continued below x = -230.2585 by 1e-100 / Cub(-230.2585 - x).
template <class T>
T LimExpLow(const T& x) {
    if (VaValue(x) > -230.2585) return VaExp(x);
    return 1e-100 / Cub(-230.2585 - x);
}

// exp(x), continued from x = 230.2585 on by 1e+100 * Cub(x - 230.2585).
template <class T>
T LimExpUp(const T& x) {
    if (VaValue(x) < 230.2585) return VaExp(x);
    return 1e+100 * Cub(x - 230.2585);
}

// exp(-y), continued from y = 460.517 on by 1e-200 / Cub(y - 460.517).
template <class T>
T LimExpNeg200(const T& y) {
    if (VaValue(y) < 460.517) return VaExp(-y);
    return 1e-200 / Cub(y - 460.517);
}

// exp(x) limited on both sides of |x| < 230.2585.
template <class T>
T LimExpBoth(const T& x) {
    const double v = VaValue(x);
    if (std::fabs(v) < 230.2585) return VaExp(x);
    if (v >= 230.2585) return 1e+100 * Cub(x - 230.2585);
    return 1e-100 / Cub(-230.2585 - x);
}

// The cubic for every positive argument, LimExpLow otherwise.
template <class T>
T LimExpCub(const T& y) {
    if (VaValue(y) > 0) return Cub(y);
    return LimExpLow(y);
}

// A smooth minimum of a and b: ((a + b) - sqrt((a - b)^2 + c)) / 2.
template <class T>
T Smin(const T& a, const T& b, double c) {
    return ((a + b) - Sqrt(Sq(a - b) + c)) * 0.5;
}
