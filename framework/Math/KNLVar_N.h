#pragma once
// A value with its pure derivatives of order 1 to 3 (no mixed derivatives)
// with respect to up to MAX_DEP_VAR dependent variables, for the derivatives
// of higher order that the simulator asks for. Operations compute the used
// block only (variables below nDepVar, orders up to maxOrder); entries outside
// it keep what they held. Fixed size, no heap.
//
// The value of every operation is that of the same double arithmetic, so that
// equations instantiated on double and on KNLVar_N give identical values.
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>

#include "Math/MaxDepVar.h"
#include "Math/PowerRule.h"
#include "utility/ReportAssertion.h"

class KNLVar_N {
public:
    static constexpr int MAX_ORDER = 3;

    KNLVar_N() = default;
    // Derivatives start at zero. Explicit: only the declared mixed forms with
    // double exist, no silent conversion.
    explicit KNLVar_N(double initialValue, int order = 0, int depVarCount = 1)
        : maxOrder(order), nDepVar(depVarCount), value(initialValue) {}

    KNLVar_N(const KNLVar_N&) = default;

    // Copies everything when the target carries more than the source;
    // otherwise only the source's used block, the rest of the target's
    // entries staying as they were.
    KNLVar_N& operator=(const KNLVar_N& other) {
        if (this == &other) return *this;
        if (maxOrder > other.maxOrder || nDepVar > other.nDepVar) {
            derivs = other.derivs;
        } else {
            other.ForEachUsed([&](int i, int k) { derivs[i][k] = other.derivs[i][k]; });
        }
        maxOrder = other.maxOrder;
        nDepVar = other.nDepVar;
        value = other.value;
        return *this;
    }

    double GetValue() const { return value; }

    void MergeDependencies(const KNLVar_N& b) {
        maxOrder = std::max(maxOrder, b.maxOrder);
        nDepVar = std::max(nDepVar, b.nDepVar);
    }

    bool operator<(const KNLVar_N& b) const { return value < b.value; }

    // The order-th pure derivative (order 1..3) with respect to depVar, or 0
    // outside the used block.
    double GetDiffValue(int depVar, int order) const {
        const bool used = order >= 1 && order <= std::min(maxOrder, MAX_ORDER) && depVar >= 0 &&
                          depVar < std::min(nDepVar, MAX_DEP_VAR);
        return used ? derivs[depVar][order - 1] : 0.0;
    }

    // r = outer function f of inner argument g by Faa di Bruno's formula for
    // pure derivatives: f carries the outer value and, in each slot, the outer
    // derivatives at g's value.
    static void ApplyChainRule(KNLVar_N& r, const KNLVar_N& f, const KNLVar_N& g) {
        r.maxOrder = std::max(f.maxOrder, g.maxOrder);
        r.nDepVar = std::max(f.nDepVar, g.nDepVar);
        r.value = f.value;
        r.ForEachVar([&](int i) { r.ComposeSlot(i, f.derivs[i], g.derivs[i]); });
    }

    // Seeds x as dependent variable v of n: all derivatives cleared, then the
    // first derivative with respect to v = 1 whatever maxDiff is.
    friend void SetIndependentVar(KNLVar_N& x, int v, int maxDiff, int n) {
        const bool valid = KCHECK_TEXT(v>=0 && v<MAX_DEP_VAR, "v>=0 && v<MAX_DEP_VAR", "PF", kUnit);
        x.maxOrder = std::max(x.maxOrder, maxDiff);
        x.nDepVar = std::max(x.nDepVar, n);
        x.derivs = {};
        if (valid) x.derivs[v][0] = 1.0;
    }

    // Marks an output the model has not written.
    friend KNLVar_N& SetUndefined(KNLVar_N& x) {
        x.maxOrder = 0;
        x.nDepVar = MAX_DEP_VAR;
        x.value = DBL_MAX;
        for (auto& slot : x.derivs) slot[0] = DBL_MAX;
        return x;
    }

    friend int GetMaxOrder(const KNLVar_N& x) { return x.maxOrder; }
    friend int GetMaxDepVar(const KNLVar_N& x) { return x.nDepVar; }

    friend KNLVar_N operator+(const KNLVar_N& a, const KNLVar_N& b) { return Combine(a, b, std::plus<>()); }
    friend KNLVar_N operator-(const KNLVar_N& a, const KNLVar_N& b) { return Combine(a, b, std::minus<>()); }
    friend KNLVar_N operator+(double s, const KNLVar_N& a) { return WithValue(a, s + a.value); }
    friend KNLVar_N operator+(const KNLVar_N& a, double s) { return WithValue(a, a.value + s); }
    friend KNLVar_N operator-(const KNLVar_N& a, double s) { return WithValue(a, a.value - s); }
    friend KNLVar_N operator*(double s, const KNLVar_N& a) { return Map(a, [s](double x) { return s * x; }); }
    friend KNLVar_N operator*(const KNLVar_N& a, double s) { return Map(a, [s](double x) { return s * x; }); }
    friend KNLVar_N operator/(const KNLVar_N& a, double s) { return Map(a, [s](double x) { return x / s; }); }

    friend KNLVar_N operator-(const KNLVar_N& a) {
        KNLVar_N r = Fresh(a);
        r.value = -a.value;
        r.ForEachUsed([&](int i, int k) { r.derivs[i][k] = -a.derivs[i][k]; });
        return r;
    }

    // Leibniz rule.
    friend KNLVar_N operator*(const KNLVar_N& a, const KNLVar_N& b) {
        KNLVar_N r = Fresh(a);
        r.MergeDependencies(b);
        const double x = a.value, y = b.value;
        r.value = x * y;
        const int orders = r.UsedOrders();
        r.ForEachVar([&](int i) {
            const Slot& da = a.derivs[i];
            const Slot& db = b.derivs[i];
            Slot& dr = r.derivs[i];
            if (orders >= 1) dr[0] = da[0] * y + db[0] * x;
            if (orders >= 2) dr[1] = 2 * da[0] * db[0] + da[1] * y + x * db[1];
            if (orders >= 3) dr[2] = da[2] * y + 3 * da[1] * db[0] + 3 * da[0] * db[1] + x * db[2];
        });
        return r;
    }

    friend KNLVar_N operator/(double s, const KNLVar_N& b) {
        KNLVar_N r = Fresh(b);
        const double c = b.value;
        const double c2 = c * c, c3 = c * c * c, c4 = c * c * c * c;
        r.value = s / c;
        const int orders = r.UsedOrders();
        r.ForEachVar([&](int i) {
            const Slot& db = b.derivs[i];
            Slot& dr = r.derivs[i];
            if (orders >= 1) dr[0] = -(s / c2) * db[0];
            if (orders >= 2) dr[1] = 2 * s * (db[0] * db[0]) / c3 - s * db[1] / c2;
            if (orders >= 3)
                dr[2] = 6 * s * db[0] * db[1] / c3 - 6 * s * (db[0] * db[0] * db[0]) / c4 - s * db[2] / c2;
        });
        return r;
    }

    // Derivatives through a * (1 / b); the value is the plain quotient.
    friend KNLVar_N operator/(const KNLVar_N& a, const KNLVar_N& b) {
        KNLVar_N r = a * (1.0 / b);
        r.value = a.value / b.value;
        return r;
    }

    friend KNLVar_N sqrt(const KNLVar_N& a) {
        const double c = a.value;
        const double s = std::sqrt(c);
        const Slot outer = {0.5 / s, -0.25 * s / (c * c), 0.375 * s / (c * c * c)};
        return Chain(a, s, outer);
    }

    // Outer derivatives p c^(p-1), p(p-1) c^(p-2), p(p-1)(p-2) c^(p-3); a
    // derivative that vanishes identically (integer p below its order) is
    // exactly zero, also at c = 0.
    friend KNLVar_N pow(const KNLVar_N& a, double p) {
        const double c = a.value;
        const int orders = a.UsedOrders();
        const double q = p * p;
        Slot outer = {};
        if (orders >= 1 && !PowerDerivativeVanishes(p, 1)) outer[0] = std::pow(c, p - 1.0) * p;
        if (orders >= 2 && !PowerDerivativeVanishes(p, 2)) {
            const double cPm2 = std::pow(c, p - 2.0);
            outer[1] = q * cPm2 - p * cPm2;
        }
        if (orders >= 3 && !PowerDerivativeVanishes(p, 3)) {
            const double cPm3 = std::pow(c, p - 3.0);
            outer[2] = q * p * cPm3 - 3.0 * q * cPm3 + 2 * p * cPm3;
        }
        return Chain(a, std::pow(c, p), outer);
    }

private:
    static constexpr const char* kUnit = "voltdiff";
    using Slot = std::array<double, MAX_ORDER>;  // orders 1..3 of one variable

    // The used block, never beyond the storage.
    int UsedVars() const { return std::clamp(nDepVar, 0, MAX_DEP_VAR); }
    int UsedOrders() const { return std::clamp(maxOrder, 0, MAX_ORDER); }

    template <class Op>
    void ForEachVar(Op op) const {
        for (int i = 0, n = UsedVars(); i < n; ++i) op(i);
    }

    template <class Op>
    void ForEachUsed(Op op) const {
        const int orders = UsedOrders();
        ForEachVar([&](int i) {
            for (int k = 0; k < orders; ++k) op(i, k);
        });
    }

    // Slot i of this value = outer function with derivatives f of inner
    // derivatives g, up to this value's order.
    void ComposeSlot(int i, const Slot& f, const Slot& g) {
        const int orders = UsedOrders();
        Slot& d = derivs[i];
        if (orders >= 1) d[0] = f[0] * g[0];
        if (orders >= 2) d[1] = f[1] * (g[0] * g[0]) + f[0] * g[1];
        if (orders >= 3) d[2] = f[2] * (g[0] * g[0] * g[0]) + 3 * f[1] * g[0] * g[1] + f[0] * g[2];
    }

    // A zero value with a's dimensions and no derivatives.
    static KNLVar_N Fresh(const KNLVar_N& a) { return KNLVar_N(0.0, a.maxOrder, a.nDepVar); }

    static KNLVar_N WithValue(const KNLVar_N& a, double v) {
        KNLVar_N r(a);
        r.value = v;
        return r;
    }

    // a op b on the value and on every used entry of the merged dimensions.
    template <class Op>
    static KNLVar_N Combine(const KNLVar_N& a, const KNLVar_N& b, Op op) {
        KNLVar_N r(a);
        r.MergeDependencies(b);
        r.value = op(a.value, b.value);
        r.ForEachUsed([&](int i, int k) { r.derivs[i][k] = op(a.derivs[i][k], b.derivs[i][k]); });
        return r;
    }

    // The linear map f applied to the value and every used derivative of a.
    template <class F>
    static KNLVar_N Map(const KNLVar_N& a, F f) {
        KNLVar_N r(a);
        r.value = f(a.value);
        r.ForEachUsed([&](int i, int k) { r.derivs[i][k] = f(a.derivs[i][k]); });
        return r;
    }

    // A function of g with the given value and outer derivatives: what
    // ApplyChainRule gives for an outer value holding them in every slot.
    static KNLVar_N Chain(const KNLVar_N& g, double v, const Slot& outer) {
        KNLVar_N r = Fresh(g);
        r.value = v;
        r.ForEachVar([&](int i) { r.ComposeSlot(i, outer, g.derivs[i]); });
        return r;
    }

    std::int32_t maxOrder = 0;
    std::int32_t nDepVar = 1;
    double value = 0.0;
    std::array<Slot, MAX_DEP_VAR> derivs = {};  // [variable][order - 1]
};
