#pragma once
// The gate side of the GaN core: the surface potentials of the source and
// drain overlaps, the gate tunnelling currents (overlap currents and the
// gate-to-channel current with its partition into source, drain and bulk
// parts) and the gate-induced drain and source leakage. All currents are per
// device, before the multiplier and the type sign.
#include "GaNCoreCurrents.h"

template <class T>
struct GaNCoreOverlap {
    T XOVS{}, XOVD{}, VOVS{}, VOVD{};
};

template <class T>
struct GaNCoreGateCurrents {
    T IGOVS{}, IGOVD{}, IGCS{}, IGCD{}, IGB{}, IGC{};
    T FGC{}, PGC{};
    T IGS{}, IGD{};
    // Gate-induced leakage of the interchanged drain and source.
    T IGIDL{}, IGISL{};
};

// The normalised overlap potential term for XN = -(gate voltage) / VTHERM of
// one overlap region.
template <class T, class Q>
T OverlapPotential(const GaNCoreQuantities<Q>& q, const T& XN) {
    const T& KOV = q.KOV;
    const T& KOVSQ = q.KOVSQ;
    const double xn = VaValue(XN);
    if (std::fabs(xn) <= VaValue(q.KOVFACTEPS)) return -(XN * q.INVKOVFACT);
    if (xn < -VaValue(q.KOVFACTEPS)) {
        const T YGO = -XN;
        const T AO = (YGO * 1.25) * q.INVKOVFACT;
        const T Z0O = 0.5 * ((AO + 10.0) - Sqrt(Sq(AO - 6.0) + 64.0));
        const T PO = Sq(YGO - Z0O) + (Z0O + 1.0) * KOVSQ;
        const T QO = 2.0 * (YGO - Z0O) - KOVSQ;
        const T RO = Sq(QO + PO) / (VaLn(PO / KOVSQ) - Z0O);
        const T DO = (RO + (0.5 * QO) * QO) - PO;
        const T MO = (((QO + PO) / DO) * QO) * ((0.3333333 * QO) * QO - PO);
        const T Z1O = Z0O + ((QO + PO) * PO) / (DO + MO);
        const T EZO = VaExp(Z1O);
        const T FPO = (EZO - 1.0) * KOVSQ + 2.0 * (YGO - Z1O);
        const T FFO = Sq(YGO - Z1O) + ((Z1O + 1.0) - EZO) * KOVSQ;
        return Z1O + (2.0 * FFO) / (FPO + Sqrt(FPO * FPO - (4.0 * FFO) * (1.0 - (0.5 * KOVSQ) * EZO)));
    }
    const T X0O = (XN * q.INVKOVFACT) * ((q.INVKOVFACT2 * ((1.25 * q.KOVFACT) * q.INVKOVFACT2 - 1.0)) * XN + 1.0);
    const T EXO = LimExpLow(-X0O);
    const T Y0O = (XN + 0.5 * KOVSQ) - KOV * Sqrt((XN + 0.25 * KOVSQ) - (1.0 - EXO));
    const T ENO = LimExpLow(-Y0O);
    const T FPOP = (1.0 - ENO) * KOVSQ + 2.0 * (XN - Y0O);
    const T FFOP = Sq(XN - Y0O) - ((Y0O - 1.0) + ENO) * KOVSQ;
    return -(Y0O + (2.0 * FFOP) / (FPOP + Sqrt(FPOP * FPOP - (4.0 * FFOP) * (1.0 - (0.5 * KOVSQ) * ENO))));
}

// Overlap potentials and oxide voltages, computed only when an overlap
// current, the leakage or the overlap capacitance needs them.
template <class T, class Q>
void OverlapPotentials(const K_VADaziz_VA_Imp& p, const GaNCoreQuantities<Q>& q, const GaNCoreBiasQuantities<T>& b,
                       GaNCoreOverlap<T>& o) {
    const bool needed = (p.SWIGATE != 0 && VaValue(q.IGOVT) > 0) || (p.SWGIDL != 0 && VaValue(q.AGIDLT) > 0) ||
                        VaValue(q.CGOV) > 0;
    if (!needed) return;
    o.XOVS = OverlapPotential(q, b.XGSN);
    o.XOVD = OverlapPotential(q, b.XGDN);
    o.VOVS = -((b.XGSN + o.XOVS) * q.VTHERM);
    o.VOVD = -((b.XGDN + o.XOVD) * q.VTHERM);
}

// The tunnelling factor of an oxide voltage vox: sqrt(vox^2 + 1e-6) / CHIB,
// kept below GCQ by a smooth minimum when GC3 < 0.
template <class T, class Q>
T TunnellingField(const GaNCoreQuantities<Q>& q, const T& vox) {
    T xt = Sqrt(vox * vox + 1e-06) * q.INVCHIB;
    if (VaValue(q.GC3) < 0) xt = Smin(xt, T(q.GCQ), 1e-06);
    return xt;
}

// ln((A + 1) / (1 + B A)) * LimExpCub((XT (XT GC3 + GC2) - 1.5) btun) * scale:
// the current of one tunnelling region.
template <class T, class Q>
T TunnellingCurrent(const GaNCoreQuantities<Q>& q, const T& A, const T& B, const T& xt, const Q& btun,
                    const Q& scale) {
    return (VaLn((A + 1.0) / (1.0 + B * A)) * LimExpCub((xt * (xt * q.GC3 + q.GC2) - 1.5) * btun)) * scale;
}

// The overlap current of one side from its oxide voltage, overlap term and
// normalised gate voltage XN.
template <class T, class Q>
T OverlapGateCurrent(const GaNCoreQuantities<Q>& q, const T& vov, const T& xov, const T& XN) {
    const T M = Smin(T(0.0), vov + q.GCOVT, 0.01);
    const T XT = TunnellingField(q, vov);
    const T A = LimExpBoth((M * q.INVVTHERM + xov) + 3.0);
    const T B = LimExpBoth(XN);
    return TunnellingCurrent(q, A, B, XT, q.BTUNOV, q.IGOVT);
}

// FGC and PGC: the fraction of the gate-to-channel current that stays in the
// channel and its partition towards the drain.
template <class T, class Q>
void PartitionGateChannelCurrent(const GaNCoreQuantities<Q>& q, const GaNCoreChannel<T>& c, const T& XTC,
                                 GaNCoreGateCurrents<T>& g) {
    const T DGC = q.CHIB / ((q.GC2 + (q.GC3 + q.GC3) * XTC) * q.BTUN);
    const T UGC = DGC / c.HCHAN;
    const T ZGC = (c.DPSIV * 0.5) / DGC;
    const T WGC = ((1.0 - UGC) * UGC) * 0.5;
    const T VGC = 0.5 - WGC * 3.0;
    if (VaValue(ZGC) >= 0.001) {
        const T EZG = LimExpBoth(ZGC);
        const T SHZ = EZG - 1.0 / EZG;
        const T CHZ = EZG + 1.0 / EZG;
        const T IZ = 1.0 / ZGC;
        g.FGC = (((1.0 - UGC) * SHZ) * IZ + UGC * CHZ) * 0.5;
        g.PGC = ((g.FGC - SHZ * (WGC - (IZ * VGC) * IZ)) - (CHZ * VGC) * IZ) * 0.5;
    } else {
        const T Z2 = ZGC * ZGC;
        g.FGC = ((((Z2 * 0.1666667) * (UGC * 0.2 + 0.05)) + UGC * 0.3333333) + 0.1666667) * Z2 + 1.0;
        g.PGC = 0.5 * g.FGC -
                ((1.0 + Z2 * (((0.125 + WGC) * Z2) * 0.02857143 + (WGC + 0.25) * 0.4)) * 0.1666667) * ZGC;
    }
}

// The gate tunnelling currents; all 0 unless SWIGATE is set. During an
// operating-point report the gate-to-channel model warns on every evaluation.
template <class T, class Q>
void GateTunnellingCurrents(K_VADaziz_VA_Imp& p, const GaNCoreQuantities<Q>& q, const GaNCoreBiasQuantities<T>& b,
                            const GaNCoreChannel<T>& c, const GaNCoreOverlap<T>& o, GaNCoreGateCurrents<T>& g) {
    if (p.SWIGATE != 0) {
        if (VaValue(q.IGOVT) > 0) {
            g.IGOVS = OverlapGateCurrent(q, o.VOVS, o.XOVS, b.XGSN);
            g.IGOVD = OverlapGateCurrent(q, o.VOVD, o.XOVD, b.XGDN);
        }
        if (VaValue(q.IGINVT) > 0) {
            if (p.GetReportState() != 0)
                p.ReportMessageF(KElectModel::kModelText, 0, u"Warning: Gate current model is using wrong Eg.");
            const T XDSG = VaValue(b.XG) > 0
                               ? c.XDSEFF
                               : (b.VDSX * q.INVVTHERMCT) *
                                     VaPow(1.0 + VaPow(b.VDSX / q.VTHERMCTLN50, q.AX), -q.INVAX);
            const T EDS = LimExpLow(c.DXSURF - XDSG);
            const T PSIT = (c.DXSURF * 0.5 - VaLn(0.5 * (1.0 + EDS))) * q.VTHERMCT + b.VSBX;
            const T MCH = Smin(T(0.0), c.VOXMID + q.GCOVTCT, 0.01);
            const T XTC = TunnellingField(q, c.VOXMID);
            const T ACH = LimExpBoth((((MCH - q.BPOTEG) - PSIT) * q.INVVTHERMCT) + c.XMID);
            const T BCH = LimExpBoth(-((b.VGBEFF - PSIT) * q.INVVTHERMCT));
            g.IGC = TunnellingCurrent(q, ACH, BCH, XTC, q.BTUN, q.IGINVT);
            if (VaValue(b.XG) <= 0 || (VaValue(q.GC2) == 0 && VaValue(q.GC3) == 0)) {
                g.FGC = T(1.0);
                g.PGC = T(0.5);
            } else {
                PartitionGateChannelCurrent(q, c, XTC, g);
            }
            const T SGC = (b.XG / Sqrt(b.XG * b.XG + 1e-06) + 1.0) * 0.5;
            g.IGB = (g.IGC * g.FGC) * (1.0 - SGC);
            g.IGCS = (SGC * g.IGC) * g.FGC - (g.PGC * g.IGC) * SGC;
            g.IGCD = (g.PGC * g.IGC) * SGC;
        }
    }
    g.IGS = g.IGCS + g.IGOVS;
    g.IGD = g.IGCD + g.IGOVD;
}

// The leakage of one side: from its oxide voltage vov and junction voltage
// vjx (bulk side of the interchanged device), 0 unless the overlap is
// depleted (vov < 0).
template <class T, class Q>
T GateInducedLeakage(const K_VADaziz_VA_Imp& p, const GaNCoreQuantities<Q>& q, const T& vov, const T& vjx) {
    if (!(VaValue(vov) < 0)) return T(0.0);
    const T R = Sqrt((vov * vov + ((p.CGIDL * p.CGIDL) * vjx) * vjx) + 1e-06);
    return -((((LimExpLow(-(q.BGIDLT / R)) * R) * vjx) * q.AGIDLT) * vov);
}

// Gate-induced drain and source leakage, controlled by SWGIDL.
template <class T, class Q>
void GateInducedLeakages(const K_VADaziz_VA_Imp& p, const GaNCoreQuantities<Q>& q, const GaNCoreBiasQuantities<T>& b,
                         const GaNCoreOverlap<T>& o, GaNCoreGateCurrents<T>& g) {
    if (p.SWGIDL == 0 || VaValue(q.AGIDLT) <= 0) return;
    g.IGIDL = GateInducedLeakage(p, q, o.VOVD, b.VDBX0);
    g.IGISL = GateInducedLeakage(p, q, o.VOVS, b.VSBX0);
}
