#pragma once
// A value with its first partials by a fixed number N of variables, for the
// derivative instance of the GaN core equations. Unlike KNLVar it carries no
// mask and no count: every partial is always present, so each operation is a
// short fixed loop the compiler unrolls. The core's equations depend on few
// voltages at a time (the thermal rise alone before the bias, four voltages
// in the channel, one in a junction), and a value that carries just those
// costs a fraction of a KNLVar. The value of every operation is that of the
// same double arithmetic, so this instance gives the plain instance's values
// to the last bit.
#include <cmath>

#include "GaNCoreValueFunctions.h"
#include "Math/PowerRule.h"

template <int N>
class GaNCoreDual {
public:
    // Like a double: `GaNCoreDual x{}` is zero, value and partials, while a
    // plain declaration leaves both unset for the assignment that follows.
    GaNCoreDual() = default;
    // A constant: all partials zero.
    explicit GaNCoreDual(double value) : d{}, v(value) {}
    // A value of fewer variables, which are the first ones here.
    template <int M>
        requires(M < N)
    GaNCoreDual(const GaNCoreDual<M>& x) : v(x.Value()) {
        for (int i = 0; i < M; ++i) d[i] = x.Partial(i);
        for (int i = M; i < N; ++i) d[i] = 0.0;
    }

    // Variable `lane` with unit partial.
    static GaNCoreDual Variable(double value, int lane) {
        GaNCoreDual r(value);
        r.d[lane] = 1.0;
        return r;
    }

    double Value() const { return v; }
    void SetPartial(int lane, double s) { d[lane] = s; }
    // Adds s times the partials of g; the value stays.
    void AddPartials(const GaNCoreDual& g, double s) {
        for (int i = 0; i < N; ++i) d[i] += s * g.d[i];
    }
    double Partial(int lane) const { return d[lane]; }

    // f(g) for an outer function with value f and outer derivative df. A
    // variable that g does not depend on stays out of f(g) also where df is
    // infinite (sqrt at 0 of a quantity that is 0 at every bias).
    static GaNCoreDual Chain(const GaNCoreDual& g, double f, double df) {
        GaNCoreDual r(Unset{}, f);
        // A finite df gives df * 0 = 0 by itself: the lane test, which keeps
        // the loop from vectorising, is needed only for an infinite or NaN df.
        if (std::isfinite(df)) {
            for (int i = 0; i < N; ++i) r.d[i] = df * g.d[i];
        } else {
            for (int i = 0; i < N; ++i) r.d[i] = g.d[i] != 0.0 ? df * g.d[i] : 0.0;
        }
        return r;
    }

    // Arithmetic with a value of the same or fewer variables (a prepared
    // quantity in the channel): the fewer are the first ones, and the
    // arithmetic on the partials they lack is left out. The results are
    // those of the widened value but for the sign of a zero partial, and a
    // partial that an infinite value times a lacking 0 would make NaN.
    template <int M>
        requires(M <= N)
    friend GaNCoreDual operator+(const GaNCoreDual& a, const GaNCoreDual<M>& b) {
        GaNCoreDual r(Unset{}, a.v + b.Value());
        for (int i = 0; i < M; ++i) r.d[i] = a.d[i] + b.Partial(i);
        for (int i = M; i < N; ++i) r.d[i] = a.d[i];
        return r;
    }
    template <int M>
        requires(M <= N)
    friend GaNCoreDual operator-(const GaNCoreDual& a, const GaNCoreDual<M>& b) {
        GaNCoreDual r(Unset{}, a.v - b.Value());
        for (int i = 0; i < M; ++i) r.d[i] = a.d[i] - b.Partial(i);
        for (int i = M; i < N; ++i) r.d[i] = a.d[i];
        return r;
    }
    template <int M>
        requires(M <= N)
    friend GaNCoreDual operator*(const GaNCoreDual& a, const GaNCoreDual<M>& b) {
        GaNCoreDual r(Unset{}, a.v * b.Value());
        for (int i = 0; i < M; ++i) r.d[i] = a.d[i] * b.Value() + a.v * b.Partial(i);
        for (int i = M; i < N; ++i) r.d[i] = a.d[i] * b.Value();
        return r;
    }
    template <int M>
        requires(M <= N)
    friend GaNCoreDual operator/(const GaNCoreDual& a, const GaNCoreDual<M>& b) {
        GaNCoreDual r(Unset{}, a.v / b.Value());
        const double inv = 1.0 / b.Value();
        for (int i = 0; i < M; ++i) r.d[i] = (a.d[i] - r.v * b.Partial(i)) * inv;
        for (int i = M; i < N; ++i) r.d[i] = a.d[i] * inv;
        return r;
    }
    // The fewer variables on the left. Addition and multiplication commute
    // exactly, value and partials.
    template <int M>
        requires(M < N)
    friend GaNCoreDual operator+(const GaNCoreDual<M>& a, const GaNCoreDual& b) {
        return b + a;
    }
    template <int M>
        requires(M < N)
    friend GaNCoreDual operator*(const GaNCoreDual<M>& a, const GaNCoreDual& b) {
        return b * a;
    }
    template <int M>
        requires(M < N)
    friend GaNCoreDual operator-(const GaNCoreDual<M>& a, const GaNCoreDual& b) {
        GaNCoreDual r(Unset{}, a.Value() - b.v);
        for (int i = 0; i < M; ++i) r.d[i] = a.Partial(i) - b.d[i];
        for (int i = M; i < N; ++i) r.d[i] = -b.d[i];
        return r;
    }
    template <int M>
        requires(M < N)
    friend GaNCoreDual operator/(const GaNCoreDual<M>& a, const GaNCoreDual& b) {
        GaNCoreDual r(Unset{}, a.Value() / b.v);
        const double inv = 1.0 / b.v;
        for (int i = 0; i < M; ++i) r.d[i] = (a.Partial(i) - r.v * b.d[i]) * inv;
        for (int i = M; i < N; ++i) r.d[i] = -(r.v * b.d[i]) * inv;
        return r;
    }
    friend GaNCoreDual operator-(const GaNCoreDual& a) { return Scaled(a, -a.v, -1.0); }

    friend GaNCoreDual operator+(const GaNCoreDual& a, double s) { return Shifted(a, a.v + s); }
    friend GaNCoreDual operator+(double s, const GaNCoreDual& a) { return Shifted(a, s + a.v); }
    friend GaNCoreDual operator-(const GaNCoreDual& a, double s) { return Shifted(a, a.v - s); }
    friend GaNCoreDual operator-(double s, const GaNCoreDual& a) { return Scaled(a, s - a.v, -1.0); }
    friend GaNCoreDual operator*(const GaNCoreDual& a, double s) { return Scaled(a, a.v * s, s); }
    friend GaNCoreDual operator*(double s, const GaNCoreDual& a) { return Scaled(a, s * a.v, s); }
    friend GaNCoreDual operator/(const GaNCoreDual& a, double s) { return Scaled(a, a.v / s, 1.0 / s); }
    friend GaNCoreDual operator/(double s, const GaNCoreDual& a) {
        const double r = s / a.v;
        return Chain(a, r, -(r / a.v));
    }

    friend GaNCoreDual sqrt(const GaNCoreDual& a) {
        const double s = std::sqrt(a.v);
        return Chain(a, s, 0.5 / s);
    }
    friend GaNCoreDual pow(const GaNCoreDual& a, double p) {
        const double value = std::pow(a.v, p);
        // p a^(p-1) as p a^p / a saves a second power; at a = 0 the power
        // rule itself.
        double outer = 0.0;
        if (!PowerDerivativeVanishes(p, 1)) outer = a.v != 0.0 ? p * value / a.v : std::pow(a.v, p - 1.0) * p;
        return Chain(a, value, outer);
    }

private:
    // A value whose every lane the caller writes next.
    struct Unset {};
    GaNCoreDual(Unset, double value) : v(value) {}

    static GaNCoreDual Shifted(const GaNCoreDual& a, double value) {
        GaNCoreDual r(a);
        r.v = value;
        return r;
    }
    static GaNCoreDual Scaled(const GaNCoreDual& a, double value, double factor) { return Chain(a, value, factor); }

    // The partials first: they start the object, so the compiler stores and
    // loads them as whole vectors apart from the value. With the value first
    // it packed value and partials into shared vectors and shuffled them,
    // which made the four-lane channel nearly 20 % slower.
    double d[N];
    double v;
};

template <int N>
double VaValue(const GaNCoreDual<N>& x) {
    return x.Value();
}

template <int N>
GaNCoreDual<N> VaExp(const GaNCoreDual<N>& x) {
    const double e = std::exp(x.Value());
    return GaNCoreDual<N>::Chain(x, e, e);
}

template <int N>
GaNCoreDual<N> VaLn(const GaNCoreDual<N>& x) {
    return GaNCoreDual<N>::Chain(x, std::log(x.Value()), 1.0 / x.Value());
}

template <int N>
GaNCoreDual<N> VaPow(const GaNCoreDual<N>& x, double y) {
    return pow(x, y);
}

// x^y; the exponent's term only where the exponent varies, so that a
// constant exponent leaves x <= 0 as usable as a real exponent does.
template <int N>
GaNCoreDual<N> VaPow(const GaNCoreDual<N>& x, const GaNCoreDual<N>& y) {
    GaNCoreDual<N> r = pow(x, y.Value());
    bool varies = false;
    for (int i = 0; i < N; ++i) varies = varies || y.Partial(i) != 0.0;
    if (varies) r.AddPartials(y, r.Value() * std::log(x.Value()));
    return r;
}

// An exponent of fewer variables (a prepared quantity).
template <int N, int M>
    requires(M < N)
GaNCoreDual<N> VaPow(const GaNCoreDual<N>& x, const GaNCoreDual<M>& y) {
    return VaPow(x, GaNCoreDual<N>(y));
}

template <int N>
GaNCoreDual<N> VaAbs(const GaNCoreDual<N>& x) {
    double d = 0.0;
    const double value = VaAbsD(x.Value(), &d);
    return GaNCoreDual<N>::Chain(x, value, d);
}

// The argument taken, partials included.
template <int N>
GaNCoreDual<N> VaMax(const GaNCoreDual<N>& a, const GaNCoreDual<N>& b) {
    double d = 0.0;
    VaMaxD(a.Value(), b.Value(), &d);
    return d != 0.0 ? b : a;
}
template <int N>
GaNCoreDual<N> VaMax(double a, const GaNCoreDual<N>& b) {
    return VaMax(GaNCoreDual<N>(a), b);
}
template <int N>
GaNCoreDual<N> VaMax(const GaNCoreDual<N>& a, double b) {
    return VaMax(a, GaNCoreDual<N>(b));
}

template <int N>
GaNCoreDual<N> SmoothPositivePart(const GaNCoreDual<N>& x, double c) {
    double d = 0.0;
    const double value = SmoothPositivePartD(x.Value(), c, &d);
    return GaNCoreDual<N>::Chain(x, value, d);
}
