#pragma once
// A value with its first partial derivatives with respect to up to
// MAX_DEP_VAR dependent variables (forward automatic differentiation of model
// equations). A mask says which partials are present: arithmetic reads and
// writes only present partials below maxDepVar, so a value costs what it
// carries, and a partial outside the mask keeps what it held. Fixed size, no
// heap.
//
// The value of every operation is that of the same double arithmetic, so that
// equations instantiated on double and on KNLVar give identical values.
#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>

#include "Math/MaxDepVar.h"
#include "Math/PowerRule.h"
#include "utility/ReportAssertion.h"

class KNLVar {
public:
    KNLVar() = default;
    // Partials start at zero. Explicit: only the declared mixed forms with
    // double exist, no silent conversion.
    explicit KNLVar(double initialValue, std::uint32_t initialMask = 0, int depVarCount = 1)
        : maxDepVar(depVarCount), mask(initialMask), value(initialValue) {}

    double GetValue() const { return value; }
    void AddToValue(double s) { value += s; }

    void MergeDependencies(const KNLVar& b) {
        mask |= b.mask;
        maxDepVar = std::max(maxDepVar, b.maxDepVar);
    }

    void SetMaxDepVar(int n) {
        if (KCHECK_TEXT(n>0 && n<=MAX_DEP_VAR, "n>0 && n<=MAX_DEP_VAR", "PF", kUnit)) maxDepVar = n;
    }

    // Marks partial n present; returns its mask bit (0 when n is out of range).
    std::uint32_t MarkDepVar(int n) {
        if (!KCHECK_TEXT(n>=0 && n<maxDepVar, "n>=0 && n<maxDepVar", "PF", kUnit) || !KCHECK(n<MAX_DEP_VAR, "PF", kUnit))
            return 0;
        mask |= 1u << n;
        return 1u << n;
    }

    void AddToDeriv(int depVar, double s) {
        if (!KCHECK_TEXT(depVar>=0 && depVar<maxDepVar, "depVar>=0 && depVar<maxDepVar", "PF", kUnit) ||
            !KCHECK(depVar<MAX_DEP_VAR, "PF", kUnit))
            return;
        partials[depVar] += s;
        MarkDepVar(depVar);
    }

    bool operator<(const KNLVar& b) const { return value < b.value; }

    // Partial depVar whether or not it is marked present; the order is always 1.
    double GetDiffValue(int depVar, int /*order*/) const {
        return depVar >= 0 && depVar < std::min(maxDepVar, MAX_DEP_VAR) ? partials[depVar] : 0.0;
    }

    // r = outer function f of inner argument g: f carries the outer value and,
    // in each slot, the outer derivative at g's value.
    static void ApplyChainRule(KNLVar& r, const KNLVar& f, const KNLVar& g) {
        r.mask = f.mask | g.mask;
        r.maxDepVar = std::max(f.maxDepVar, g.maxDepVar);
        r.value = f.value;
        r.ForEachPartial([&](int i) { r.partials[i] = f.partials[i] * g.partials[i]; });
    }

    // Seeds x as dependent variable v of n: all partials cleared, partial v = 1
    // and marked when seed is nonzero.
    friend void SetIndependentVar(KNLVar& x, int v, int seed, int n) {
        const bool valid = KCHECK_TEXT(v>=0 && v<MAX_DEP_VAR, "v>=0 && v<MAX_DEP_VAR", "PF", kUnit);
        x.maxDepVar = std::max(x.maxDepVar, n);
        std::fill(std::begin(x.partials), std::end(x.partials), 0.0);
        if (seed != 0 && valid) {
            x.partials[v] = 1.0;
            x.mask |= 1u << v;
        }
    }

    // Marks an output the model has not written.
    friend KNLVar& SetUndefined(KNLVar& x) {
        x.value = DBL_MAX;
        std::fill(std::begin(x.partials), std::end(x.partials), DBL_MAX);
        x.mask = 0;
        x.maxDepVar = MAX_DEP_VAR;
        return x;
    }

    friend int GetMaxDepVar(const KNLVar& x) { return x.maxDepVar; }
    // The mask: zero exactly when no partial is present.
    friend int GetMaxOrder(const KNLVar& x) { return static_cast<int>(x.mask); }

    friend KNLVar operator+(const KNLVar& a, const KNLVar& b) { return Combine(a, b, std::plus<>()); }
    friend KNLVar operator-(const KNLVar& a, const KNLVar& b) { return Combine(a, b, std::minus<>()); }
    friend KNLVar operator+(double s, const KNLVar& a) { return WithValue(a, s + a.value); }
    friend KNLVar operator+(const KNLVar& a, double s) { return WithValue(a, a.value + s); }
    friend KNLVar operator-(const KNLVar& a, double s) { return WithValue(a, a.value - s); }
    friend KNLVar operator*(double s, const KNLVar& a) { return Map(a, [s](double x) { return s * x; }); }
    friend KNLVar operator*(const KNLVar& a, double s) { return Map(a, [s](double x) { return s * x; }); }
    friend KNLVar operator/(const KNLVar& a, double s) { return Map(a, [s](double x) { return x / s; }); }

    friend KNLVar operator-(const KNLVar& a) {
        KNLVar r = Fresh(a);
        r.value = -a.value;
        r.ForEachPartial([&](int i) { r.partials[i] = -a.partials[i]; });
        return r;
    }

    friend KNLVar operator*(const KNLVar& a, const KNLVar& b) {
        KNLVar r = Fresh(a);
        r.MergeDependencies(b);
        r.value = a.value * b.value;
        r.ForEachPartial([&](int i) { r.partials[i] = a.partials[i] * b.value + a.value * b.partials[i]; });
        return r;
    }

    friend KNLVar operator/(double s, const KNLVar& a) {
        return Chain(a, s / a.value, -(s / (a.value * a.value)));
    }

    // Partials through a * (1 / b); the value is the plain quotient.
    friend KNLVar operator/(const KNLVar& a, const KNLVar& b) {
        KNLVar r = a * (1.0 / b);
        r.value = a.value / b.value;
        return r;
    }

    friend KNLVar sqrt(const KNLVar& a) {
        const double s = std::sqrt(a.value);
        return Chain(a, s, 0.5 / s);
    }

    friend KNLVar pow(const KNLVar& a, double p) {
        const double outer = PowerDerivativeVanishes(p, 1) ? 0.0 : std::pow(a.value, p - 1.0) * p;
        return Chain(a, std::pow(a.value, p), outer);
    }

private:
    static constexpr const char* kUnit = "voltdiff_1";

    // Present partials that lie below maxDepVar (never beyond the storage).
    std::uint32_t LiveBits() const {
        const int n = std::clamp(maxDepVar, 0, MAX_DEP_VAR);
        return mask & ((1u << n) - 1u);
    }

    template <class Op>
    void ForEachPartial(Op op) const {
        for (std::uint32_t bits = LiveBits(); bits != 0; bits &= bits - 1) op(std::countr_zero(bits));
    }

    // A zero value with a's dependencies and no partials.
    static KNLVar Fresh(const KNLVar& a) { return KNLVar(0.0, a.mask, a.maxDepVar); }

    static KNLVar WithValue(const KNLVar& a, double v) {
        KNLVar r(a);
        r.value = v;
        return r;
    }

    // a op b on the value and on every partial of the merged dependencies.
    template <class Op>
    static KNLVar Combine(const KNLVar& a, const KNLVar& b, Op op) {
        KNLVar r(a);
        r.MergeDependencies(b);
        r.value = op(a.value, b.value);
        r.ForEachPartial([&](int i) { r.partials[i] = op(a.partials[i], b.partials[i]); });
        return r;
    }

    // The linear map f applied to the value and every partial of a.
    template <class F>
    static KNLVar Map(const KNLVar& a, F f) {
        KNLVar r(a);
        r.value = f(a.value);
        r.ForEachPartial([&](int i) { r.partials[i] = f(a.partials[i]); });
        return r;
    }

    // A function of g with the given value and outer derivative: what
    // ApplyChainRule gives for an outer value holding that derivative in
    // every slot of g.
    static KNLVar Chain(const KNLVar& g, double v, double outer) {
        KNLVar r = Fresh(g);
        r.value = v;
        r.ForEachPartial([&](int i) { r.partials[i] = outer * g.partials[i]; });
        return r;
    }

    // Field names as the assertion texts name them.
    std::int32_t maxDepVar = 1;
    std::uint32_t mask = 0;
    double value = 0.0;
    double partials[MAX_DEP_VAR] = {};
};
