#pragma once
// The Verilog-A module self_heating_ext: a thermal network between Tint and
// Text. Thermal voltages are temperature rises in kelvin, currents heat flows
// in watts. Branch 1 "TintGround" only senses the rise V1 of Tint; branch 2
// "TintText" carries the thermal resistance Rth = RTH (T / (TR + 273.15))^E
// (E = STRTH when SWRTHVAR is set, else 0; T the ambient temperature, DTA
// and V1) and the thermal capacitance CTH; branch 3 "TextGND" ties Text to
// the ambient temperature (SWRTHEXT 0: 1e-15) or leaves it to an external
// network (1e12). Every flow and the stored heat are weighted by MULT SWET;
// RTH = 0 switches the network off. I1, Q1 and Q3 are not computed.
//
// Nothing is guarded: T <= 0 gives infinite values or values that are not
// numbers, returned as they are.
#include "Math/KNLVar.h"
#include "VerilogA/KVaParamTable.h"
#include "VerilogA/VaTemperatureLaw.h"

struct KSelfHeatingParams {
    double RTH, CTH, STRTH, SWRTHEXT, SWRTHVAR, DTA, TR, SWET, MULT, SIMULATION_TEMPERATURE;
};

// The module's parameters before SIMULATION_TEMPERATURE, with the wrapper's descriptions.
inline constexpr KVaParamRow kSelfHeatingRows[] = {
    {u"RTH", u"1.000000e+000", u"Description\nRTH>=0.000000e+000"},
    {u"CTH", u"1.000000e+000", u"Description\nCTH>=0.000000e+000"},
    {u"STRTH", u"0.000000e+000", u"Description\nSTRTH>=0.000000e+000"},
    {u"SWRTHEXT", u"1.000000e+000", u"Description\n0.000000e+000<=SWRTHEXT<=1.000000e+000"},
    {u"SWRTHVAR", u"0.000000e+000", u"Description\n0.000000e+000<=SWRTHVAR<=1.000000e+000"},
    {u"DTA", u"0.000000e+000", u"Description"},
    {u"TR", u"2.100000e+001", u"Description\n-(2.730000e+002)<=TR<=1000"},
    {u"SWET", u"1.000000e+000", u"Description\n0.000000e+000<=SWET<=1.000000e+000"},
    {u"MULT", u"1.000000e+000", u"Description\nMULT>0.000000e+000"},
};

// The switch rows the element synthesizes (or keeps) for the simulator, after SIMULATION_TEMPERATURE.
inline constexpr const char16_t* kSelfHeatingSwitches[] = {
    u"CNTACT14",          u"CNTACT15",         u"CNTACT16",          u"OPEN_Ysrc_TintText",
    u"PROBE_Ysrc_TintText", u"OPEN_Ysrc_TextGND", u"PROBE_Ysrc_TextGND",
};

// What the equations compute on the way, on the scalar S.
template <class S>
struct KSelfHeatingTerms {
    S temperature;  // T
    S y;            // T / (TR + 273.15)
    double E;       // the exponent of y
    S yPow;         // y^E
    S Rth;
    double Rext;
    S I2, Q2, I3;
};

struct KSelfHeatingEquations {
    static constexpr int N = 3;
    using Params = KSelfHeatingParams;
    static constexpr double Params::*kFields[] = {
        &Params::RTH, &Params::CTH, &Params::STRTH, &Params::SWRTHEXT, &Params::SWRTHVAR,
        &Params::DTA, &Params::TR,  &Params::SWET,  &Params::MULT,     &Params::SIMULATION_TEMPERATURE};
    static constexpr unsigned kCurrents = 0b1100;
    static constexpr unsigned kCharges = 0b0100;

    template <class S>
    static KSelfHeatingTerms<S> Terms(const Params& p, const S& V1, const S& V2, const S& V3) {
        using std::pow;
        const S temperature = p.SIMULATION_TEMPERATURE + p.DTA + V1;
        const S y = temperature / (p.TR + 273.15);
        const double E = p.SWRTHVAR != 0 ? p.STRTH : 0.0;
        const S yPow = pow(y, E);
        const S Rth = p.RTH * yPow;
        const double Rext = p.SWRTHEXT != 0 ? 1e12 : 1e-15;
        if (p.RTH == 0) return {temperature, y, E, yPow, Rth, Rext, S(0.0), S(0.0), S(0.0)};
        const S I2 = p.MULT * p.SWET * V2 / Rth;
        const S Q2 = p.MULT * p.SWET * p.CTH * V2;
        const S I3 = p.MULT * p.SWET * V3 / Rext;
        return {temperature, y, E, yPow, Rth, Rext, I2, Q2, I3};
    }

    template <class S>
    static void Values(const Params& p, const S* V, S* I, S* Q) {
        const KSelfHeatingTerms<S> t = Terms(p, V[1], V[2], V[3]);
        I[2] = t.I2;
        I[3] = t.I3;
        if (Q) Q[2] = t.Q2;
    }

    static void FirstOrder(const Params& p, const double* V, KNLVar* I, KNLVar* Q) {
        const KSelfHeatingTerms<double> t = Terms(p, V[1], V[2], V[3]);
        I[2] = KNLVar(t.I2, 0, N);
        I[3] = KNLVar(t.I3, 0, N);
        if (Q) Q[2] = KNLVar(t.Q2, 0, N);
        // The network switched off has no partials.
        if (p.RTH == 0) return;
        const double dRthdV1 = p.RTH * VaPowSlope(t.y, t.yPow, t.E) * (1 / (p.TR + 273.15));
        I[2].AddToDeriv(0, -p.MULT * p.SWET * V[2] * dRthdV1 / (t.Rth * t.Rth));
        I[2].AddToDeriv(1, p.MULT * p.SWET / t.Rth);
        I[3].AddToDeriv(2, p.MULT * p.SWET / t.Rext);
        if (Q) Q[2].AddToDeriv(1, p.MULT * p.SWET * p.CTH);
    }
};
