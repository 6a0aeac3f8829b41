#pragma once
// The eight large-signal noise sources of the GaN core, from the quantities
// of one evaluation: channel thermal noise split between the two noise nodes
// by a correlation factor, the channel flicker noise, the shot noise of the
// gate currents and of the junction and impact-ionisation currents. Only the
// derivative instance of the equations computes them, from the values of its
// quantities.
#include <cmath>

#include "K_VADaziz_VA_Imp.h"

// Source k sits on branch kGaNCoreNoiseBranches[k] (one-based); flicker2
// falls off as 1/f, every other source is white.
inline constexpr int kGaNCoreNoiseBranches[K_VADaziz_VA_Imp::kNoiseSources] = {2, 3, 6, 6, 5, 9, 7, 8};

template <class T>
struct GaNCoreNoiseNode {
    // False when the channel is off or the multiplier or BETNT is not
    // positive: the coefficients below then stay 0.
    bool computed = false;
    T GDSN{}, GNOI{}, CNOI{};
    // Intermediate terms that the channel noise correlation reuses.
    T NA{}, NB{}, NC{}, NE{}, NH{}, NX{};
};

// Values and exponents of the sources thermal0, thermal1, flicker2,
// thermal3, thermal4, thermal5, shot6, shot7 from the prepared quantities q,
// the equation state s and the device outputs d of one evaluation.
template <class Q, class State, class Outputs>
void GaNCoreNoiseSources(const K_VADaziz_VA_Imp& p, const Q& q, const State& s, const Outputs& d, double* values,
                         double* exponents) {
    constexpr double Q2 = 3.204384e-19;  // twice the elementary charge
    const auto& c = s.channel;
    const auto& n = s.noiseNode;
    const double MULTE = d.MULTE;

    double SFL = 0.0;
    if (n.computed) {
        const double VTHERM = VaValue(q.VTHERM);
        const double BETNT = VaValue(q.BETNT);
        const double NFAL = VaValue(q.NFAL), NFBL = VaValue(q.NFBL), NFCL = VaValue(q.NFCL);
        const double K1 = VaValue(q.COXAREA) / 1.602192e-19;
        const double AK = VaValue(c.ALPHAM) * K1;
        const double NSTAR = AK * VTHERM;
        const double NMID = K1 * VaValue(c.DENM);
        const double NDELTA = AK * VaValue(c.DPSIV);
        const double LNR = std::log((0.5 * NDELTA + NMID) / (NMID - 0.5 * NDELTA));
        SFL = ((VTHERM * VTHERM * BETNT / K1) * VaValue(c.IDSCH) / (NSTAR * VaValue(c.GDEN))) *
              ((NFAL - NFBL * NSTAR + NFCL * NSTAR * NSTAR) * LNR + (NFBL + NFCL * (NMID - 2 * NSTAR)) * NDELTA);
    }

    const double GDSN = VaValue(n.GDSN);
    const double GNOI = VaValue(n.GNOI);
    double NCOR = 0.0;
    if (n.computed && GDSN != 0) {
        const double NA = VaValue(n.NA), NB = VaValue(n.NB), NC = VaValue(n.NC);
        const double TCOR = GNOI * (1 - VaValue(n.NH) - (19.2 * NB + NA - 12 * NB * NA) * NC) * VaValue(n.NX) *
                            VaValue(n.NE) / GDSN;
        if (TCOR >= 1)
            NCOR = 1.0;
        else if (TCOR > 0)  // a NaN stays 0
            NCOR = TCOR;
    }

    const double SGS = Q2 * std::fabs(MULTE * VaValue(d.IGS));
    const double SGD = Q2 * std::fabs(MULTE * VaValue(d.IGD));
    const double SJS = Q2 * std::fabs(VaValue(d.IJS) * MULTE);
    const double SJD = Q2 * std::fabs(VaValue(d.IJD) * MULTE);
    // The multiplication factor M - 1 of the impact ionisation where the
    // equations compute its current (IIMPACT = MAVL IDSCH).
    const bool impact = VaValue(s.bias.XG) > 0 && p.SWIMPACT != 0 && VaValue(c.VIMP) > 0;
    const double MAVL = impact ? (VaValue(c.VIMP) * VaValue(q.A1)) * VaValue(c.EIMP) : 0.0;
    const double SAV = std::fabs(MULTE * VaValue(d.IIMPACT)) * ((MAVL + 1) * Q2);

    values[0] = NCOR;
    values[1] = (1 - NCOR) * GNOI * GNOI;
    values[2] = SFL * MULTE;
    values[3] = (1 - NCOR) * GDSN * GDSN;
    if (d.DIRSIGN == 1) {
        values[4] = SGS;
        values[5] = SGD;
        values[6] = -SJS;
        values[7] = -(SJD + SAV);
    } else {
        values[4] = SGD;
        values[5] = SGS;
        values[6] = -(SJS + SAV);
        values[7] = -SJD;
    }
    for (int k = 0; k < K_VADaziz_VA_Imp::kNoiseSources; ++k) exponents[k] = k == 2 ? 1.0 : 0.0;
}
