#pragma once
// The metallisation of a multi-finger GaN HFET: temperature-scaled
// resistances of the gate, drain and source finger sets (and of the gate
// bar), their 3 x 3 partial-inductance matrix from partial self and mutual
// inductances of parallel conductors corrected by their images in a current
// return plane, and the currents, flux linkages and dissipated power of the
// core's branches.
//
// The values are one template over the scalar, so that an independent
// automatic differentiation can run the same arithmetic; the core evaluates
// them on doubles and writes its first partials from the closed forms below.
#include <cmath>

// Parameter values of one sweep point, in the element's table order.
struct GaNInterconnectParameters {
    double TR, MULT, NDF, TTRANS, DTA, SWET, LFING, WG, TG, PG, TD, PD, TS, LGD, LGS, RGSHEET, RDSHEET,
        RSSHEET, LGEXT, LDEXT, LSEXT, STRGSHT, STRDSHT, STRSSHT, NBARCONT, WBAR, TBAR, RBARSHEET, STRBARSHT,
        SIMULATION_TEMPERATURE;

    static constexpr int kCount = 30;
    // The fields in table order, so that a row index addresses its field.
    static double GaNInterconnectParameters::* const kFields[kCount];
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

template <class S>
struct GaNInterconnectResistances {
    S RGT, RDT, RST;
};

// The series resistances at the device temperature; V1 is the temperature
// rise of the thermal node (weighted by SWET).
template <class S>
GaNInterconnectResistances<S> GaNInterconnectSeriesResistances(const GaNInterconnectParameters& p,
                                                               const GaNInterconnectResistanceFactors& f,
                                                               const S& V1) {
    using std::pow;
    const S Tdev = p.SIMULATION_TEMPERATURE + p.DTA + p.SWET * V1;
    const S tr = (p.TR + 273.15) / Tdev;
    const S RG = p.RGSHEET * pow(tr, p.STRGSHT);
    const S RD = p.RDSHEET * pow(tr, p.STRDSHT);
    const S RS = p.RSSHEET * pow(tr, p.STRSSHT);
    S RBAR = S(0.0);
    if (p.NBARCONT > 0) RBAR = f.bar * (p.RBARSHEET * pow(tr, p.STRBARSHT));
    return {f.gate * RG + RBAR + 1e-9, f.drain * RD + 1e-9, f.source * RS + 1e-9};
}

template <class S>
struct GaNInterconnectValues {
    S I1, I5, I6, I7;
    S Q2, Q3, Q4;
};

// Currents and, when charges is set, flux linkages for the branch voltages
// V[1..7].
template <class S>
GaNInterconnectValues<S> GaNInterconnectValuesOf(const GaNInterconnectParameters& p,
                                                 const GaNInterconnectResistanceFactors& f,
                                                 const GaNInterconnectInductances& L, const S* V, bool charges) {
    const double MULT = p.MULT, SWET = p.SWET;
    const auto [RGT, RDT, RST] = GaNInterconnectSeriesResistances(p, f, V[1]);
    GaNInterconnectValues<S> r{};
    r.I5 = RGT * V[5] / MULT;
    r.I6 = RDT * V[6] / MULT;
    r.I7 = RST * V[7] / MULT;
    r.I1 = -(RGT * V[5] * SWET * V[5] / MULT) - (SWET * V[6] * V[6] * RDT / MULT) -
           (RST * V[7] * SWET * V[7] / MULT);
    if (charges) {
        r.Q2 = (L.GG * V[2] + L.GD * V[3] + L.GS * V[4]) / MULT;
        r.Q3 = (L.GD * V[2] + L.DD * V[3] + L.DS * V[4]) / MULT;
        r.Q4 = (L.GS * V[2] + L.DS * V[3] + L.SS * V[4]) / MULT;
    }
    return r;
}

// The first partials that the core reports, from their closed forms:
// d<output>_<branch voltage>.
struct GaNInterconnectPartials {
    double dI1_1, dI1_5, dI1_6, dI1_7;
    double dI5_1, dI5_5, dI6_1, dI6_6, dI7_1, dI7_7;
};

GaNInterconnectPartials GaNInterconnectPartialsOf(const GaNInterconnectParameters& p,
                                                  const GaNInterconnectResistanceFactors& f, const double* V);
