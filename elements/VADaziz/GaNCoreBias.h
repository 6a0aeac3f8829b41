#pragma once
// Bias conditioning of the GaN core and its source surface potential: the
// branch voltages oriented by the device type, source and drain interchanged
// when the drain-source voltage is negative, the source-bulk voltage limited
// smoothly, the normalised gate voltage XG and body factor KOEFF, and the
// normalised surface potential at the source, solved by an explicit first
// guess and one correction of higher order.
#include "GaNCoreEqFunctions.h"
#include "GaNCorePreparation.h"
#include "K_VADaziz_VA_Imp.h"

template <class T>
struct GaNCoreBiasQuantities {
    // Voltages after the type sign; junction voltages of the physical
    // source and drain (no interchange).
    T VGST{}, VDST{}, VSBT{}, VBSJ{}, VBDJ{};
    // +1, or -1 when source and drain are interchanged.
    int DIRSIGN = 1;
    // Voltages of the interchanged device (VDSX >= 0).
    T VGSX{}, VDSX{}, VSBX0{}, VGDX{}, VDBX0{}, VGBX{};
    T XGSN{}, XGDN{};
    T VSBSM{}, VSBX{}, VDSSM{}, VSBXDS{}, VGBEFF{};
    T XG{}, KOEFF{}, KOEFFSQ{}, INVKOEFFSQ{}, KOEFFR{}, KOEFFFACT{}, INVKOEFFFACT{};
    T XBPOT{}, EXPNXB{}, XGEPS{}, XGABS{};
    // First guess of the positive-XG solution, which the drain end reuses.
    T Y0{};
    T XSURFS{};
};

// The small-|XG| form of the surface potential for the given exp(-XBPOT).
template <class T>
T SmallGateSurfacePotential(const GaNCoreBiasQuantities<T>& b, const T& expnxb) {
    return (b.INVKOEFFFACT * b.XG) *
           ((b.KOEFF * ((1.0 - expnxb) * b.XG)) * (((b.INVKOEFFFACT * b.INVKOEFFFACT) * 0.1666667) * 0.7071068) + 1.0);
}

// The positive-XG surface potential from the first guess Y0, for the
// normalised potential xbpot and exp(-xbpot) = expnxb of one channel end.
template <class T>
T PositiveGateSurfacePotential(const GaNCoreBiasQuantities<T>& b, const T& xbpot, const T& expnxb) {
    const T& XG = b.XG;
    const T& KOEFFSQ = b.KOEFFSQ;
    const T HALFKSQ = 0.5 * KOEFFSQ;
    const T XBPOT3 = xbpot + 3.0;
    const T Y1 = 0.5 * ((b.Y0 + XBPOT3) - Sqrt(Sq(b.Y0 - XBPOT3) + 5.0));
    const T Z0P = Y1 - 0.5 * (XBPOT3 - Sqrt(Sq(XBPOT3) + 5.0));
    const T DXG = XG - Z0P;
    const T EN = VaExp(-Z0P);
    const T W0 = 1.0 / (2.0 + Sq(Z0P));
    const T H0 = Sq(Z0P) * W0;
    const T R0 = VaMax(1e-40, Sq(DXG) - (((EN + Z0P) - 1.0) - ((1.0 + Z0P) + H0) * expnxb) * KOEFFSQ);
    const T K3 = ((8.0 * W0 - 12.0 * H0) * W0) * W0;
    const T D3 = 1.0 - (EN - K3 * expnxb) * HALFKSQ;
    const T J0 = W0 * ((4.0 * Z0P) * W0);
    const T FP2 = ((1.0 - EN) - (J0 + 1.0) * expnxb) * KOEFFSQ + (DXG + DXG);
    const T DL = (xbpot - Z0P) + VaLn(R0 / KOEFFSQ);
    T Z1P = Z0P;
    if (std::fabs(VaValue(DL)) >= 1e-120) {
        const T D4 = (Sq(FP2 + R0) / DL + (0.5 * FP2) * FP2) - D3 * R0;
        const T M1 = (0.3333333 * FP2) * FP2 - D3 * R0;
        const T M2 = (((FP2 + R0) / D4) * FP2) * M1;
        Z1P = Z0P + (R0 * (FP2 + R0)) / (D4 + M2);
    }
    T ENZ, EZPE;
    if (VaValue(Z1P) < 230.2585) {
        const T EZ1 = VaExp(Z1P);
        ENZ = 1.0 / EZ1;
        EZPE = EZ1 * expnxb;
    } else if (VaValue(Z1P) > VaValue(xbpot) - 230.2585) {
        EZPE = VaExp(Z1P - xbpot);
        ENZ = expnxb / EZPE;
    } else {
        EZPE = 1e-100 / Cub((xbpot - Z1P) - 230.2585);
        ENZ = 1e-100 / Cub(Z1P - 230.2585);
    }
    const T W1 = 1.0 / (Sq(Z1P) + 2.0);
    const T H1 = Sq(Z1P) * W1;
    const T J1 = ((4.0 * Z1P) * W1) * W1;
    const T K4 = ((8.0 * W1 - 12.0 * H1) * W1) * W1;
    const T FP3 = (((1.0 - ENZ) + EZPE) - (J1 + 1.0) * expnxb) * KOEFFSQ + (XG - Z1P) * 2.0;
    const T FF3 = Sq(XG - Z1P) - ((((ENZ + Z1P) - 1.0) + EZPE) - ((1.0 + Z1P) + H1) * expnxb) * KOEFFSQ;
    const T S3 = (EZPE + ENZ) - expnxb * K4;
    return Z1P + (2.0 * FF3) / (FP3 + Sqrt(Sq(FP3) - (2.0 * FF3) * (2.0 - KOEFFSQ * S3)));
}

// The negative-XG surface potential (accumulation).
template <class T>
T NegativeGateSurfacePotential(const GaNCoreBiasQuantities<T>& b) {
    const T& KOEFFSQ = b.KOEFFSQ;
    const T& EXPNXB = b.EXPNXB;
    const T YG = -b.XG;
    const T AN = b.INVKOEFFFACT * (YG * 1.25);
    const T Z0 = 0.5 * ((AN + 10.0) - Sqrt(Sq(AN - 6.0) + 64.0));
    const T PN = (Z0 + 1.0) * KOEFFSQ + Sq(YG - Z0);
    const T QN = 2.0 * (YG - Z0) - KOEFFSQ;
    const T RN = Sq(QN + PN) / (VaLn(PN * b.INVKOEFFSQ) - Z0);
    const T DN = (RN + (0.5 * QN) * QN) - PN;
    const T MN = (((QN + PN) / DN) * QN) * ((0.3333333 * QN) * QN - PN);
    const T Z1 = Z0 + ((QN + PN) * PN) / (DN + MN);
    const T EZ = LimExpUp(Z1);
    const T W = 1.0 / (Sq(Z1) + 2.0);
    const T H = Sq(Z1) * W;
    const T J = ((4.0 * Z1) * W) * W;
    const T K2 = W * ((8.0 * W - 12.0 * H) * W);
    const T FN = EXPNXB / EZ;
    const T FPN = ((1.0 - J) * EXPNXB + ((EZ - 1.0) - FN)) * KOEFFSQ + (YG - Z1) * 2.0;
    const T FFN = Sq(YG - Z1) - ((((EZ - Z1) - 1.0) + FN) + ((Z1 - 1.0) - H) * EXPNXB) * KOEFFSQ;
    const T SN = (FN + EZ) - EXPNXB * K2;
    return -Z1 - (2.0 * FFN) / (Sqrt(Sq(FPN) - (2.0 * FFN) * (2.0 - SN * KOEFFSQ)) + FPN);
}

// Orientation, interchange, smooth limits, XG, KOEFF and the source surface
// potential XSURFS for the nine branch voltages v[1..9].
template <class T, class Q>
void ConditionBias(const K_VADaziz_VA_Imp& p, const GaNCoreQuantities<Q>& q, const T* v, GaNCoreBiasQuantities<T>& b) {
    const T& vGS = v[5];
    const T& vDS = v[6];
    const T& vSB = v[7];
    const T& vDB = v[8];
    if (q.TYPESIGN == 1) {
        b.VGST = vGS;
        b.VDST = vDS;
        b.VSBT = vSB;
    } else {
        b.VGST = -vGS;
        b.VDST = -vDS;
        b.VSBT = -vSB;
    }
    const double minusType = -q.TYPESIGN;
    b.VBSJ = minusType * vSB;
    b.VBDJ = minusType * vDB;

    if (VaValue(b.VDST) < 0) {
        b.DIRSIGN = -1;
        b.VGSX = b.VGST - b.VDST;
        b.VSBX0 = b.VSBT + b.VDST;
        b.VDSX = -b.VDST;
    } else {
        b.DIRSIGN = 1;
        b.VGSX = b.VGST;
        b.VSBX0 = b.VSBT;
        b.VDSX = b.VDST;
    }
    b.VGDX = b.VGSX - b.VDSX;
    b.VDBX0 = b.VDSX + b.VSBX0;
    b.VGBX = b.VSBX0 + b.VGSX;
    b.XGSN = -(b.VGSX * q.INVVTHERM);
    b.XGDN = -(b.VGDX * q.INVVTHERM);

    b.VSBSM = 0.5 * ((b.VDBX0 + b.VSBX0) - Sqrt(Sq(b.VDBX0 - b.VSBX0) + q.BPOTEPSSQ)) + q.BPOT95;
    b.VSBX = (b.VSBX0 - 0.5 * (b.VSBSM - Sqrt(Sq(b.VSBSM) + q.BPOTEPSSQ))) + q.BPOTLIMNEG;
    b.VDSSM = Sqrt(Sq(b.VDSX) + 0.01) - 0.1;
    b.VSBXDS = 0.5 * (b.VDSX - b.VDSSM) + b.VSBX;
    b.VGBEFF = b.VSBX + b.VGSX;

    b.XG = ((b.VSBXDS * q.CFB + 1.0) * (b.VDSSM * q.CF) + (b.VGBEFF - q.VFBT)) * q.INVVTHERMCT;
    if (VaValue(q.DNSUB) > 0) {
        const T DVG = b.VGBX - p.VNSUB;
        b.KOEFF = q.KOT * Sqrt(((Sqrt(Sq(DVG) + q.NSLP) + DVG) * (q.DNSUB * 0.5)) + 1.0);
    } else {
        b.KOEFF = q.KOT;
    }
    b.KOEFFSQ = b.KOEFF * b.KOEFF;
    b.INVKOEFFSQ = 1.0 / b.KOEFFSQ;
    b.KOEFFR = b.KOEFF * 0.7071068;
    b.KOEFFFACT = b.KOEFFR + 1.0;
    b.INVKOEFFFACT = 1.0 / b.KOEFFFACT;
    b.XBPOT = q.INVVTHERMCT * q.BPOT + b.VSBX * q.INVVTHERMCT;
    b.EXPNXB = LimExpNeg200(b.XBPOT);
    b.XGEPS = b.KOEFFFACT * 1e-05;
    b.XGABS = VaAbs(b.XG);

    if (VaValue(b.XGABS) <= VaValue(b.XGEPS)) {
        b.XSURFS = SmallGateSurfacePotential(b, b.EXPNXB);
    } else if (VaValue(b.XG) < -VaValue(b.XGEPS)) {
        b.XSURFS = NegativeGateSurfacePotential(b);
    } else {
        const T& XG = b.XG;
        const T D2 = b.KOEFF * 0.7324649 + 1.25;
        const T X0 = (b.INVKOEFFFACT * XG) * (((1.0 / D2) * ((1.25 * b.KOEFFFACT) * (1.0 / D2) - 1.0)) * XG + 1.0);
        const T EX = LimExpLow(-X0);
        const T HALFKSQ = 0.5 * b.KOEFFSQ;
        b.Y0 = (XG + HALFKSQ) - b.KOEFF * Sqrt((XG + 0.25 * b.KOEFFSQ) - (1.0 - EX));
        b.XSURFS = PositiveGateSurfacePotential(b, b.XBPOT, b.EXPNXB);
    }
}
