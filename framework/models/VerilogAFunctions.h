#pragma once
// Functions of the Verilog-A language as the translated models use them, on
// doubles, and derivative-carrying forms for translated code that applies the
// chain rule itself. Pure: no state, no allocation.
#include <cmath>

#include "utility/ReportAssertion.h"

// -x when x < 0, else x (so -0.0 and NaN pass unchanged).
inline double VaAbs(double x) { return x < 0 ? -x : x; }

// b when a < b or when either is NaN, else a.
inline double VaMax(double a, double b) { return (a < b || std::isunordered(a, b)) ? b : a; }

// x when either integer switch is set, else y.
inline double SelectIfAny(int i, int j, double x, double y) { return (i | j) != 0 ? x : y; }

namespace va_detail {

// (x + sqrt(x^2 + 4 c^2)) / 2 without squaring large operands, and its
// derivative with respect to x when d is given. One computation serves both
// forms so that they give identical values.
inline double SmoothPositivePart(double x, double c, double* d) {
    const double C = std::fabs(c);
    const double D = 2 * C;
    const double ax = std::fabs(x);
    const double P = x > 0 ? x : 0.0;
    // Slopes of |x| and of the positive part taken from the same side at
    // x = 0 (the right one), so that the derivative there is the true 1/2.
    const double g = x < 0 ? -1.0 : 1.0;
    const double dP = x < 0 ? 0.0 : 1.0;
    if (ax > D) {
        const double r = D / ax;
        const double q = std::sqrt(r * r + 1);
        const double n = q + 1;
        if (d) {
            const double dr = -(g * D) / (ax * ax);
            const double dq = 2 * dr * r * (0.5 / q);
            *d = dP + (C * dr * n - C * r * dq) / (n * n);
        }
        return P + C * r / n;
    }
    // Also taken when a comparison is unordered.
    const double s = ax / D;
    const double q = std::sqrt(s * s + 1);
    const double n = s + q;
    if (d) {
        const double ds = g / D;
        const double dq = 2 * ds * s * (0.5 / q);
        *d = dP - C * (ds + dq) / (n * n);
    }
    return P + C / n;
}

}  // namespace va_detail

inline double SmoothPositivePart(double x, double c) { return va_detail::SmoothPositivePart(x, c, nullptr); }

// The forms below also write the derivative of the result to d: with respect
// to x, or for VaMaxD with respect to b. A null d is reported and skipped.
inline double VaAbsD(double x, double* d) {
    if (KCHECK(d, "CF", "mod_func")) *d = x < 0 ? -1.0 : 1.0;
    return VaAbs(x);
}

inline double VaMaxD(double a, double b, double* d) {
    const bool takesB = a < b || std::isunordered(a, b);
    if (KCHECK(d, "CF", "mod_func")) *d = takesB ? 1.0 : 0.0;
    return takesB ? b : a;
}

inline double SmoothPositivePartD(double x, double c, double* d) {
    KCHECK(d, "CF", "mod_func");
    return va_detail::SmoothPositivePart(x, c, d);
}
