#pragma once
// The bulk-source and bulk-drain junctions of the GaN core. Each is made of
// three components, BOT (area), STI (perimeter) and GAT (gate-edge
// perimeter); each component has a current per unit of geometry (ideal,
// generation, trap-assisted and band-to-band tunnelling terms, times an
// avalanche factor) and a charge per unit of geometry, and the side weights
// them with its geometry. Per device, before the multiplier and type sign.
#include "GaNCoreEqFunctions.h"
#include "GaNCorePreparation.h"

// The prepared constants of one junction component.
struct GaNJunctionComponent {
    double P, ONEMP, INVONEMP, VBI, INVVBI, CJ2, QJPREF, ISAT, NIR;
    double CSRH, CTAT, CBBT, VBIR, INVVBIR, WDEP, INVWDEP, TAT, NEHALF;
    double FBBT, VBR, INVVBR, PBR, BRSLOPE, BRF;
};

// The junction quantities of the components in the order BOT, STI, GAT.
struct GaNJunctionComponents {
    GaNJunctionComponent BOT, STI, GAT;

    explicit GaNJunctionComponents(const GaNJunctionQuantities& j)
#define GAN_JUNCTION_COMPONENT(C)                                                                                    \
    GaNJunctionComponent {                                                                                          \
        j.P##C, j.ONEMP##C, j.INVONEMP##C, j.VBI##C, j.INVVBI##C, j.CJ2##C, j.QJPREF##C, j.ISAT##C, j.NIR##C,         \
            j.CSRH##C, j.CTAT##C, j.CBBT##C, j.VBIR##C, j.INVVBIR##C, j.WDEP##C, j.INVWDEP##C, j.TAT##C, j.NEHALF##C, \
            j.FBBT##C, j.VBR##C, j.INVVBR##C, j.PBR##C, j.BRSLOPE##C, j.BRF##C                                       \
    }
        : BOT(GAN_JUNCTION_COMPONENT(BOT)), STI(GAN_JUNCTION_COMPONENT(STI)), GAT(GAN_JUNCTION_COMPONENT(GAT)) {
    }
#undef GAN_JUNCTION_COMPONENT
};

// The geometry and voltage limits of one side.
struct GaNJunctionSide {
    double AB, LS, LG;
    double VJLIM, VBIMIN, VBIMIN10, VFWD, VBIRMIN;
};

inline GaNJunctionSide SourceJunctionSide(const GaNJunctionQuantities& j) {
    return {j.ABSRC, j.LSSRC, j.LGSRC, j.VJLIMS, j.VBIMINS, j.VBIMIN10S, j.VFWDS, j.VBIRMINS};
}

inline GaNJunctionSide DrainJunctionSide(const GaNJunctionQuantities& j) {
    return {j.ABDRN, j.LSDRN, j.LGDRN, j.VJLIMD, j.VBIMIND, j.VBIMIN10D, j.VFWDD, j.VBIRMIND};
}

// The bias-dependent quantities of one side that its components share.
template <class T>
struct GaNJunctionBias {
    T VJ{}, VJV{}, EXM1{}, EH{}, VFB2{}, VJSRH{}, VJBBT{}, VJAV{};
};

template <class T>
struct GaNJunctionResult {
    T I{}, Q{};
};

template <class T>
GaNJunctionBias<T> ConditionJunction(const GaNJunctionQuantities& j, const GaNJunctionSide& s, const T& VJ) {
    GaNJunctionBias<T> r;
    r.VJ = VJ;
    const T VJT = (s.VBIMIN10 / s.VFWD) * s.VBIMIN10 + VJ;
    const T Q = (VJ * s.VFWD) / ((Sqrt((s.VBIMIN10 * s.VBIMIN10) * 4.0 + Sq(s.VFWD - VJT)) + s.VFWD) + VJT);
    r.VJV = Q + Q;
    T EXJ;
    if (VaValue(VJ) < s.VJLIM) {
        r.EH = LimExpBoth((VJ * j.INVVTHERMJ) * 0.5);
        EXJ = r.EH * r.EH;
    } else {
        EXJ = LimExpBoth(j.INVVTHERMJ * s.VJLIM) * (1.0 + (VJ - s.VJLIM) * j.INVVTHERMJ);
        r.EH = Sqrt(EXJ);
    }
    r.EXM1 = EXJ - 1.0;
    const T EHI = 1.0 / r.EH;
    if (VaValue(VJ) > 0) {
        const T LFB = VaLn((Sqrt((1.0 + EHI) * (EHI + 3.0)) + EHI) + 2.0);
        r.VFB2 = LFB * j.VTHERMJ + LFB * j.VTHERMJ;
    } else {
        const T LFB = VaLn(((Sqrt((r.EH * 3.0 + 1.0) * (1.0 + r.EH)) + r.EH) + r.EH) + 1.0);
        r.VFB2 = (LFB * j.VTHERMJ + LFB * j.VTHERMJ) - VJ;
    }
    r.VJSRH = (((VJ + s.VBIMIN) - r.VFB2) -
               Sqrt((j.VTHERMJ * j.VTHERMJ) * 4.0 + Sq(VJ - (s.VBIMIN - r.VFB2)))) *
              0.5;
    r.VJBBT = ((VJ + s.VBIRMIN) - Sqrt(Sq(VJ - s.VBIRMIN) + (j.VTHERMJR * 4.0) * j.VTHERMJR)) * 0.5;
    r.VJAV = Smin(VJ, T(0.0), 4e-12);
    return r;
}

// x^p, by the square root when p is exactly 0.5.
template <class T>
T JunctionPower(const T& x, double p) {
    return p == 0.5 ? Sqrt(x) : VaPow(x, p);
}

// Current and charge per unit of geometry of component C at the side's bias.
template <class T>
GaNJunctionResult<T> ComponentJunction(const GaNJunctionQuantities& j, const GaNJunctionComponent& C,
                                       const GaNJunctionBias<T>& s) {
    const T& VJ = s.VJ;
    GaNJunctionResult<T> r;
    const T RQ = JunctionPower(1.0 - s.VJV * C.INVVBI, C.ONEMP);
    r.Q = (VJ - s.VJV) * C.CJ2 + (1.0 - RQ) * C.QJPREF;
    const T IID = C.ISAT * s.EXM1;

    T ISRH{}, ITAT{};
    if (!(C.CSRH == 0 && C.CTAT == 0)) {
        const T VDEP = C.VBI - s.VJSRH;
        const T FS = 1.0 - Sqrt(1.0 - s.VFB2 / VDEP);
        const T ZS = C.P == 0.5 ? FS : FS + (1.0 - (C.P + C.P)) * (((VaLn(FS) * FS) * FS) / (1.0 - FS) + FS);
        const T WD = JunctionPower(VDEP * C.INVVBIR, C.P) * C.WDEP;
        const T GSRH = ((s.EH - 1.0) * WD) * C.NIR;
        ISRH = (GSRH * ZS) * C.CSRH;
        if (C.CTAT != 0) {
            const T TQA = ((WD * C.ONEMP) / VDEP) * C.TAT;
            const T TQB = (C.NEHALF * 0.6666667) / TQA;
            const T TQB4 = ((TQB * TQB) * TQB) * TQB;
            const T TQC = Sqrt(TQB4 / (1.0 + TQB4));
            const T TQD = Sqrt(VaAbs(TQC));
            const T TQF = (TQC * TQD) * TQA;
            const double exponent = -(C.INVONEMP * C.P);
            const T TQE = exponent == -1 ? 1.0 / (TQF + 1.0) : VaPow(TQF + 1.0, exponent);
            const T TQG = (ZS * TQE) / (TQE + ZS);
            const T TQH = Sqrt((TQA / TQD) * 0.375);
            const T TQI = (((TQB * C.NEHALF) * TQD) - C.NEHALF * TQC) + TQF * 0.5;
            const T TQJ = TQH * ((((TQD * TQB) + (TQD * TQB)) - TQC) - 1.0);
            const bool positive = VaValue(TQJ) > 0;
            const T TQK = positive ? 1.0 / (TQJ * 0.5178164097564 + 1.0) : 1.0 / (1.0 - TQJ * 0.5178164097564);
            const T TQL =
                (((j.ATAT1 * TQK) * TQK + TQK * 0.2921466) + ((TQK * TQK) * TQK) * j.ATAT2) * LimExpLow(TQI - TQJ * TQJ);
            const T TQM = positive ? TQL : (LimExpLow(TQI) + LimExpLow(TQI)) - TQL;
            ITAT = (((((TQM * C.NEHALF) / TQH) * 0.886227) * GSRH) * TQG) * C.CTAT;
        }
    }

    T IBBT{};
    if (C.CBBT != 0) {
        const T VBB = C.VBIR - s.VJBBT;
        const T RB = JunctionPower(VBB * C.INVVBIR, C.P);
        const T EF = ((VBB * C.INVWDEP) / RB) * C.INVONEMP;
        IBBT = (((LimExpBoth(-(C.FBBT / EF)) * EF) * VJ) * EF) * C.CBBT;
    }

    T AVF;
    if (C.VBR > 1000) {
        AVF = T(1.0);
    } else if (VaValue(s.VJAV) <= (-0.999) * C.VBR) {
        AVF = (s.VJAV + C.VBR * 0.999) * C.BRSLOPE + C.BRF;
    } else {
        const T A = VaAbs(s.VJAV * C.INVVBR);
        const T APOW = C.PBR == 4 ? ((A * A) * A) * A : VaPow(A, C.PBR);
        AVF = 1.0 / (1.0 - APOW);
    }
    r.I = AVF * (((ISRH + IID) + ITAT) + IBBT);
    return r;
}

// The geometry-weighted junction current and charge of one side at the
// junction voltage VJ; 0 when the side has no geometry.
template <class T>
GaNJunctionResult<T> SideJunction(const GaNJunctionQuantities& j, const GaNJunctionComponents& components,
                                  const GaNJunctionSide& side, const T& VJ) {
    GaNJunctionResult<T> total;
    if (side.AB == 0 && side.LS == 0 && side.LG == 0) return total;
    const GaNJunctionBias<T> bias = ConditionJunction(j, side, VJ);
    const GaNJunctionResult<T> none;
    const GaNJunctionResult<T> bot = side.AB != 0 ? ComponentJunction(j, components.BOT, bias) : none;
    const GaNJunctionResult<T> sti = side.LS != 0 ? ComponentJunction(j, components.STI, bias) : none;
    const GaNJunctionResult<T> gat = side.LG != 0 ? ComponentJunction(j, components.GAT, bias) : none;
    total.I = (sti.I * side.LS + bot.I * side.AB) + gat.I * side.LG;
    total.Q = (sti.Q * side.LS + bot.Q * side.AB) + gat.Q * side.LG;
    return total;
}
