#pragma once
// The Verilog-A module sclimr: a space-charge-limited resistor between P and
// N, resistive (R) at low voltage and limited to the current Ih at high
// voltage, I2 = MULT V2 / (R (1 + (|V2| / (Ih R))^(1/MEXP))^MEXP), with R and
// Ih power laws of the temperature T (ambient, offset DTA and, weighted by
// SWET, the rise V1 of the thermal node Dt); the dissipated power, weighted
// by SWET, flows into that node. Branch 1 "DtGround" is the thermal node
// against ground, branch 2 "NP" the resistor, V(N) - V(P). No charges.
//
// Nothing is guarded: RO = 0, MEXP = 0 or T = 0 give infinite values or
// values that are not numbers, returned as they are.
#include "Math/KNLVar.h"
#include "VerilogA/KVaParamTable.h"
#include "VerilogA/VaTemperatureLaw.h"
#include "models/VerilogAFunctions.h"

struct KSclimrParams {
    double RO, IHC, TRJ, STRO, STIHC, DTA, SWET, MULT, MEXP, SIMULATION_TEMPERATURE;
};

// The module's parameters before SIMULATION_TEMPERATURE, with the wrapper's descriptions.
inline constexpr KVaParamRow kSclimrRows[] = {
    {u"RO", u"1.000000e+000", u"Description\nRO>=0.000000e+000"},
    {u"IHC", u"1.000000e+000", u"Description\nIHC>=1.000000e-003"},
    {u"TRJ", u"2.100000e+001", u"Description\nTRJ>=-(2.730000e+002)"},
    {u"STRO", u"0.000000e+000", u"Description"},
    {u"STIHC", u"0.000000e+000", u"Description"},
    {u"DTA", u"0.000000e+000", u"Description"},
    {u"SWET", u"0.000000e+000", u"Description\n0.000000e+000<=SWET<=1.000000e+000"},
    {u"MULT", u"1.000000e+000", u"Description\nMULT>=0.000000e+000"},
    {u"MEXP", u"1.000000e+000", u"Description\nMEXP>=0.000000e+000"},
};

// What the equations compute on the way, on the scalar S.
template <class S>
struct KSclimrTerms {
    S temperature;  // T
    S x;            // (TRJ + 273.15) / T
    S xPowR;        // x^STRO
    S R;
    S xPowI;        // x^STIHC
    S Ih;
    S absV2;  // |V2|
    S u;      // |V2| / (Ih R)
    S g;      // u^(1/MEXP)
    S D;      // (1 + g)^MEXP
    S I1, I2;
};

struct KSclimrEquations {
    static constexpr int N = 2;
    using Params = KSclimrParams;
    static constexpr double Params::*kFields[] = {&Params::RO,   &Params::IHC,  &Params::TRJ,  &Params::STRO,
                                                  &Params::STIHC, &Params::DTA, &Params::SWET, &Params::MULT,
                                                  &Params::MEXP, &Params::SIMULATION_TEMPERATURE};
    static constexpr unsigned kCurrents = 0b110;
    static constexpr unsigned kCharges = 0;

    template <class S>
    static KSclimrTerms<S> Terms(const Params& p, const S& V1, const S& V2) {
        using std::pow;
        const auto [temperature, x] = VaTemperatureRatio(p.SIMULATION_TEMPERATURE, p.DTA, p.SWET, p.TRJ, V1);
        const S xPowR = pow(x, p.STRO);
        const S R = p.RO * xPowR;
        const S xPowI = pow(x, p.STIHC);
        const S Ih = p.IHC * xPowI;
        const S absV2 = VaAbs(-V2);
        const S u = (absV2 / Ih) / R;
        const S g = pow(u, 1 / p.MEXP);
        const S D = pow(1 + g, p.MEXP);
        const S I2 = p.MULT * V2 / (R * D);
        const S I1 = -p.SWET * p.MULT * (V2 * V2) / (R * D);
        return {temperature, x, xPowR, R, xPowI, Ih, absV2, u, g, D, I1, I2};
    }

    template <class S>
    static void Values(const Params& p, const S* V, S* I, S*) {
        const KSclimrTerms<S> t = Terms(p, V[1], V[2]);
        I[1] = t.I1;
        I[2] = t.I2;
    }

    static void FirstOrder(const Params& p, const double* V, KNLVar* I, KNLVar*) {
        const double V2 = V[2];
        const KSclimrTerms<double> t = Terms(p, V[1], V2);
        const double R = t.R, Ih = t.Ih, D = t.D;
        const double dxdV1 = VaTemperatureRatioSlope(p.SWET, p.TRJ, t.temperature);
        const double dRdV1 = p.RO * VaPowSlope(t.x, t.xPowR, p.STRO) * dxdV1;
        const double dIhdV1 = p.IHC * VaPowSlope(t.x, t.xPowI, p.STIHC) * dxdV1;
        double dAbs = 0.0;
        VaAbsD(-V2, &dAbs);
        const double s = dAbs * -1;
        const double dudV1 = (-(t.absV2 / (Ih * Ih)) * dIhdV1 * R - (t.absV2 / Ih) * dRdV1) / (R * R);
        const double dudV2 = s / (Ih * R);
        const double dgdu = t.u == 0 ? 0.0 : (1 / p.MEXP) * t.g / t.u;
        const double dDdg = (1 + t.g) == 0 ? 0.0 : p.MEXP * D / (1 + t.g);
        const double dDdV1 = dDdg * dgdu * dudV1;
        const double dDdV2 = dDdg * dgdu * dudV2;
        const double A2 = p.MULT * V2 / R;
        const double A1 = p.SWET * p.MULT * (V2 * V2) / R;
        const double dA2dV1 = -p.MULT * V2 * dRdV1 / (R * R);
        const double dA2dV2 = p.MULT / R;
        const double dA1dV1 = -p.SWET * p.MULT * (V2 * V2) * dRdV1 / (R * R);
        const double dA1dV2 = 2 * p.SWET * p.MULT * V2 / R;
        const double D2 = D * D;
        I[1] = KNLVar(t.I1, 0, N);
        I[1].AddToDeriv(0, -(dA1dV1 * D - A1 * dDdV1) / D2);
        I[1].AddToDeriv(1, -(dA1dV2 * D - A1 * dDdV2) / D2);
        I[2] = KNLVar(t.I2, 0, N);
        I[2].AddToDeriv(0, (dA2dV1 * D - A2 * dDdV1) / D2);
        I[2].AddToDeriv(1, (dA2dV2 * D - A2 * dDdV2) / D2);
    }
};
