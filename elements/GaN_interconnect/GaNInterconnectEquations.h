#pragma once
// The Verilog-A module GaN_interconnect: the metallisation of a multi-finger
// GaN HFET. Temperature-scaled resistances of the gate, drain and source
// finger sets (and of the gate bar), their 3 x 3 partial-inductance matrix
// from partial self and mutual inductances of parallel conductors corrected
// by their images in a current return plane, and the currents, flux linkages
// and dissipated power of the core's seven branches:
//
//   1 DtGround     V1 the thermal node's rise   I1 = -SWET x the dissipated power
//   2..4           the currents through the gate, drain and source
//                  inductances                  Q2..Q4 their flux linkages
//   5..7           the currents through the gate, drain and source
//                  resistances                  I5..I7 the voltages across them
//
// (the visible element's gyrators exchange current and voltage). I2..I4, Q1
// and Q5..Q7 are not computed.
//
// Nothing is guarded: MULT = 0, or a geometry that makes a finger width or a
// conductor distance zero or negative, gives infinite values or values that
// are not numbers, returned as they are (GaNInterconnectDomainFault names
// the first such cause).
#include <cmath>

#include "Math/KNLVar.h"
#include "VerilogA/KVaParamTable.h"
#include "VerilogA/VaTemperatureLaw.h"

// Parameter values of one sweep point. LGD and LGS are the gate-drain and
// gate-source spacings; the inductances are GaNInterconnectInductances.
struct GaNInterconnectParameters {
    double TR, MULT, NDF, TTRANS, DTA, SWET, LFING, WG, TG, PG, TD, PD, TS, LGD, LGS, RGSHEET, RDSHEET,
        RSSHEET, LGEXT, LDEXT, LSEXT, STRGSHT, STRDSHT, STRSSHT, NBARCONT, WBAR, TBAR, RBARSHEET, STRBARSHT,
        SIMULATION_TEMPERATURE;
};

// The module's parameters before SIMULATION_TEMPERATURE, with the wrapper's descriptions.
inline constexpr KVaParamRow kGaNInterconnectRows[] = {
    {u"TR", u"2.100000e+001", u"Description\nTR>=-(2.731500e+002)"},
    {u"MULT", u"1.000000e+000", u"Description\nMULT>=0.000000e+000"},
    {u"NDF", u"3.000000e+000", u"Description\nNDF>0.000000e+000"},
    {u"TTRANS", u"1.025420e-004", u"Description\nTTRANS>0.000000e+000"},
    {u"DTA", u"0.000000e+000", u"Description"},
    {u"SWET", u"0.000000e+000", u"Description\n0.000000e+000<=SWET<=1.000000e+000"},
    {u"LFING", u"4.000000e-004", u"Description\nLFING>0.000000e+000"},
    {u"WG", u"1.300000e-006", u"Description\nWG>0.000000e+000"},
    {u"TG", u"3.600000e-007", u"Description\nTG>0.000000e+000"},
    {u"PG", u"5.000000e-005", u"Description\nPG>0.000000e+000"},
    {u"TD", u"6.000000e-006", u"Description\nTD>0.000000e+000"},
    {u"PD", u"1.000000e-004", u"Description\nPD>0.000000e+000"},
    {u"TS", u"6.000000e-006", u"Description\nTS>0.000000e+000"},
    {u"LGD", u"3.500000e-006", u"Description\nLGD>0.000000e+000"},
    {u"LGS", u"1.200000e-006", u"Description\nLGS>0.000000e+000"},
    {u"RGSHEET", u"1.220000e-001", u"Description\nRGSHEET>0.000000e+000"},
    {u"RDSHEET", u"2.000000e-002", u"Description\nRDSHEET>0.000000e+000"},
    {u"RSSHEET", u"2.000000e-002", u"Description\nRSSHEET>0.000000e+000"},
    {u"LGEXT", u"8.000000e-006", u"Description\nLGEXT>=0.000000e+000"},
    {u"LDEXT", u"2.200000e-005", u"Description\nLDEXT>=0.000000e+000"},
    {u"LSEXT", u"4.000000e-005", u"Description\nLSEXT>=0.000000e+000"},
    {u"STRGSHT", u"0.000000e+000", u"Description"},
    {u"STRDSHT", u"0.000000e+000", u"Description"},
    {u"STRSSHT", u"0.000000e+000", u"Description"},
    {u"NBARCONT", u"1.000000e+000", u"Description\nNBARCONT>=0.000000e+000"},
    {u"WBAR", u"2.000000e-005", u"Description\nWBAR>0.000000e+000"},
    {u"TBAR", u"9.000000e-007", u"Description\nTBAR>0.000000e+000"},
    {u"RBARSHEET", u"2.000000e-002", u"Description\nRBARSHEET>0.000000e+000"},
    {u"STRBARSHT", u"0.000000e+000", u"Description"},
};

// The inductance matrix of the gate (G), drain (D) and source (S) finger
// sets, gate bar included, symmetric, in henry; independent of temperature
// and bias.
struct GaNInterconnectInductances {
    double GG, DD, SS, GD, GS, DS;
};

GaNInterconnectInductances GaNInterconnectInductanceMatrix(const GaNInterconnectParameters& p);

// Geometry factors of the series resistances: R = factor * sheet resistance
// (+ the bar and 1e-9 ohm).
struct GaNInterconnectResistanceFactors {
    double gate, bar, drain, source;
};

GaNInterconnectResistanceFactors GaNInterconnectFactors(const GaNInterconnectParameters& p);

// The series resistances at the device temperature, with what the partials
// reuse: the temperature, the ratio tr = (TR + 273.15) / Tdev and its powers.
template <class S>
struct GaNInterconnectResistances {
    S Tdev, tr;
    S trG, trD, trS, trBar;  // tr to the exponents of the gate, drain, source and bar sheets
    S RGT, RDT, RST;
};

// V1 is the temperature rise of the thermal node (weighted by SWET).
template <class S>
GaNInterconnectResistances<S> GaNInterconnectSeriesResistances(const GaNInterconnectParameters& p,
                                                               const GaNInterconnectResistanceFactors& f,
                                                               const S& V1) {
    using std::pow;
    const auto [Tdev, tr] = VaTemperatureRatio(p.SIMULATION_TEMPERATURE, p.DTA, p.SWET, p.TR, V1);
    const S trG = pow(tr, p.STRGSHT), trD = pow(tr, p.STRDSHT), trS = pow(tr, p.STRSSHT);
    const S RG = p.RGSHEET * trG;
    const S RD = p.RDSHEET * trD;
    const S RS = p.RSSHEET * trS;
    S trBar = S(0.0), RBAR = S(0.0);
    if (p.NBARCONT > 0) {
        trBar = pow(tr, p.STRBARSHT);
        RBAR = f.bar * (p.RBARSHEET * trBar);
    }
    return {Tdev, tr, trG, trD, trS, trBar, f.gate * RG + RBAR + 1e-9, f.drain * RD + 1e-9, f.source * RS + 1e-9};
}

template <class S>
struct GaNInterconnectValues {
    S I1, I5, I6, I7;
    S Q2, Q3, Q4;
};

// Currents and, when charges is set, flux linkages for the branch voltages
// V[1..7] and the resistances at V[1].
template <class S>
GaNInterconnectValues<S> GaNInterconnectValuesOf(const GaNInterconnectParameters& p,
                                                 const GaNInterconnectResistances<S>& R,
                                                 const GaNInterconnectInductances& L, const S* V, bool charges) {
    const double MULT = p.MULT, SWET = p.SWET;
    GaNInterconnectValues<S> r{};
    r.I5 = R.RGT * V[5] / MULT;
    r.I6 = R.RDT * V[6] / MULT;
    r.I7 = R.RST * V[7] / MULT;
    r.I1 = -(R.RGT * V[5] * SWET * V[5] / MULT) - (SWET * V[6] * V[6] * R.RDT / MULT) -
           (R.RST * V[7] * SWET * V[7] / MULT);
    if (charges) {
        r.Q2 = (L.GG * V[2] + L.GD * V[3] + L.GS * V[4]) / MULT;
        r.Q3 = (L.GD * V[2] + L.DD * V[3] + L.DS * V[4]) / MULT;
        r.Q4 = (L.GS * V[2] + L.DS * V[3] + L.SS * V[4]) / MULT;
    }
    return r;
}

// The first partials of the currents, from their closed forms:
// d<output>_<branch voltage>. (The flux linkages' partials are L / MULT.)
struct GaNInterconnectPartials {
    double dI1_1, dI1_5, dI1_6, dI1_7;
    double dI5_1, dI5_5, dI6_1, dI6_6, dI7_1, dI7_7;
};

GaNInterconnectPartials GaNInterconnectPartialsOf(const GaNInterconnectParameters& p,
                                                  const GaNInterconnectResistanceFactors& f,
                                                  const GaNInterconnectResistances<double>& R, const double* V);

// Why the outputs are not finite (or not physical) for these values: "MULT"
// for MULT = 0, "WD" or "WS" for a finger width that is zero or negative, or
// "NDF*PD-dSG", the one conductor distance that positive widths leave free;
// null when the values are in the equations' domain.
const char16_t* GaNInterconnectDomainFault(const GaNInterconnectParameters& p);

struct KGaNInterconnectEquations {
    static constexpr int N = 7;
    using Params = GaNInterconnectParameters;
    static constexpr double Params::*kFields[] = {
        &Params::TR,       &Params::MULT,      &Params::NDF,       &Params::TTRANS,
        &Params::DTA,      &Params::SWET,      &Params::LFING,     &Params::WG,
        &Params::TG,       &Params::PG,        &Params::TD,        &Params::PD,
        &Params::TS,       &Params::LGD,       &Params::LGS,       &Params::RGSHEET,
        &Params::RDSHEET,  &Params::RSSHEET,   &Params::LGEXT,     &Params::LDEXT,
        &Params::LSEXT,    &Params::STRGSHT,   &Params::STRDSHT,   &Params::STRSSHT,
        &Params::NBARCONT, &Params::WBAR,      &Params::TBAR,      &Params::RBARSHEET,
        &Params::STRBARSHT, &Params::SIMULATION_TEMPERATURE};
    static constexpr unsigned kCurrents = (1u << 1) | (1u << 5) | (1u << 6) | (1u << 7);
    static constexpr unsigned kCharges = (1u << 2) | (1u << 3) | (1u << 4);

    // The inductance matrix is formed only when charges are asked for.
    template <class S>
    static void Values(const Params& p, const S* V, S* I, S* Q) {
        const GaNInterconnectInductances L = Q ? GaNInterconnectInductanceMatrix(p) : GaNInterconnectInductances{};
        const GaNInterconnectResistances<S> R = GaNInterconnectSeriesResistances(p, GaNInterconnectFactors(p), V[1]);
        const GaNInterconnectValues<S> r = GaNInterconnectValuesOf(p, R, L, V, Q != nullptr);
        I[1] = r.I1, I[5] = r.I5, I[6] = r.I6, I[7] = r.I7;
        if (Q) Q[2] = r.Q2, Q[3] = r.Q3, Q[4] = r.Q4;
    }

    // Each output carries exactly the model's partials, zero ones
    // included: I1 by V1, V5, V6, V7; I5, I6, I7 by V1 and their own
    // voltage; Q2..Q4 by V2..V4.
    static void FirstOrder(const Params& p, const double* V, KNLVar* I, KNLVar* Q);
};
