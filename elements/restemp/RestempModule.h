#pragma once
// The Verilog-A module restemp: a resistor RO (TR + 273.15)^STRO / T^STRO
// between N1 and N2 whose temperature T is the ambient one, the offset DTA
// and, weighted by SWET, the rise V1 of its thermal node Dt; the dissipated
// power, weighted by SWET, flows into that node. Branch 1 "DtGround" is the
// thermal node against ground, branch 2 "N2N1" the resistor, V(N2) - V(N1).
// No charges.
#include "Math/KNLVar.h"
#include "VerilogA/KVaParamTable.h"
#include "VerilogA/VaTemperatureLaw.h"

struct KRestempParams {
    double RO, TR, STRO, SWET, MULT, DTA, SIMULATION_TEMPERATURE;
};

// The module's parameters before SIMULATION_TEMPERATURE, with the wrapper's descriptions.
inline constexpr KVaParamRow kRestempRows[] = {
    {u"RO", u"1.000000e+000", u"Description\nRO>0.000000e+000"},
    {u"TR", u"2.100000e+001", u"Description\n-(2.730000e+002)<=TR<=1000"},
    {u"STRO", u"0.000000e+000", u"Description"},
    {u"SWET", u"1.000000e+000", u"Description\n0.000000e+000<=SWET<=1.000000e+000"},
    {u"MULT", u"1.000000e+000", u"Description\nMULT>=1.000000e+000"},
    {u"DTA", u"0.000000e+000", u"Description\nDTA>=-(2.730000e+002)"},
};

// What the equations compute on the way, on the scalar S.
template <class S>
struct KRestempTerms {
    S temperature;  // T
    S x;            // (TR + 273.15) / T
    S xPow;         // x^STRO
    S R;
    S I1, I2;
};

struct KRestempEquations {
    static constexpr int N = 2;
    using Params = KRestempParams;
    static constexpr double Params::*kFields[] = {&Params::RO,   &Params::TR,  &Params::STRO,
                                                  &Params::SWET, &Params::MULT, &Params::DTA,
                                                  &Params::SIMULATION_TEMPERATURE};
    static constexpr unsigned kCurrents = 0b110;
    static constexpr unsigned kCharges = 0;

    template <class S>
    static KRestempTerms<S> Terms(const Params& p, const S& V1, const S& V2) {
        using std::pow;
        const auto [temperature, x] = VaTemperatureRatio(p.SIMULATION_TEMPERATURE, p.DTA, p.SWET, p.TR, V1);
        const S xPow = pow(x, p.STRO);
        const S R = p.RO * xPow;
        const S I2 = p.MULT * V2 / R;
        const S I1 = -p.SWET * p.MULT * (V2 * V2) / R;
        return {temperature, x, xPow, R, I1, I2};
    }

    template <class S>
    static void Values(const Params& p, const S* V, S* I, S*) {
        const KRestempTerms<S> t = Terms(p, V[1], V[2]);
        I[1] = t.I1;
        I[2] = t.I2;
    }

    static void FirstOrder(const Params& p, const double* V, KNLVar* I, KNLVar*) {
        const double V2 = V[2];
        const KRestempTerms<double> t = Terms(p, V[1], V2);
        const double dxdV1 = VaTemperatureRatioSlope(p.SWET, p.TR, t.temperature);
        const double dRdV1 = p.RO * VaPowSlope(t.x, t.xPow, p.STRO) * dxdV1;
        const double R2 = t.R * t.R;
        I[1] = KNLVar(t.I1, 0, N);
        I[1].AddToDeriv(0, p.SWET * p.MULT * (V2 * V2) * dRdV1 / R2);
        I[1].AddToDeriv(1, -2 * p.SWET * p.MULT * V2 / t.R);
        I[2] = KNLVar(t.I2, 0, N);
        I[2].AddToDeriv(0, -p.MULT * V2 * dRdV1 / R2);
        I[2].AddToDeriv(1, p.MULT / t.R);
    }
};
