/*
 * Computes the quantities the GaN core equations read that do not depend on the branch voltages.
 * PrepareJunction fills GaNJunctionQuantities from the parameters alone. PrepareCore fills
 * GaNCoreQuantities for one thermal-node rise, and that rise is its only input that can carry
 * partials. Parameters are first limited with AtLeast or InRange, then scaled with temperature. In
 * PrepareJunction, ScaleComponent must run for BOT, STI and GAT before LimitSide, because
 * LimitSide reads the scaled ISAT and VBI of all three components.
 */
#include "GaNCorePreparation.h"

#include <algorithm>
#include <cmath>

#include "GaNCoreEqDual.h"
#include "K_VADaziz_VA_Imp.h"

namespace {
// The limit of a parameter from below: L also when P is not a number.
double AtLeast(double P, double L) { return P > L ? P : L; }

// The limit of a parameter to [L, U]: L also when P is not a number.
double InRange(double P, double L, double U) {
    // !(P > L) is also true for NaN, so NaN gives L. For example InRange(NaN, 0.05, 0.95) is 0.05
    // and InRange(2, 0.05, 0.95) is 0.95.
    if (!(P > L)) return L;
    return P >= U ? U : P;
}

// A NaN TRJ also fails the comparison and gives -250.
double TRJCOf(const K_VADaziz_VA_Imp& p) { return p.TRJ > -250 ? p.TRJ : -250; }

// The temperature scaling of one junction component (BOT, STI or GAT): its
// limited and raw parameters in, its scaled quantities out.
struct JunctionComponent {
    // The first ten members are inputs held by value. The references bind to fields of a
    // GaNJunctionQuantities, so a struct passed by value still writes its results into j. The
    // braced lists at the call sites must follow this member order.
    double VBIR, P, IDSATR, CJOR, MEFFTAT, PBR, VBR;
    double PHIG, STFBBT, FBBTR;
    double &NIR, &ISAT, &VBI, &INVVBI, &ONEMP, &INVONEMP, &CJ, &QJPREF, &CJ2, &INVVBIR, &NEHALF, &TAT, &FBBT,
        &BRF, &INVVBR, &BRSLOPE;
};

// The temperatures of the junction and the constants of the scaling.
struct JunctionTemperatures {
    double TJRATIO, INVVTHERMJR, EGSHIFTR, EGSHIFT, TJRATIO15, TWOVTHERMJ;
};

void ScaleComponent(const GaNJunctionQuantities& j, const JunctionTemperatures& t, JunctionComponent c) {
    const double GAPT = c.PHIG + t.EGSHIFT;
    // At TJ equal to TRJK, EGSHIFT equals EGSHIFTR and the two inverse thermal voltages agree, so
    // the exponent is 0. NIR is then 1 and ISAT equals IDSATR.
    c.NIR = std::exp(0.5 * ((c.PHIG + t.EGSHIFTR) * t.INVVTHERMJR - j.INVVTHERMJ * GAPT)) * t.TJRATIO15;
    c.ISAT = c.IDSATR * c.NIR * c.NIR;
    // At the reference temperature VBIT is VBIR, because log(NIR) is 0. The softplus below gives
    // VBI of about VBIT when VBIT is well above 0.05 and about 0.05 when it is well below. At VBIT
    // = 0.05 it gives 0.05 + VTHERMJ ln 2.
    const double VBIT = t.TJRATIO * c.VBIR - std::log(c.NIR) * t.TWOVTHERMJ;
    // A smooth lower limit of 0.05.
    c.VBI = std::log(std::exp((0.05 - VBIT) * j.INVVTHERMJ) + 1.0) * j.VTHERMJ + VBIT;
    c.INVVBI = 1 / c.VBI;
    c.ONEMP = 1 - c.P;
    c.INVONEMP = 1 / (1 - c.P);
    // CJ is CJOR (VBIR/VBI)^P, so it equals CJOR whenever VBI equals VBIR. P lies in [0.05, 0.95],
    // so 1 - P is at least 0.05 and INVONEMP is finite.
    c.CJ = std::pow(c.INVVBI * c.VBIR, c.P) * c.CJOR;
    c.QJPREF = (c.VBI * c.CJ) * c.INVONEMP;
    c.CJ2 = c.CJ * 2.0;
    c.INVVBIR = 1 / c.VBIR;
    // EHALF is half the scaled gap but never less than VTHERMJ, so NEHALF is at least 1.
    const double EHALF = 0.5 * GAPT > j.VTHERMJ ? 0.5 * GAPT : j.VTHERMJ;
    c.NEHALF = EHALF * j.INVVTHERMJ;
    // TAT equals EHALF^1.5 times the square root of MEFFTAT, times constants. MEFFTAT is at least
    // 0.01.
    c.TAT = std::sqrt(EHALF * (EHALF * EHALF) * (((c.MEFFTAT * 32.0) * 9.109383e-31) * 1.602192e-19)) / 3.163716e-34;
    c.FBBT = (c.STFBBT * j.DTJ + 1) * c.FBBTR;
    // PBR is at least 0.1, so 0.999^PBR is below 1 and the denominator is positive. For example
    // PBR = 1 gives BRF = 1000.
    c.BRF = 1 / (1 - std::pow(0.999, c.PBR));
    c.INVVBR = 1 / c.VBR;
    // With PBR = 1 and VBR = 1, BRSLOPE is -(1 · 1000² · 1 / 1) = -1e6.
    c.BRSLOPE = -((std::pow(0.999, c.PBR - 1) * (c.BRF * c.BRF)) * c.PBR * c.INVVBR);
}

// The voltage limits of one side of the junction (source or drain) from its
// geometry: bottom area, STI-edge and gate-edge lengths.
struct JunctionSide {
    // The references work as in JunctionComponent: they write the side limits into fields of j.
    double AB, LS, LG;
    double &VJLIM, &VBIMIN, &VBIMIN10, &VFWD, &VBIRMIN;
};

void LimitSide(const GaNJunctionQuantities& j, JunctionSide s) {
    // The voltage at which a component's ideal current reaches IMAX.
    const auto vMax = [&j](double size, double isat) {
        // A zero size, or a zero saturation current, gives 1e8, which keeps that component out of
        // the minimum. IMAX 1e-3 with size·isat 1e-15 gives about 27.6 VTHERMJ.
        return size * isat > 0 ? j.VTHERMJ * std::log(j.IMAX / (size * isat) + 1) : 1.0e8;
    };
    const double VMAXBOT = vMax(s.AB, j.ISATBOT);
    const double VMAXSTI = vMax(s.LS, j.ISATSTI);
    const double VMAXGAT = vMax(s.LG, j.ISATGAT);
    s.VJLIM = std::min({VMAXBOT, VMAXSTI, VMAXGAT});
    // A component the side does not have counts with the sum of the others.
    const double VBIEFFBOT = s.AB != 0 ? j.VBIBOT : j.VBISTI + j.VBIGAT;
    const double VBIEFFSTI = s.LS != 0 ? j.VBISTI : j.VBIGAT + j.VBIBOT;
    const double VBIEFFGAT = s.LG != 0 ? j.VBIGAT : j.VBISTI + j.VBIBOT;
    s.VBIMIN = std::min({VBIEFFBOT, VBIEFFSTI, VBIEFFGAT});
    s.VBIMIN10 = 0.1 * s.VBIMIN;
    s.VFWD = 0;
    // When several components match VBIMIN, the last match wins, so GAT overrides STI and STI
    // overrides BOT. If VBIMIN came from a sum that equals none of the three, VFWD stays 0. P =
    // 0.5 gives VFWD = 0.75 VBI.
    if (j.VBIBOT == s.VBIMIN) s.VFWD = (1 - std::pow(2.0, -1.0 / j.PBOT)) * j.VBIBOT;
    if (j.VBISTI == s.VBIMIN) s.VFWD = (1 - std::pow(2.0, -1.0 / j.PSTI)) * j.VBISTI;
    if (j.VBIGAT == s.VBIMIN) s.VFWD = (1 - std::pow(2.0, -1.0 / j.PGAT)) * j.VBIGAT;
    const double VBIREFFBOT = s.AB != 0 ? j.VBIRBOT : j.VBIRSTI + j.VBIRGAT;
    const double VBIREFFSTI = s.LS != 0 ? j.VBIRSTI : j.VBIRGAT + j.VBIRBOT;
    const double VBIREFFGAT = s.LG != 0 ? j.VBIRGAT : j.VBIRSTI + j.VBIRBOT;
    // Each VBIR is at least 0.05, so VBIRMIN is at least 0.
    s.VBIRMIN = std::min({VBIREFFBOT, VBIREFFSTI, VBIREFFGAT}) - 0.05;
}

// Negative values and NaN both give 0.
double Positive(double x) { return x > 0 ? x : 0; }
}  // namespace

void PrepareJunction(const K_VADaziz_VA_Imp& p, GaNJunctionQuantities& j) {
    // The reset keeps geometry and side limits at 0 when SWJUNCAP is 0, even if j held values from
    // an earlier call.
    j = GaNJunctionQuantities{};
    j.TRJC = TRJCOf(p);

    j.IMAX = AtLeast(p.IMAX, 1e-12);
    j.CJORBOT = AtLeast(p.CJORBOT, 1e-12);
    j.CJORSTI = AtLeast(p.CJORSTI, 1e-18);
    j.CJORGAT = AtLeast(p.CJORGAT, 1e-18);
    j.VBIRBOT = AtLeast(p.VBIRBOT, 0.05);
    j.VBIRSTI = AtLeast(p.VBIRSTI, 0.05);
    j.VBIRGAT = AtLeast(p.VBIRGAT, 0.05);
    j.PBOT = InRange(p.PBOT, 0.05, 0.95);
    j.PSTI = InRange(p.PSTI, 0.05, 0.95);
    j.PGAT = InRange(p.PGAT, 0.05, 0.95);
    j.IDSATRBOT = AtLeast(p.IDSATRBOT, 0);
    j.IDSATRSTI = AtLeast(p.IDSATRSTI, 0);
    j.IDSATRGAT = AtLeast(p.IDSATRGAT, 0);
    j.CSRHBOT = AtLeast(p.CSRHBOT, 0);
    j.CSRHSTI = AtLeast(p.CSRHSTI, 0);
    j.CSRHGAT = AtLeast(p.CSRHGAT, 0);
    j.XJUNSTI = AtLeast(p.XJUNSTI, 1e-09);
    j.XJUNGAT = AtLeast(p.XJUNGAT, 1e-09);
    j.CTATBOT = AtLeast(p.CTATBOT, 0);
    j.CTATSTI = AtLeast(p.CTATSTI, 0);
    j.CTATGAT = AtLeast(p.CTATGAT, 0);
    j.MEFFTATBOT = AtLeast(p.MEFFTATBOT, 0.01);
    j.MEFFTATSTI = AtLeast(p.MEFFTATSTI, 0.01);
    j.MEFFTATGAT = AtLeast(p.MEFFTATGAT, 0.01);
    j.CBBTBOT = AtLeast(p.CBBTBOT, 0);
    j.CBBTSTI = AtLeast(p.CBBTSTI, 0);
    j.CBBTGAT = AtLeast(p.CBBTGAT, 0);
    j.VBRBOT = AtLeast(p.VBRBOT, 0.1);
    j.VBRSTI = AtLeast(p.VBRSTI, 0.1);
    j.VBRGAT = AtLeast(p.VBRGAT, 0.1);
    j.PBRBOT = AtLeast(p.PBRBOT, 0.1);
    j.PBRSTI = AtLeast(p.PBRSTI, 0.1);
    j.PBRGAT = AtLeast(p.PBRGAT, 0.1);

    // The junction's temperature leaves out the thermal node's rise; its
    // lower limit is -250 degrees Celsius.
    j.TRJK = j.TRJC + 273.15;
    const double sum = p.SIMULATION_TEMPERATURE + p.DTA;
    j.TJ = sum > 23.149999999999977 ? sum : 23.149999999999977;
    JunctionTemperatures t{};
    // TJ is in kelvin and leaves out vTint, unlike TDEV in PrepareCore.
    t.TJRATIO = j.TJ / j.TRJK;
    // 8.617263099553611e-05 is 1.380651e-23 / 1.602192e-19.
    j.VTHERMJR = j.TRJK * 8.617263099553611e-05;
    t.INVVTHERMJR = 1 / j.VTHERMJR;
    j.VTHERMJ = 8.617263099553611e-05 * j.TJ;
    j.INVVTHERMJ = 1 / j.VTHERMJ;
    // At 300 K the shift is -0.000702 · 90000 / 1408, about -0.0449.
    t.EGSHIFTR = -((j.TRJK * 0.000702) * j.TRJK) / (j.TRJK + 1108.0);
    t.EGSHIFT = -((0.000702 * j.TJ) * j.TJ) / (1108.0 + j.TJ);
    t.TJRATIO15 = std::pow(j.TJ / j.TRJK, 1.5);
    t.TWOVTHERMJ = j.VTHERMJ + j.VTHERMJ;
    // DTJ scales only FBBT, through each component's STFBBT.
    j.DTJ = j.TJ - j.TRJK;

    // These calls must follow the thermal voltages above, which ScaleComponent reads from j and t.
    ScaleComponent(j, t,
                   {j.VBIRBOT, j.PBOT, j.IDSATRBOT, j.CJORBOT, j.MEFFTATBOT, j.PBRBOT, j.VBRBOT, p.PHIGBOT,
                    p.STFBBTBOT, p.FBBTRBOT, j.NIRBOT, j.ISATBOT, j.VBIBOT, j.INVVBIBOT, j.ONEMPBOT,
                    j.INVONEMPBOT, j.CJBOT, j.QJPREFBOT, j.CJ2BOT, j.INVVBIRBOT, j.NEHALFBOT, j.TATBOT, j.FBBTBOT,
                    j.BRFBOT, j.INVVBRBOT, j.BRSLOPEBOT});
    ScaleComponent(j, t,
                   {j.VBIRSTI, j.PSTI, j.IDSATRSTI, j.CJORSTI, j.MEFFTATSTI, j.PBRSTI, j.VBRSTI, p.PHIGSTI,
                    p.STFBBTSTI, p.FBBTRSTI, j.NIRSTI, j.ISATSTI, j.VBISTI, j.INVVBISTI, j.ONEMPSTI,
                    j.INVONEMPSTI, j.CJSTI, j.QJPREFSTI, j.CJ2STI, j.INVVBIRSTI, j.NEHALFSTI, j.TATSTI, j.FBBTSTI,
                    j.BRFSTI, j.INVVBRSTI, j.BRSLOPESTI});
    ScaleComponent(j, t,
                   {j.VBIRGAT, j.PGAT, j.IDSATRGAT, j.CJORGAT, j.MEFFTATGAT, j.PBRGAT, j.VBRGAT, p.PHIGGAT,
                    p.STFBBTGAT, p.FBBTRGAT, j.NIRGAT, j.ISATGAT, j.VBIGAT, j.INVVBIGAT, j.ONEMPGAT,
                    j.INVONEMPGAT, j.CJGAT, j.QJPREFGAT, j.CJ2GAT, j.INVVBIRGAT, j.NEHALFGAT, j.TATGAT, j.FBBTGAT,
                    j.BRFGAT, j.INVVBRGAT, j.BRSLOPEGAT});
    // The depletion widths differ in form: the bottom has no junction depth.
    j.WDEPBOT = 1.045e-10 / j.CJORBOT;
    j.WDEPSTI = (j.XJUNSTI * 1.045e-10) / j.CJORSTI;
    j.WDEPGAT = (1.045e-10 * j.XJUNGAT) / j.CJORGAT;
    j.INVWDEPBOT = 1 / j.WDEPBOT;
    j.INVWDEPSTI = 1 / j.WDEPSTI;
    j.INVWDEPGAT = 1 / j.WDEPGAT;
    // 0.5178164097564^(-2) as the model writes an integer power.
    j.ATAT1 = (4.539267000000001 - 1 / (0.5178164097564 * 0.5178164097564)) / 3.0;
    j.ATAT2 = 0.7078534000000001 - j.ATAT1;

    // Geometry by SWJUNCAP; without junctions (0) every side limit stays 0.
    if (p.SWJUNCAP == 0) return;
    // With SWJUNCAP 2, AS, AD, PS and PD pass through Positive, but JW sets both gate-edge lengths
    // as given.
    if (p.SWJUNCAP == 2) {
        j.ABSRC = Positive(p.AS);
        j.LSSRC = Positive(p.PS);
        j.LGSRC = p.JW;
        j.ABDRN = Positive(p.AD);
        j.LSDRN = Positive(p.PD);
        j.LGDRN = p.JW;
    } else if (p.SWJUNCAP == 3) {
        // The perimeters include the gate edge.
        j.ABSRC = Positive(p.AS);
        j.ABDRN = Positive(p.AD);
        // PS = 10e-6 and JW = 4e-6 give LSSRC = 6e-6. If JW exceeds PS, LSSRC becomes 0.
        j.LSSRC = Positive(p.PS - p.JW);
        j.LGSRC = p.JW;
        j.LSDRN = Positive(p.PD - p.JW);
        j.LGDRN = p.JW;
    } else {
        // Any SWJUNCAP other than 0, 2 or 3 reads the explicit per-side geometry parameters.
        j.ABSRC = Positive(p.ABSOURCE);
        j.LSSRC = Positive(p.LSSOURCE);
        j.LGSRC = Positive(p.LGSOURCE);
        j.ABDRN = Positive(p.ABDRAIN);
        j.LSDRN = Positive(p.LSDRAIN);
        j.LGDRN = Positive(p.LGDRAIN);
    }
    // The source side uses the S limits and the drain side the D limits. Both read the component
    // values scaled above.
    LimitSide(j, {j.ABSRC, j.LSSRC, j.LGSRC, j.VJLIMS, j.VBIMINS, j.VBIMIN10S, j.VFWDS, j.VBIRMINS});
    LimitSide(j, {j.ABDRN, j.LSDRN, j.LGDRN, j.VJLIMD, j.VBIMIND, j.VBIMIN10D, j.VFWDD, j.VBIRMIND});
}

// T is double, KNLVar or a one-lane dual. Only vTint carries partials, so every quantity built
// from TDEV carries them too. Quantities from parameters alone are wrapped as T constants.
template <class T>
void PrepareCore(const K_VADaziz_VA_Imp& p, const T& vTint, GaNCoreQuantities<T>& q) {
    using std::pow;
    using std::sqrt;

    // Entry: multiplier, type and temperatures.
    q.MULTE = T(p.MULT > 0 ? p.MULT : 0);
    // A NaN TYPE fails the comparison and gives -1.
    q.TYPESIGN = p.TYPE >= 0 ? 1 : -1;
    // TR is limited at -273 degrees Celsius, and a NaN TR also gives -273.
    const double TRC = p.TR > -273 ? p.TR : -273;
    const double TREFK = TRC + 273.15;
    q.TREFK = T(TREFK);
    q.TDEV = (p.SIMULATION_TEMPERATURE + p.DTA) + vTint;
    q.DELTAT = q.TDEV - TREFK;
    q.TRATIO = q.TDEV / TREFK;
    q.TRATIOINV = TREFK / q.TDEV;
    q.VTHERM = (1.380651e-23 * q.TDEV) / 1.602192e-19;
    q.INVVTHERM = 1.0 / q.VTHERM;
    // At TDEV = 300 the gap is 1.179 - 0.027075 - 0.02745 = 1.124475.
    q.EGAP = (1.179 - q.TDEV * 9.025e-05) - q.TDEV * q.TDEV * 3.05e-07;
    q.TRJC = T(TRJCOf(p));

    // Limits of the channel parameters.
    const double TOX = AtLeast(p.TOX, 1e-10);
    const double KO = AtLeast(p.KO, 1e-12);
    const double PHIB = AtLeast(p.PHIB, 1e-12);
    const double NP = AtLeast(p.NP, 0);
    const double QMC = AtLeast(p.QMC, 0);
    const double CT = AtLeast(p.CT, 0);
    const double TOXOV = AtLeast(p.TOXOV, 1e-10);
    const double NOV = InRange(p.NOV, 1e+20, 1e+27);
    const double BETN = AtLeast(p.BETN, 0);
    const double MUE = AtLeast(p.MUE, 1e-20);
    const double THEMU = AtLeast(p.THEMU, 0);
    const double CS = AtLeast(p.CS, 0);
    const double XCOR = AtLeast(p.XCOR, 0);
    const double FETA = AtLeast(p.FETA, 0);
    const double RS = AtLeast(p.RS, 0);
    const double THESAT = AtLeast(p.THESAT, 0);
    const double AX = AtLeast(p.AX, 2.0);
    const double VP = AtLeast(p.VP, 1e-10);
    const double A2 = AtLeast(p.A2, 0);
    const double GCO = InRange(p.GCO, -10.0, 10.0);
    const double IGINV = AtLeast(p.IGINV, 0);
    const double IGOV = AtLeast(p.IGOV, 0);
    const double GC2 = InRange(p.GC2, 0, 10.0);
    const double GC3 = InRange(p.GC3, -10.0, 10.0);
    const double CHIB = AtLeast(p.CHIB, 1);
    const double AGIDL = AtLeast(p.AGIDL, 0);
    const double BGIDL = AtLeast(p.BGIDL, 0);
    const double FNT = AtLeast(p.FNT, 0);
    q.TOX = T(TOX);
    q.KO = T(KO);
    q.NSLP = T(AtLeast(p.NSLP, 0.001));
    q.DNSUB = T(InRange(p.DNSUB, 0, 1));
    q.PHIB = T(PHIB);
    q.NP = T(NP);
    q.QMC = T(QMC);
    q.CT = T(CT);
    q.TOXOV = T(TOXOV);
    q.NOV = T(NOV);
    q.CF = T(AtLeast(p.CF, 0));
    q.CFB = T(InRange(p.CFB, 0, 1));
    q.BETN = T(BETN);
    q.MUE = T(MUE);
    q.THEMU = T(THEMU);
    q.CS = T(CS);
    q.XCOR = T(XCOR);
    q.FETA = T(FETA);
    q.RS = T(RS);
    q.THESAT = T(THESAT);
    q.RSB = T(InRange(p.RSB, -0.5, 1));
    q.THESATB = T(InRange(p.THESATB, -0.5, 1));
    q.RSG = T(AtLeast(p.RSG, -0.5));
    q.THESATG = T(AtLeast(p.THESATG, -0.5));
    q.AX = T(AX);
    q.ALP = T(AtLeast(p.ALP, 0));
    q.ALP1 = T(AtLeast(p.ALP1, 0));
    q.ALP2 = T(AtLeast(p.ALP2, 0));
    q.VP = T(VP);
    q.A1 = T(AtLeast(p.A1, 0));
    q.A2 = T(A2);
    q.A3 = T(AtLeast(p.A3, 0));
    q.A4 = T(AtLeast(p.A4, 0));
    q.GCO = T(GCO);
    q.IGINV = T(IGINV);
    q.IGOV = T(IGOV);
    q.GC2 = T(GC2);
    q.GC3 = T(GC3);
    q.CHIB = T(CHIB);
    q.AGIDL = T(AGIDL);
    q.BGIDL = T(BGIDL);
    q.COX = T(AtLeast(p.COX, 0));
    q.CGOV = T(AtLeast(p.CGOV, 0));
    q.CGBOV = T(AtLeast(p.CGBOV, 0));
    q.CFR = T(AtLeast(p.CFR, 0));
    q.FNT = T(FNT);
    q.NFAL = T(AtLeast(p.NFA, 0));
    q.NFBL = T(AtLeast(p.NFB, 0));
    q.NFCL = T(AtLeast(p.NFC, 0));

    // Temperature-scaled and normalised quantities.
    q.VTHERMCT = ((CT * q.TRATIOINV) + 1) * q.VTHERM;
    q.INVVTHERMCT = 1.0 / q.VTHERMCT;
    q.VFBT = p.VFB + p.STVFB * q.DELTAT;
    q.BPOT = SmoothPositivePart(q.DELTAT * p.STPHIB + PHIB, 1e-06);
    const double COXAREA = p.EPSOX / TOX;
    q.COXAREA = T(COXAREA);
    q.KOT = sqrt(q.INVVTHERM) * KO;
    // The effective doping is the largest of NP, 8e7/TOX² and 3e25. With NP = 0, GPOLY is 0.
    if (NP > 0) {
        const double NPMIN = 80000000.0 / (TOX * TOX);
        const double NPL = NPMIN < NP ? NP : NPMIN;
        const double NPEFF = 3e+25 > NPL ? 3e+25 : NPL;
        q.GPOLY = ((COXAREA + COXAREA) * COXAREA * q.VTHERM) / ((NPEFF * 1.602192e-19) * 1.045e-10);
    } else {
        q.GPOLY = T(0.0);
    }
    q.VTHERMSQ100 = q.VTHERM * (q.VTHERM * 100.0);
    double QMSHIFT = 0;
    if (QMC > 0) {
        QMSHIFT = pow(COXAREA, 0.6666667) * (QMC * 2.3807972);
        if (q.TYPESIGN == -1) QMSHIFT = QMSHIFT * 1.2514650134837189;
    }
    q.QMSHIFT = T(QMSHIFT);
    q.SQRTBPOT = sqrt(q.BPOT);
    q.BPOT95 = 0.95 * q.BPOT;
    // BPOTEPSSQ is (0.05 BPOT)², so BPOTLIM is 0.925 BPOT. For BPOT > 0, BPOTLIMNEG is 0.5 (0.925
    // - √0.858125) BPOT, about -0.000675 BPOT.
    q.BPOTEPSSQ = q.BPOT * (0.0025 * q.BPOT);
    q.BPOTLIM = q.BPOT95 - 0.5 * sqrt(q.BPOTEPSSQ);
    q.BPOTLIMNEG = 0.5 * (q.BPOTLIM - sqrt(q.BPOTLIM * q.BPOTLIM + q.BPOTEPSSQ));
    q.KOV = sqrt(((NOV * 3.204384e-19) * 1.045e-10) * q.INVVTHERM) / (p.EPSOX / TOXOV);
    q.KOVSQ = q.KOV * q.KOV;
    q.KOVFACT = q.KOV * 0.7071068 + 1;
    q.INVKOVFACT = 1.0 / q.KOVFACT;
    q.KOVFACTEPS = q.KOVFACT * 1e-05;
    // Each pow of TRATIOINV or TRATIO is 1 at TDEV = TREFK. These quantities then take their
    // unscaled values, BETNT being COXAREA · BETN.
    q.BETNT = pow(q.TRATIOINV, p.STBET) * (COXAREA * BETN);
    q.THEMUT = pow(q.TRATIOINV, p.STTHEMU) * THEMU;
    q.MUET = pow(q.TRATIOINV, p.STMUE) * MUE;
    q.CST = pow(q.TRATIOINV, p.STCS) * CS;
    q.XCORT = pow(q.TRATIOINV, p.STXCOR) * XCOR;
    q.COXRATIO = T((COXAREA * 1e-08) / 1.045e-10);
    q.ETAMOB = T(q.TYPESIGN == -1 ? FETA * 0.3333333 : 0.5 * FETA);
    // RST carries the factor 2 BETNT on top of the temperature-scaled RS.
    q.RST = (pow(q.TRATIOINV, p.STRS) * RS) * (q.BETNT + q.BETNT);
    q.THESATT = pow(q.TRATIOINV, p.STTHESAT) * THESAT;
    q.VTHERMCTLN50 = q.VTHERMCT * 3.912023;
    q.INVAX = T(1 / AX);
    q.INVVP = T(1 / VP);
    q.A2T = pow(q.TRATIO, p.STA2) * A2;
    q.IGINVT = IGINV * pow(q.TRATIO, p.STIG);
    q.IGOVT = pow(q.TRATIO, p.STIG) * IGOV;
    q.INVCHIB = T(1 / CHIB);
    q.BTUN = T(TOX * ((sqrt(CHIB * 2.9189961135072e-49) * 1.3333332) / 1.054572e-34));
    q.BTUNOV = T(((sqrt(CHIB * 2.9189961135072e-49) * 1.3333332) / 1.054572e-34) * TOXOV);
    // GC3 lies in [-10, 10]. GCQ is nonzero only when GC3 < 0, so GC3 = 0 never divides.
    q.GCQ = T(GC3 < 0 ? (GC2 * -0.495) / GC3 : 0);
    q.BPOTEG = (q.BPOT + q.EGAP) * 0.5;
    q.GCOVTCT = q.VTHERMCT * GCO;
    q.GCOVT = GCO * q.VTHERM;
    q.AGIDLT = T((AGIDL * 4e-18) / (TOXOV * TOXOV));
    // X = 1 + DELTAT · STBGIDL is limited at zero by value before it scales BGIDL.
    const T X = q.DELTAT * p.STBGIDL + 1.0;
    q.BGIDLT = ((SelectIfAny(VaValue(X) > 0, 0, X, T(0.0)) * BGIDL) * TOXOV) * 500000000.0;
    q.NOISETH = ((FNT * 4.0) * 1.380651e-23) * q.TDEV;
    q.INVKOVFACT2 = 1.0 / (q.KOV * 0.7324649 + 1.25);
}

// The template body lives here, so other translation units can use PrepareCore only with these
// three value types.
template void PrepareCore<double>(const K_VADaziz_VA_Imp&, const double&, GaNCoreQuantities<double>&);
template void PrepareCore<KNLVar>(const K_VADaziz_VA_Imp&, const KNLVar&, GaNCoreQuantities<KNLVar>&);
template void PrepareCore<GaNCoreDual<1>>(const K_VADaziz_VA_Imp&, const GaNCoreDual<1>&,
                                          GaNCoreQuantities<GaNCoreDual<1>>&);
