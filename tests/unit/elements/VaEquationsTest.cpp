// The equations of the Verilog-A resistors and the self-heating network:
// closed forms and symmetries of the values, and the explicit first partials
// against Boost's automatic differentiation of the same value template.
#include <gtest/gtest.h>

#include <boost/math/differentiation/autodiff.hpp>
#include <cmath>
#include <string>
#include <vector>

#include "restemp/RestempModule.h"
#include "sclimr/SclimrModule.h"
#include "self_heating_ext/SelfHeatingModule.h"

namespace bad = boost::math::differentiation;
using Dual = bad::autodiff_fvar<double, 1>;

// |x| of a dual number with the slope of VaAbsD, found by the value template
// through the number's namespace.
namespace boost::math::differentiation::autodiff_v1::detail {
inline Dual VaAbs(const Dual& x) { return x < 0 ? -x : x; }
}  // namespace boost::math::differentiation::autodiff_v1::detail

namespace {

// The outputs of one sample on the scalar S, branch b at index b.
template <class E, class S>
struct Outputs {
    S I[E::N + 1] = {};
    S Q[E::N + 1] = {};
};

template <class E>
Outputs<E, double> Values(const typename E::Params& p, const std::vector<double>& v) {
    double V[E::N + 1] = {};
    for (int b = 1; b <= E::N; ++b) V[b] = v[std::size_t(b - 1)];
    Outputs<E, double> out;
    E::Values(p, V, out.I, out.Q);
    return out;
}

// Every produced output's first partials against the dual numbers, one
// forward pass per voltage; the values of all three computations agree bit
// for bit.
template <class E>
void ExpectPartialsMatchAutodiff(const typename E::Params& p, const std::vector<double>& v) {
    double V[E::N + 1] = {};
    for (int b = 1; b <= E::N; ++b) V[b] = v[std::size_t(b - 1)];
    KNLVar I[E::N + 1], Q[E::N + 1];
    E::FirstOrder(p, V, I, Q);
    const Outputs<E, double> plain = Values<E>(p, v);
    for (int k = 0; k < E::N; ++k) {
        Dual D[E::N + 1];
        for (int b = 1; b <= E::N; ++b) D[b] = b - 1 == k ? bad::make_fvar<double, 1>(V[b]) : Dual(V[b]);
        Outputs<E, Dual> dual;
        E::Values(p, D, dual.I, dual.Q);
        for (int b = 1; b <= E::N; ++b) {
            const auto check = [&](unsigned produced, const KNLVar& explicitForm, const Dual& reference,
                                   double value, const char* what) {
                if (!(produced & (1u << b))) return;
                const std::string where = std::string(what) + std::to_string(b) + " by V" + std::to_string(k + 1);
                EXPECT_EQ(explicitForm.GetValue(), value) << where;
                EXPECT_EQ(reference.derivative(0), value) << where;
                const double expected = reference.derivative(1);
                EXPECT_NEAR(explicitForm.GetDiffValue(k, 1), expected, 1e-12 * std::fabs(expected) + 1e-300)
                    << where;
            };
            check(E::kCurrents, I[b], dual.I[b], plain.I[b], "dI");
            check(E::kCharges, Q[b], dual.Q[b], plain.Q[b], "dQ");
        }
    }
}

// The mask of the partials an output carries.
unsigned Mask(const KNLVar& x) { return static_cast<unsigned>(GetMaxOrder(x)); }

KRestempParams Restemp() { return {50.0, 21.0, 1.5, 1.0, 2.0, 3.0, 300.15}; }
KSclimrParams Sclimr() { return {2.0, 0.05, 25.0, 1.2, -0.7, 1.0, 0.6, 3.0, 1.7, 310.0}; }
KSelfHeatingParams SelfHeating() { return {50.0, 1e-3, 1.2, 1.0, 1.0, 2.0, 25.0, 0.8, 2.0, 300.0}; }

TEST(VaEquations, RestempPartialsMatchAutodiff) {
    for (const auto& v : std::vector<std::vector<double>>{{10, 1}, {-5, -2.5}, {0, 3}, {120, 0.01}})
        ExpectPartialsMatchAutodiff<KRestempEquations>(Restemp(), v);
    KRestempParams cold = Restemp();
    cold.SWET = 0.25;
    cold.STRO = -2.0;
    ExpectPartialsMatchAutodiff<KRestempEquations>(cold, {40, -7});
}

TEST(VaEquations, SclimrPartialsMatchAutodiff) {
    for (const auto& v : std::vector<std::vector<double>>{{4, 0.3}, {-2, -0.8}, {20, 5}, {0, -40}})
        ExpectPartialsMatchAutodiff<KSclimrEquations>(Sclimr(), v);
    KSclimrParams sharp = Sclimr();
    sharp.MEXP = 0.4;
    sharp.SWET = 1.0;
    ExpectPartialsMatchAutodiff<KSclimrEquations>(sharp, {3, 0.02});
}

TEST(VaEquations, SelfHeatingPartialsMatchAutodiff) {
    for (double external : {1.0, 0.0})
        for (const auto& v : std::vector<std::vector<double>>{{5, 2, 1e-9}, {-30, -4, 3}, {60, 0.5, -1e-13}}) {
            KSelfHeatingParams p = SelfHeating();
            p.SWRTHEXT = external;
            ExpectPartialsMatchAutodiff<KSelfHeatingEquations>(p, v);
        }
}

// Where the module's derivative is 0 by rule and the exact one has no
// finite value: the power at a zero base, the exponent 1/MEXP at u = 0.
TEST(VaEquations, PartialsAtAZeroBaseAreZeroByRule) {
    KSclimrParams p = Sclimr();
    for (double mexp : {0.4, 1.0, 2.5}) {
        p.MEXP = mexp;
        KNLVar I[3];
        const double V[] = {0.0, 7.0, 0.0};
        KSclimrEquations::FirstOrder(p, V, I, nullptr);
        const auto t = KSclimrEquations::Terms(p, V[1], V[2]);
        EXPECT_EQ(I[2].GetDiffValue(1, 1), p.MULT / t.R) << mexp;
        EXPECT_EQ(I[2].GetDiffValue(0, 1), 0.0) << mexp;
        EXPECT_EQ(I[1].GetDiffValue(1, 1), 0.0) << mexp;
    }
    // T = 0: y = 0 and y^0 = 1, so Rth = RTH with no temperature slope.
    KSelfHeatingParams h = SelfHeating();
    h.SWRTHVAR = 0.0;
    KNLVar I[4], Q[4];
    const double V[] = {0.0, -h.SIMULATION_TEMPERATURE - h.DTA, 2.0, 0.0};
    KSelfHeatingEquations::FirstOrder(h, V, I, Q);
    EXPECT_EQ(I[2].GetValue(), h.MULT * h.SWET * 2.0 / h.RTH);
    EXPECT_EQ(I[2].GetDiffValue(0, 1), 0.0);
}

TEST(VaEquations, PartialsCarryTheirBranchesMasks) {
    KNLVar I[4], Q[4];
    const double V2[] = {0.0, 4.0, 0.5};
    KRestempEquations::FirstOrder(Restemp(), V2, I, Q);
    EXPECT_EQ(Mask(I[1]), 0b11u);
    EXPECT_EQ(Mask(I[2]), 0b11u);
    EXPECT_EQ(GetMaxDepVar(I[2]), 2);
    KSclimrEquations::FirstOrder(Sclimr(), V2, I, Q);
    EXPECT_EQ(Mask(I[1]), 0b11u);
    EXPECT_EQ(Mask(I[2]), 0b11u);

    const double V3[] = {0.0, 4.0, 0.5, 1.0};
    KSelfHeatingEquations::FirstOrder(SelfHeating(), V3, I, Q);
    EXPECT_EQ(Mask(I[2]), 0b011u);
    EXPECT_EQ(Mask(I[3]), 0b100u);
    EXPECT_EQ(Mask(Q[2]), 0b010u);
    EXPECT_EQ(GetMaxDepVar(I[3]), 3);
    // Switched off: zero values without partials.
    KSelfHeatingParams off = SelfHeating();
    off.RTH = 0.0;
    KSelfHeatingEquations::FirstOrder(off, V3, I, Q);
    for (const KNLVar* x : {&I[2], &I[3], &Q[2]}) {
        EXPECT_EQ(x->GetValue(), 0.0);
        EXPECT_EQ(Mask(*x), 0u);
        EXPECT_EQ(GetMaxDepVar(*x), 3);
    }
}

TEST(VaEquations, RestempFollowsItsPowerLaw) {
    KRestempParams p{1.0, 21.0, 0.0, 1.0, 1.0, 0.0, 300.15};
    p.RO = 50.0;
    p.STRO = 1.5;
    // RO at the reference temperature, whatever the exponent.
    const double atReference = p.TR + 273.15 - p.SIMULATION_TEMPERATURE - p.DTA;
    EXPECT_DOUBLE_EQ(Values<KRestempEquations>(p, {atReference, 2.0}).I[2], 2.0 / 50.0);
    // V2 = 0: no current; MULT = 2 doubles both currents.
    EXPECT_EQ(Values<KRestempEquations>(p, {10.0, 0.0}).I[2], 0.0);
    EXPECT_EQ(Values<KRestempEquations>(p, {10.0, 0.0}).I[1], 0.0);
    const auto single = Values<KRestempEquations>(p, {10.0, 1.0});
    p.MULT = 2.0;
    const auto twice = Values<KRestempEquations>(p, {10.0, 1.0});
    EXPECT_EQ(twice.I[1], 2 * single.I[1]);
    EXPECT_EQ(twice.I[2], 2 * single.I[2]);
    // STRO = 0: RO at any temperature; the dissipated power feeds the node.
    p.STRO = 0.0;
    const auto flat = Values<KRestempEquations>(p, {80.0, 3.0});
    EXPECT_EQ(flat.I[2], 2.0 * 3.0 / 50.0);
    EXPECT_DOUBLE_EQ(flat.I[1], -3.0 * flat.I[2]);
    // SWET = 0: the thermal node neither heats the resistor nor is fed.
    p.STRO = 1.5;
    p.SWET = 0.0;
    EXPECT_EQ(Values<KRestempEquations>(p, {80.0, 3.0}).I[2], Values<KRestempEquations>(p, {-40.0, 3.0}).I[2]);
    EXPECT_EQ(Values<KRestempEquations>(p, {80.0, 3.0}).I[1], 0.0);
}

TEST(VaEquations, SclimrLimitsItsCurrent) {
    // The defaults: R = RO = 1, Ih = IHC = 1, MEXP = 1, SWET = 0.
    const KSclimrParams defaults{1.0, 1.0, 21.0, 0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 300.15};
    EXPECT_EQ(Values<KSclimrEquations>(defaults, {0.0, 1.0}).I[2], 0.5);
    EXPECT_EQ(Values<KSclimrEquations>(defaults, {0.0, 1.0}).I[1], 0.0);
    EXPECT_EQ(Values<KSclimrEquations>(defaults, {0.0, -3.0}).I[2], -0.75);
    EXPECT_EQ(Values<KSclimrEquations>(defaults, {25.0, -3.0}).I[1], 0.0);

    // MEXP = 1 at the reference temperature: MULT V2 / (R + |V2| / Ih).
    KSclimrParams p = Sclimr();
    p.MEXP = 1.0;
    const double atReference = (p.TRJ + 273.15 - p.SIMULATION_TEMPERATURE - p.DTA) / p.SWET;
    for (double v2 : {0.01, 0.2, -3.0, 50.0}) {
        const double expected = p.MULT * v2 / (p.RO + std::fabs(v2) / p.IHC);
        EXPECT_NEAR(Values<KSclimrEquations>(p, {atReference, v2}).I[2], expected, 1e-14 * std::fabs(expected));
    }
    // I2 odd and I1 even in V2, exactly.
    for (double v2 : {0.3, 2.0, 17.5}) {
        const auto plus = Values<KSclimrEquations>(Sclimr(), {6.0, v2});
        const auto minus = Values<KSclimrEquations>(Sclimr(), {6.0, -v2});
        EXPECT_EQ(minus.I[2], -plus.I[2]) << v2;
        EXPECT_EQ(minus.I[1], plus.I[1]) << v2;
        EXPECT_LT(plus.I[1], 0.0);
    }
}

TEST(VaEquations, SelfHeatingResistanceAndExternalTie) {
    KSelfHeatingParams p = SelfHeating();
    p.SWRTHVAR = 1.0;
    p.STRTH = 1.2;
    // T = 2 (TR + 273.15): Rth = RTH 2^1.2.
    const double v1 = 2 * (p.TR + 273.15) - p.SIMULATION_TEMPERATURE - p.DTA;
    const double rth = p.RTH * std::pow(2.0, 1.2);
    EXPECT_NEAR(Values<KSelfHeatingEquations>(p, {v1, 3.0, 0.0}).I[2], p.MULT * p.SWET * 3.0 / rth, 1e-15);
    // SWRTHVAR = 0: RTH at every temperature.
    p.SWRTHVAR = 0.0;
    EXPECT_EQ(Values<KSelfHeatingEquations>(p, {v1, 3.0, 0.0}).I[2], p.MULT * p.SWET * 3.0 / p.RTH);
    // Text held at the ambient temperature, or left to an external network.
    p.SWRTHEXT = 0.0;
    EXPECT_NEAR(Values<KSelfHeatingEquations>(p, {0.0, 0.0, 1e-12}).I[3], p.MULT * p.SWET * 1e3, 1e-12);
    p.SWRTHEXT = 1.0;
    EXPECT_NEAR(Values<KSelfHeatingEquations>(p, {0.0, 0.0, 1.0}).I[3], p.MULT * p.SWET * 1e-12, 1e-27);
    EXPECT_EQ(Values<KSelfHeatingEquations>(p, {0.0, 2.0, 0.0}).Q[2], p.MULT * p.SWET * p.CTH * 2.0);
    // SWET = 0 or RTH = 0: no flow and no stored heat.
    for (double KSelfHeatingParams::*zero : {&KSelfHeatingParams::SWET, &KSelfHeatingParams::RTH}) {
        KSelfHeatingParams q = p;
        q.*zero = 0.0;
        const auto out = Values<KSelfHeatingEquations>(q, {5.0, 2.0, 1.0});
        EXPECT_EQ(out.I[2], 0.0);
        EXPECT_EQ(out.I[3], 0.0);
        EXPECT_EQ(out.Q[2], 0.0);
    }
}

}  // namespace
