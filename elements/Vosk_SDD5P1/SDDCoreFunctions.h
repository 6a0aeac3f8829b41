#pragma once
// The smooth maximum and minimum of the SDD core, written once over the value
// type: double, KNLVar, KNLVar_N, or any type with the same operations. On
// double a square is a product; on a type that carries derivatives it is
// pow(x, 2.0), through which the type propagates them.
#include <cmath>
#include <type_traits>

#include "Math/KNLVar.h"
#include "Math/KNLVar_N.h"
#include "models/VaValueFunctions.h"

namespace sdd {

template <class T>
T Square(const T& x) {
    if constexpr (std::is_same_v<T, double>) {
        return x * x;
    } else {
        using std::pow;
        return pow(x, 2.0);
    }
}

// 0.5 (x + sqrt(x^2 + 4 e^2)): max(x, 0) smoothed over a few e, e at x = 0.
template <class T>
T SmoothMax(const T& x, double e) {
    using std::sqrt;
    const double e2 = e * e;
    return 0.5 * (x + sqrt(Square(x) + 4 * e2));
}

// (a b) / (a^p + b^p)^(1/p): the smaller of a and b, smoothed by a p-norm.
// Where the norm is 0 (a = b = 0) the quotient is 0/0; the result is its
// limit 0, with derivatives 0.
template <class T>
T PNormMin(const T& a, double b, double p) {
    using std::pow;
    const T norm = pow(pow(a, p) + std::pow(b, p), 1.0 / p);
    if (VaValue(norm) == 0.0) return T(0.0);
    return (a * b) / norm;
}

}  // namespace sdd
