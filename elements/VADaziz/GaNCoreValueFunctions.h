#pragma once
// The Verilog-A functions of the GaN core equations over their value type:
// double for values only, KNLVar for values with first partials. (The
// higher-order instance of the core runs the double equations, so KNLVar_N
// needs none of these.) On KNLVar every function gives exactly the double
// function's value and, where it is piecewise, the derivative of the piece
// taken, as the derivative forms of the support functions define it.
#include "Math/KNLVar.h"
#include "models/VaValueFunctions.h"
#include "models/VerilogAFunctions.h"

// s - a, which KNLVar does not offer: s + (-a) is the same IEEE operation.
inline KNLVar operator-(double s, const KNLVar& a) { return s + (-a); }

// Verilog-A abs: -x when x < 0, else x.
inline KNLVar VaAbs(const KNLVar& x) {
    double d = 0.0;
    const double value = VaAbsD(x.GetValue(), &d);
    return va_value_detail::Chain1(x, value, d);
}

// Verilog-A max: b when a < b or when either is NaN, else a; the result is
// the argument taken, partials included. A double argument taken comes back
// as a constant.
inline KNLVar VaMax(const KNLVar& a, const KNLVar& b) {
    double d = 0.0;
    VaMaxD(a.GetValue(), b.GetValue(), &d);
    return d != 0.0 ? b : a;
}
inline KNLVar VaMax(const KNLVar& a, double b) {
    double d = 0.0;
    VaMaxD(a.GetValue(), b, &d);
    return d != 0.0 ? KNLVar(b, 0, GetMaxDepVar(a)) : a;
}
inline KNLVar VaMax(double a, const KNLVar& b) {
    double d = 0.0;
    VaMaxD(a, b.GetValue(), &d);
    return d != 0.0 ? b : KNLVar(a, 0, GetMaxDepVar(b));
}

// (x + sqrt(x^2 + 4 c^2)) / 2 for a constant c, with the derivative of the
// branch taken.
inline KNLVar SmoothPositivePart(const KNLVar& x, double c) {
    double d = 0.0;
    const double value = SmoothPositivePartD(x.GetValue(), c, &d);
    return va_value_detail::Chain1(x, value, d);
}

// x when either integer switch is set, else y; the value taken keeps its
// partials.
template <class T>
T SelectIfAny(int i, int j, const T& x, const T& y) {
    return (i | j) != 0 ? x : y;
}
