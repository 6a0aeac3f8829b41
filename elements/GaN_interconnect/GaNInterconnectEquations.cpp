#include "GaN_interconnect/GaNInterconnectEquations.h"

#include <cmath>

using P = GaNInterconnectParameters;

double P::* const P::kFields[P::kCount] = {
    &P::TR,       &P::MULT,    &P::NDF,     &P::TTRANS,   &P::DTA,       &P::SWET,
    &P::LFING,    &P::WG,      &P::TG,      &P::PG,       &P::TD,        &P::PD,
    &P::TS,       &P::LGD,     &P::LGS,     &P::RGSHEET,  &P::RDSHEET,   &P::RSSHEET,
    &P::LGEXT,    &P::LDEXT,   &P::LSEXT,   &P::STRGSHT,  &P::STRDSHT,   &P::STRSSHT,
    &P::NBARCONT, &P::WBAR,    &P::TBAR,    &P::RBARSHEET, &P::STRBARSHT, &P::SIMULATION_TEMPERATURE,
};

namespace {

const double kSqrt3 = std::sqrt(3.0);

// Partial self inductance of a straight bar of length l, width w, thickness t.
double SelfInductance(double l, double w, double t) {
    return 2e-7 * l * (std::log(2 * l / (w + t)) + 0.50048 + (w + t) / (3 * l));
}

// Partial mutual inductance of two parallel conductors of length l at centre
// distance d.
double MutualInductance(double l, double d) {
    return 2e-7 * l *
           (std::log((1 + std::sqrt(1 + (d / l) * (d / l))) * l / d) - std::sqrt(1 + d * d / (l * l)) + d / l);
}

// The finger functions on the effective finger length: self inductance,
// mutual inductance, and mutual inductance to the image of a conductor at
// lateral distance d.
struct Fingers {
    double Lf, TTRANS;
    double Ls(double w, double t) const { return SelfInductance(Lf, w, t); }
    double M(double d) const { return MutualInductance(Lf, d); }
    double Mi(double d) const { return MutualInductance(Lf, std::sqrt(d * d + 4 * (TTRANS * TTRANS))); }
};

}  // namespace

GaNInterconnectInductances GaNInterconnectInductanceMatrix(const P& p) {
    const double NDF = p.NDF, PG = p.PG, PD = p.PD, TTRANS = p.TTRANS;
    const double WD = PG - 2 * p.LGD - p.WG;
    const double WS = PD - WD - 2 * (p.LGD + p.LGS + p.WG);
    const double dSG = (WS + p.WG) / 2 + p.LGS;
    const Fingers F{p.LFING / kSqrt3, TTRANS};

    // Sums over the pairs of finger cells, without (plain) and with (i) the
    // images; k counts as a double so that NDF need not be an integer.
    double SGG = 0, SDD = 0, SGD = 0, SGS = 0, SDS = 0;
    double SGGi = 0, SDDi = 0, SGDi = 0, SGSi = 0, SDSi = 0;
    for (double k = 1; k <= NDF - 1; k += 1) {
        const double n = NDF - k;
        const auto sums = [&](auto M, double& gg, double& dd, double& gd, double& gs, double& ds) {
            gg += n * (2 * M(k * PD) + M(k * PD - PG) + M(k * PD + PG));
            dd += n * M(k * PD);
            gd += n * (M(k * PD - PG / 2) + M(k * PD + PG / 2));
            gs += (n + 0.5) * M(k * PD - dSG) + (n - 0.5) * M(k * PD + dSG);
            ds += n * (M((k + 0.5) * PD) + M((k - 0.5) * PD));
        };
        sums([&](double d) { return F.M(d); }, SGG, SDD, SGD, SGS, SDS);
        sums([&](double d) { return F.Mi(d); }, SGGi, SDDi, SGDi, SGSi, SDSi);
    }

    const double D1 = NDF * NDF * kSqrt3;
    const double D2 = 2 * NDF * NDF * kSqrt3;
    const double Mi0 = MutualInductance(F.Lf, 2 * TTRANS);
    GaNInterconnectInductances L{};
    const double LGG0 = ((F.Ls(p.WG, p.TG) + F.M(PG)) * NDF + SGG) / D2 - ((Mi0 + F.Mi(PG)) * NDF + SGGi) / D2;
    L.DD = (F.Ls(WD, p.TD) * NDF + 2 * SDD) / D1 - (Mi0 * NDF + 2 * SDDi) / D1;
    L.SS = ((NDF - 0.5) * F.Ls(WS, p.TS) + 0.5 * F.M(NDF * PD) + 2 * SDD) / D1 -
           (2 * SDDi + (NDF - 0.5) * Mi0 + 0.5 * F.Mi(NDF * PD)) / D1;
    L.GD = -((F.M(PG / 2) * NDF + SGD) / D2 - (F.Mi(PG / 2) * NDF + SGDi) / D2);
    L.GS = ((2 * NDF - 1) * F.M(dSG) + F.M(NDF * PD - dSG) + 2 * SGS) / D2 -
           ((2 * NDF - 1) * F.Mi(dSG) + F.Mi(NDF * PD - dSG) + 2 * SGSi) / D2;
    L.DS = -((F.M(PD / 2) * NDF + SDS) / D2 - (F.Mi(PD / 2) * NDF + SDSi) / D2);

    double LBAR = 0;
    if (p.NBARCONT > 0) {
        const double lb = 2 * NDF * PG / (2 * p.NBARCONT * kSqrt3);
        LBAR = (SelfInductance(lb, p.WBAR, p.TBAR) - SelfInductance(2 * lb, p.WBAR, p.TBAR) / 4) /
                   (p.NBARCONT * kSqrt3) -
               (MutualInductance(lb, 2 * TTRANS) - MutualInductance(2 * lb, 2 * TTRANS) / 4) /
                   (p.NBARCONT * kSqrt3);
    }
    L.GG = LGG0 + LBAR;
    return L;
}

GaNInterconnectResistanceFactors GaNInterconnectFactors(const P& p) {
    const double NDF = p.NDF;
    const double WD = p.PG - 2 * p.LGD - p.WG;
    const double WS = p.PD - WD - 2 * (p.LGD + p.LGS + p.WG);
    GaNInterconnectResistanceFactors f{};
    f.gate = (p.LGEXT + p.LFING / 3) / (2 * p.WG * NDF);
    f.bar = p.NBARCONT > 0 ? 2 * NDF * p.PG / (p.NBARCONT * 12 * p.NBARCONT * p.WBAR) : 0.0;
    f.drain = (p.LDEXT + p.LFING / 3) / (NDF * WD);
    f.source = (p.LFING / 3 + p.LSEXT) / (NDF * WS) * (NDF - 0.5) / NDF;
    return f;
}

namespace {

// dR/dV1 of R = sheet * tr^exponent, with the bracket exponent * tr^exponent
// / tr taken as 0 at tr = 0.
double SheetSlope(double sheet, double exponent, double tr, double dtr) {
    const double bracket = tr == 0 ? 0.0 : exponent * std::pow(tr, exponent) / tr;
    return sheet * bracket * dtr;
}

}  // namespace

GaNInterconnectPartials GaNInterconnectPartialsOf(const P& p, const GaNInterconnectResistanceFactors& f,
                                                  const double* V) {
    const double MULT = p.MULT, SWET = p.SWET;
    const auto [RGT, RDT, RST] = GaNInterconnectSeriesResistances(p, f, V[1]);
    const double Tdev = p.SIMULATION_TEMPERATURE + p.DTA + SWET * V[1];
    const double tr = (p.TR + 273.15) / Tdev;
    const double dtr = -SWET * (p.TR + 273.15) / (Tdev * Tdev);
    double dRGT = f.gate * SheetSlope(p.RGSHEET, p.STRGSHT, tr, dtr);
    if (p.NBARCONT > 0) dRGT += f.bar * SheetSlope(p.RBARSHEET, p.STRBARSHT, tr, dtr);
    const double dRDT = f.drain * SheetSlope(p.RDSHEET, p.STRDSHT, tr, dtr);
    const double dRST = f.source * SheetSlope(p.RSSHEET, p.STRSSHT, tr, dtr);

    GaNInterconnectPartials d{};
    d.dI5_5 = RGT / MULT;
    d.dI6_6 = RDT / MULT;
    d.dI7_7 = RST / MULT;
    d.dI1_5 = -2 * SWET * RGT * V[5] / MULT;
    d.dI1_6 = -2 * SWET * RDT * V[6] / MULT;
    d.dI1_7 = -2 * SWET * RST * V[7] / MULT;
    d.dI5_1 = V[5] * dRGT / MULT;
    d.dI6_1 = V[6] * dRDT / MULT;
    d.dI7_1 = V[7] * dRST / MULT;
    d.dI1_1 = -SWET * (dRGT * (V[5] * V[5]) + dRDT * (V[6] * V[6]) + dRST * (V[7] * V[7])) / MULT;
    return d;
}
