#pragma once
// Exponential, natural logarithm and real power with a variable exponent on
// the values that translated models compute with: double, KNLVar (first
// partials) and KNLVar_N (pure derivatives to third order). The
// automatic-differentiation types offer no such functions; these compose them
// from the types' own operations and chain-rule primitive, so the value of
// every form is that of the same double arithmetic and the double, KNLVar and
// KNLVar_N instances of one set of equations give identical values.
#include <cmath>

#include "Math/KNLVar.h"
#include "Math/KNLVar_N.h"

// The value alone, without derivatives: what branch conditions compare.
inline double VaValue(double x) { return x; }
inline double VaValue(const KNLVar& x) { return x.GetValue(); }
inline double VaValue(const KNLVar_N& x) { return x.GetValue(); }
// Any other number type that converts to its value (a test's oracle type).
template <class T>
double VaValue(const T& x) {
    return static_cast<double>(x);
}

namespace va_value_detail {

// g with value 0 and the derivatives of g: the argument of an outer
// function's Taylor polynomial.
inline KNLVar_N Offset(const KNLVar_N& g) { return g - g.GetValue(); }

// f(g) for an outer function with value f0 and derivatives f1, f2, f3 at g's
// value: the outer derivatives are laid in every slot of a seeded sum and
// composed with g by the type's chain rule. Orders that g does not carry are
// not formed.
inline KNLVar_N ChainN(const KNLVar_N& g, double f0, double f1, double f2, double f3) {
    const int order = GetMaxOrder(g);
    const int vars = GetMaxDepVar(g);
    if (order <= 0) return KNLVar_N(f0, 0, vars);
    KNLVar_N s(0.0, order, vars);
    for (int v = 0; v < vars && v < MAX_DEP_VAR; ++v) {
        KNLVar_N x(0.0, order, vars);
        SetIndependentVar(x, v, order, vars);
        s = s + x;
    }
    // Only the derivative slots of the outer value matter to the chain rule;
    // its value is set apart so that it stays f0 whatever the slots hold.
    KNLVar_N poly = s * f1;
    if (order >= 2) poly = poly + (s * s) * (0.5 * f2);
    if (order >= 3) poly = poly + ((s * s) * s) * (f3 / 6.0);
    KNLVar_N outer = (poly - poly.GetValue()) + f0;
    KNLVar_N r;
    KNLVar_N::ApplyChainRule(r, outer, g);
    return r;
}

// f(g) for KNLVar with outer value v and outer first derivative d.
inline KNLVar Chain1(const KNLVar& g, double v, double d) {
    KNLVar outer(v, 0, GetMaxDepVar(g));
    const auto mask = static_cast<std::uint32_t>(GetMaxOrder(g));
    for (int i = 0; i < GetMaxDepVar(g) && i < MAX_DEP_VAR; ++i)
        if (mask & (1u << i)) outer.AddToDeriv(i, d);
    KNLVar r;
    KNLVar::ApplyChainRule(r, outer, g);
    return r;
}

}  // namespace va_value_detail

inline double VaExp(double x) { return std::exp(x); }
inline double VaLn(double x) { return std::log(x); }
inline double VaPow(double x, double y) { return std::pow(x, y); }

inline KNLVar VaExp(const KNLVar& x) {
    const double e = std::exp(x.GetValue());
    return va_value_detail::Chain1(x, e, e);
}

inline KNLVar VaLn(const KNLVar& x) {
    const double c = x.GetValue();
    return va_value_detail::Chain1(x, std::log(c), 1.0 / c);
}

// x^y with both operands carrying partials: d = y x^(y-1) dx + x^y ln(x) dy.
// A partial of the exponent is formed only where the exponent carries one, so
// a constant exponent leaves x <= 0 as usable as pow(KNLVar, double) does.
inline KNLVar VaPow(const KNLVar& x, const KNLVar& y) {
    const double c = x.GetValue();
    const double p = y.GetValue();
    const double v = std::pow(c, p);
    KNLVar r = va_value_detail::Chain1(x, v, PowerDerivativeVanishes(p, 1) ? 0.0 : std::pow(c, p - 1.0) * p);
    // The exponent's term has value 0, so the sum keeps the plain power.
    if (GetMaxOrder(y) != 0) r = r + va_value_detail::Chain1(y, 0.0, v * std::log(c));
    return r;
}

inline KNLVar VaPow(const KNLVar& x, double y) { return pow(x, y); }

inline KNLVar VaPow(double x, const KNLVar& y) {
    const double v = std::pow(x, y.GetValue());
    return va_value_detail::Chain1(y, v, v * std::log(x));
}

inline KNLVar_N VaExp(const KNLVar_N& x) {
    const double e = std::exp(x.GetValue());
    return va_value_detail::ChainN(x, e, e, e, e);
}

inline KNLVar_N VaLn(const KNLVar_N& x) {
    const double c = x.GetValue();
    const double r = 1.0 / c;
    return va_value_detail::ChainN(x, std::log(c), r, -(r * r), 2.0 * r * r * r);
}

inline KNLVar_N VaPow(const KNLVar_N& x, double y) { return pow(x, y); }

// a^y = exp(y ln a) for a constant base.
inline KNLVar_N VaPow(double a, const KNLVar_N& y) {
    const double v = std::pow(a, y.GetValue());
    const double l = std::log(a);
    return va_value_detail::ChainN(y, v, v * l, v * l * l, v * l * l * l);
}

// x^y = exp(y ln x) when the exponent varies; the value is the plain power.
inline KNLVar_N VaPow(const KNLVar_N& x, const KNLVar_N& y) {
    if (GetMaxOrder(y) == 0) return pow(x, y.GetValue());
    const KNLVar_N r = VaExp(y * VaLn(x));
    return (r - r.GetValue()) + std::pow(x.GetValue(), y.GetValue());
}
