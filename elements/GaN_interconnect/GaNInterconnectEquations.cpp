#include "GaN_interconnect/GaNInterconnectEquations.h"

#include <cmath>
#include <utility>

using P = GaNInterconnectParameters;

namespace {

const double kSqrt3 = std::sqrt(3.0);

// The drain and source finger widths and the centre distance of a source
// finger and its neighbouring gate finger.
struct Widths {
    double WD, WS, dSG;
};

Widths WidthsOf(const P& p) {
    const double WD = p.PG - 2 * p.LGD - p.WG;
    const double WS = p.PD - WD - 2 * (p.LGD + p.LGS + p.WG);
    return {WD, WS, (WS + p.WG) / 2 + p.LGS};
}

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
    const auto [WD, WS, dSG] = WidthsOf(p);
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
    const auto [WD, WS, dSG] = WidthsOf(p);
    GaNInterconnectResistanceFactors f{};
    f.gate = (p.LGEXT + p.LFING / 3) / (2 * p.WG * NDF);
    f.bar = p.NBARCONT > 0 ? 2 * NDF * p.PG / (p.NBARCONT * 12 * p.NBARCONT * p.WBAR) : 0.0;
    f.drain = (p.LDEXT + p.LFING / 3) / (NDF * WD);
    f.source = (p.LFING / 3 + p.LSEXT) / (NDF * WS) * (NDF - 0.5) / NDF;
    return f;
}


GaNInterconnectPartials GaNInterconnectPartialsOf(const P& p, const GaNInterconnectResistanceFactors& f,
                                                  const GaNInterconnectResistances<double>& R, const double* V) {
    const double MULT = p.MULT, SWET = p.SWET;
    const double dtr = VaTemperatureRatioSlope(SWET, p.TR, R.Tdev);
    // dR/dV1 of R = sheet * tr^exponent.
    const auto sheetSlope = [&](double sheet, double exponent, double trPow) {
        return sheet * VaPowSlope(R.tr, trPow, exponent) * dtr;
    };
    double dRGT = f.gate * sheetSlope(p.RGSHEET, p.STRGSHT, R.trG);
    if (p.NBARCONT > 0) dRGT += f.bar * sheetSlope(p.RBARSHEET, p.STRBARSHT, R.trBar);
    const double dRDT = f.drain * sheetSlope(p.RDSHEET, p.STRDSHT, R.trD);
    const double dRST = f.source * sheetSlope(p.RSSHEET, p.STRSSHT, R.trS);

    GaNInterconnectPartials d{};
    d.dI5_5 = R.RGT / MULT;
    d.dI6_6 = R.RDT / MULT;
    d.dI7_7 = R.RST / MULT;
    d.dI1_5 = -2 * SWET * R.RGT * V[5] / MULT;
    d.dI1_6 = -2 * SWET * R.RDT * V[6] / MULT;
    d.dI1_7 = -2 * SWET * R.RST * V[7] / MULT;
    d.dI5_1 = V[5] * dRGT / MULT;
    d.dI6_1 = V[6] * dRDT / MULT;
    d.dI7_1 = V[7] * dRST / MULT;
    d.dI1_1 = -SWET * (dRGT * (V[5] * V[5]) + dRDT * (V[6] * V[6]) + dRST * (V[7] * V[7])) / MULT;
    return d;
}

const char16_t* GaNInterconnectDomainFault(const P& p) {
    if (p.MULT == 0) return u"MULT";
    const auto [WD, WS, dSG] = WidthsOf(p);
    if (!(WD > 0)) return u"WD";
    // WS > 0 means PD - PG > 2 LGS + WG, and WD > 0 gives PD - dSG > 0: the
    // distances of the pair sums and dSG are then positive for every k.
    if (!(WS > 0)) return u"WS";
    if (!(p.NDF * p.PD - dSG > 0)) return u"NDF*PD-dSG";
    return nullptr;
}

namespace {

// A first-derivative output with exactly the listed partials present (zero
// ones included): pairs of branch and partial.
template <std::size_t N>
KNLVar WithPartials(double value, const std::pair<int, double> (&partials)[N]) {
    KNLVar r(0.0, 0, 1);
    r.SetMaxDepVar(KGaNInterconnectEquations::N);
    r.AddToValue(value);
    for (const auto& [branch, d] : partials) r.AddToDeriv(branch - 1, d);
    return r;
}

}  // namespace

void KGaNInterconnectEquations::FirstOrder(const Params& p, const double* V, KNLVar* I, KNLVar* Q) {
    const GaNInterconnectResistanceFactors f = GaNInterconnectFactors(p);
    const GaNInterconnectInductances L = Q ? GaNInterconnectInductanceMatrix(p) : GaNInterconnectInductances{};
    const GaNInterconnectResistances<double> R = GaNInterconnectSeriesResistances(p, f, V[1]);
    const GaNInterconnectValues<double> r = GaNInterconnectValuesOf(p, R, L, V, Q != nullptr);
    const GaNInterconnectPartials d = GaNInterconnectPartialsOf(p, f, R, V);
    I[1] = WithPartials(r.I1, {{1, d.dI1_1}, {5, d.dI1_5}, {6, d.dI1_6}, {7, d.dI1_7}});
    I[5] = WithPartials(r.I5, {{1, d.dI5_1}, {5, d.dI5_5}});
    I[6] = WithPartials(r.I6, {{1, d.dI6_1}, {6, d.dI6_6}});
    I[7] = WithPartials(r.I7, {{1, d.dI7_1}, {7, d.dI7_7}});
    if (Q) {
        const double M = p.MULT;
        Q[2] = WithPartials(r.Q2, {{2, L.GG / M}, {3, L.GD / M}, {4, L.GS / M}});
        Q[3] = WithPartials(r.Q3, {{2, L.GD / M}, {3, L.DD / M}, {4, L.DS / M}});
        Q[4] = WithPartials(r.Q4, {{2, L.GS / M}, {3, L.DS / M}, {4, L.SS / M}});
    }
}
