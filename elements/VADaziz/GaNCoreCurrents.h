/*
 * Computes the GaN core's channel current from the bias and source surface potential that
 * ConditionBias leaves. ChannelCurrent runs three steps in order on one GaNCoreChannel: the source
 * end, then the drain surface potential, then the mid-point expansion and the current. Each step
 * reads fields that the one before it wrote, and the first step ends the chain when XG <= 0. The
 * charge functions later read this same GaNCoreChannel.
 */
#pragma once
// The channel of the GaN core: inversion and depletion charges at the source,
// mobility and saturation voltage, the effective drain-source voltage, the
// drain surface potential, the mid-point expansion with its gate-depletion
// correction, channel-length modulation and velocity saturation, and from
// them the channel current IDSCH and the impact-ionisation current IIMPACT.
#include "GaNCoreBias.h"

// When the channel is off, only XMID, DXSURF, IDSCH, VOXMID and EEFFM are written, so every other
// field keeps whatever the instance held before.
template <class T>
struct GaNCoreChannel {
    // The starting values hold when the channel is off (XG <= 0) or a step
    // below is skipped.
    T XMID{}, DXSURF{}, VOXMID{}, EEFFM{};
    T IDSCH{}, IIMPACT{}, VIMP{}, EIMP{};
    // Source end.
    T JS{}, KS{}, ENS{}, EPS{}, QINV{}, QDEP{}, SQDEP{}, ALPHAS{}, FXCOR{};
    // These are written only when QINV > 1e-100; FRSB and FTHB are also read by the mid-point
    // step.
    T VGTS{}, FRSB{}, FRSG{}, FTHB{}, GMOB{};
    T VDSATE{}, VDSEFF{}, XDSEFF{}, XBPOTD{}, EXPNXDS{}, EXPNXBD{};
    // Drain end and mid-point.
    T XSURFD{}, DPSIV{}, QIMID{}, QDEPM{}, QTOTM{}, KSQRTQM{};
    // HPOLY stays 1 unless GPOLY > 0, so without gate depletion ALPHAM is NUMM + 1.
    T HPOLY{1.0}, ALPHAM{}, VGTM{}, DENM{}, INVDENM{}, GMOBM{};
    T INVCLM{1.0}, GCLM{1.0}, GMC{1.0}, ZVSAT{}, GDEN{1.0}, HCHAN{1.0};
};

// Charges, mobility and saturation voltage at the source, and the effective
// drain-source voltage. False when the channel is off (XG <= 0): the drain
// end and the current are then not computed.
template <class T, class Q>
bool SourceChargesAndSaturation(const GaNCoreQuantities<Q>& q, const GaNCoreBiasQuantities<T>& b,
                                GaNCoreChannel<T>& c) {
    const T& XSURFS = b.XSURFS;
    const T& EXPNXB = b.EXPNXB;
    c.XMID = XSURFS;
    c.DXSURF = T(0.0);
    // With the channel off, VOXMID is the gate-to-surface voltage: XG = -2, XSURFS = -1.5 and
    // VTHERMCT = 0.025 give -0.0125. EEFFM takes the same value for the oxide-capacitance
    // correction in the charges.
    if (VaValue(b.XG) <= 0) {
        c.IDSCH = T(0.0);
        c.VOXMID = (b.XG - XSURFS) * q.VTHERMCT;
        c.EEFFM = c.VOXMID;
        return false;
    }

    // JS and KS are kept because the mid-point step reuses them in its small-difference expansion.
    const T WS = 1.0 / (2.0 + Sq(XSURFS));
    const T HS = Sq(XSURFS) * WS;
    c.JS = ((XSURFS * 4.0) * WS) * WS;
    c.KS = WS * ((8.0 * WS - 12.0 * HS) * WS);
    // Below the threshold, exp(XSURFS) is taken directly. Within the threshold of XBPOT, EPS is
    // formed as exp(XSURFS - XBPOT). Otherwise both EPS and ENS come from 1e-100 over a cube.
    if (VaValue(XSURFS) < 230.2585) {
        const T EXS = VaExp(XSURFS);
        c.ENS = 1.0 / EXS;
        c.EPS = EXS * EXPNXB;
        c.QINV = (((1.0 / c.ENS - XSURFS) - 1.0) - HS) * EXPNXB;
    } else if (VaValue(XSURFS) > VaValue(b.XBPOT) - 230.2585) {
        c.EPS = VaExp(XSURFS - b.XBPOT);
        c.ENS = EXPNXB / c.EPS;
        c.QINV = c.EPS - ((XSURFS + 1.0) + HS) * EXPNXB;
    } else {
        c.EPS = 1e-100 / Cub((b.XBPOT - XSURFS) - 230.2585);
        c.ENS = 1e-100 / Cub(XSURFS - 230.2585);
        c.QINV = c.EPS - (HS + (XSURFS + 1.0)) * EXPNXB;
    }

    T NUMA, DIVA;
    // For XSURFS < 1e-05, series forms replace ENS + XSURFS - 1, which cancels there, and QINV is
    // overwritten by its series. DIVA then avoids dividing by SQDEP, which tends to 0.
    if (VaValue(XSURFS) < 1e-05) {
        const T T7 = (1.0 - 0.25 * XSURFS) * (XSURFS * 0.3333333);
        const T HALFXS = 0.5 * XSURFS;
        c.QDEP = (HALFXS * XSURFS) * (1.0 - T7);
        c.QINV = ((1.0 + XSURFS * 1.75) * (((EXPNXB * 0.1666667) * XSURFS) * XSURFS)) * XSURFS;
        DIVA = Sqrt(1.0 - T7);
        c.SQDEP = (0.7071068 * XSURFS) * DIVA;
        NUMA = (XSURFS * (0.1666667 * XSURFS) + (1.0 - HALFXS)) * b.KOEFFR;
    } else {
        c.QDEP = c.ENS + (XSURFS - 1.0);
        c.SQDEP = Sqrt(c.QDEP);
        NUMA = (1.0 - c.ENS) * (b.KOEFF * 0.5);
        DIVA = c.SQDEP;
    }
    c.ALPHAS = NUMA / DIVA + 1.0;
    // FXCOR is 1 at VSBXDS = 0; with XCORT * VSBXDS = 1 it is 1.2 / 2 = 0.6.
    c.FXCOR = ((0.2 * q.XCORT) * b.VSBXDS + 1.0) / (1.0 + b.VSBXDS * q.XCORT);

    // When QINV is at or below 1e-100 (or is not a number), VDSATE takes VTHERMCTLN50 and the
    // fields of the block below keep their prior values.
    if (!(VaValue(c.QINV) > 1e-100)) {
        c.VDSATE = q.VTHERMCTLN50;
    } else {
        const T QTOT = c.QINV + c.QDEP;
        const T KSQRTQ = Sqrt(QTOT) * b.KOEFF;
        const T QIK = b.KOEFFSQ * c.QINV;
        const T QIV = QIK * q.VTHERMCT;
        c.VGTS = QIV / (KSQRTQ + b.KOEFF * c.SQDEP);
        const T QBV = (b.KOEFF * c.SQDEP) * q.VTHERMCT;
        // The sign of RSB picks a linear or a reciprocal form, both 1 at VSBXDS = 0: RSB = 0.1
        // with VSBXDS = 2 gives 1.2, and RSB = -0.1 gives 1 / 1.2 = 0.833. FRSG, FTHB and FTHG
        // follow the same rule.
        c.FRSB = VaValue(q.RSB) >= 0 ? q.RSB * b.VSBXDS + 1.0 : 1.0 / (1.0 - q.RSB * b.VSBXDS);
        c.FRSG = VaValue(q.RSG) >= 0 ? 1.0 / (q.RSG * c.VGTS + 1.0) : 1.0 - q.RSG * c.VGTS;
        const T MUDEG = VaPow(((QBV + c.VGTS * q.ETAMOB) * q.COXRATIO) * q.MUET, q.THEMUT);
        c.GMOB = (((c.FRSB * q.RST) * c.FRSG) * c.VGTS + ((MUDEG + (c.QDEP * q.CST) / (QTOT + 1e-14)) + 1.0)) *
                 c.FXCOR;
        c.FTHB = VaValue(q.THESATB) >= 0 ? q.THESATB * b.VSBXDS + 1.0 : 1.0 / (1.0 - q.THESATB * b.VSBXDS);
        // VGL limits FTHB * VGTS smoothly below 100: an input of 1 gives 0.990, and 100 gives 50.
        const T VGL = ((c.FTHB * c.VGTS) * 100.0) / ((c.FTHB * c.VGTS) + 100.0);
        const T FTHG = VaValue(q.THESATG) >= 0 ? q.THESATG * VGL + 1.0 : 1.0 / (1.0 - q.THESATG * VGL);
        const T VDSATB = c.VGTS / c.ALPHAS + q.VTHERMCT;
        T ZSAT = (VDSATB * ((FTHG * q.THESATT) / c.GMOB)) * 0.7071068;
        if (q.TYPESIGN == -1) ZSAT = ZSAT / Sqrt(1.0 + ZSAT);
        // F2 is 1 at ZSAT = 0 and 2 / (3 + 1) = 0.5 at ZSAT = 2.
        const T F2 = 2.0 / (Sqrt(1.0 + 4.0 * ZSAT) + 1.0);
        const T F2Z = F2 * ZSAT;
        const T VDSAT =
            (F2 * VDSATB) * (1.0 + ((1.0 - F2 * F2Z) * (F2Z * 0.86)) / ((F2Z * (4.0 * F2Z)) * F2 + 1.0));
        const T B1 = b.KOEFFSQ * 0.5 + KSQRTQ;
        const T VD1 = (0.98 * QIV) / (Sqrt(B1 * B1 - 0.98 * QIK) + B1);
        // VDSAT2 follows the smaller of VD1 and VDSAT: VD1 = 1 with VDSAT = 100 gives about 1.0,
        // and both at 1 give 2 / 2.2 = 0.909.
        const T SUMV = VD1 + VDSAT;
        const T PROD2 = VD1 * (VDSAT + VDSAT);
        const T VDSAT2 = PROD2 / (SUMV + Sqrt(SUMV * SUMV - 1.98 * PROD2));
        c.VDSATE = VDSAT2 - q.VTHERMCT * VaLn(1.0 + ((VDSAT2 * (VDSAT2 - (B1 + B1) * q.VTHERMCT)) * b.INVKOEFFSQ) /
                                                      ((q.VTHERMCT * q.VTHERMCT) * c.QINV));
    }
    // VDSEFF is close to VDSX when VDSX is far below VDSATE; with VDSX = VDSATE, AX = 2 and INVAX
    // = 0.5 it is 0.707 VDSX.
    c.VDSEFF = b.VDSX * VaPow(1.0 + VaPow(b.VDSX / c.VDSATE, q.AX), -q.INVAX);
    c.XDSEFF = c.VDSEFF * q.INVVTHERMCT;
    // The drain end sees XBPOT raised by XDSEFF; EXPNXBD is the product of the two limited
    // exponentials, not one exponential of the sum.
    c.XBPOTD = b.XBPOT + c.XDSEFF;
    c.EXPNXDS = LimExpNeg200(c.XDSEFF);
    c.EXPNXBD = c.EXPNXDS * EXPNXB;
    return true;
}

// The drain surface potential by the method of the source end, with the
// normalised potential raised by the effective drain-source voltage.
template <class T>
void DrainSurfacePotential(const GaNCoreBiasQuantities<T>& b, GaNCoreChannel<T>& c) {
    // The negated test gives the small-gate form for XGABS <= XGEPS, the same split ConditionBias
    // used at the source. For XG > XGEPS, ConditionBias has set the Y0 that the positive form
    // reuses.
    if (!(VaValue(b.XGEPS) < VaValue(b.XGABS)))
        c.XSURFD = SmallGateSurfacePotential(b, c.EXPNXBD);
    else
        c.XSURFD = PositiveGateSurfacePotential(b, c.XBPOTD, c.EXPNXBD);
}

// Potential difference along the channel, the mid-point charges with the
// gate-depletion correction, mobility, series resistance, channel-length
// modulation, velocity saturation, IDSCH and, with SWIMPACT, IIMPACT.
template <class T, class Q>
void MidPointAndDrainCurrent(const K_VADaziz_VA_Imp& p, const GaNCoreQuantities<Q>& q,
                             const GaNCoreBiasQuantities<T>& b, GaNCoreChannel<T>& c) {
    const T& KOEFF = b.KOEFF;
    const T& KOEFFSQ = b.KOEFFSQ;
    const T& INVKOEFFSQ = b.INVKOEFFSQ;
    const T& XSURFS = b.XSURFS;
    const T& EXPNXBD = c.EXPNXBD;

    c.DXSURF = c.XSURFD - XSURFS;
    // When the drain potential lies under 1e-10 above the source's, DXSURF comes from an expansion
    // around the source end using JS, KS, ENS and EPS, not from subtracting two close potentials.
    // XSURFD is then rebuilt from it.
    if (VaValue(c.DXSURF) < 1e-10) {
        const T FPM = ((((1.0 - c.ENS) + c.EXPNXDS * c.EPS) - (c.JS + 1.0) * EXPNXBD) * KOEFFSQ) +
                      2.0 * (b.XG - XSURFS);
        const T TDX = ((1.0 - c.EXPNXDS) * KOEFFSQ) * c.QINV;
        const T A9 = (c.EXPNXDS * c.EPS + c.ENS) - EXPNXBD * c.KS;
        c.DXSURF = (TDX * 2.0) / (FPM + Sqrt(FPM * FPM - TDX * (2.0 * (2.0 - KOEFFSQ * A9))));
        c.XSURFD = XSURFS + c.DXSURF;
    }
    c.DPSIV = c.DXSURF * q.VTHERMCT;
    const T& XSURFD = c.XSURFD;
    const T HD = Sq(XSURFD) / (2.0 + Sq(XSURFD));
    T ENSD, QIND;
    // This is the same three-branch scheme as the source end, with XBPOTD and EXPNXBD; ENSD is the
    // value the mid-point needs.
    if (VaValue(XSURFD) < 230.2585) {
        ENSD = VaExp(-XSURFD);
        if (VaValue(XSURFD) < 1e-05)
            QIND = ((1.0 + XSURFD * 1.75) * (((EXPNXBD * 0.1666667) * XSURFD) * XSURFD)) * XSURFD;
        else
            QIND = (((1.0 / ENSD - XSURFD) - 1.0) - HD) * EXPNXBD;
    } else if (VaValue(XSURFD) > VaValue(c.XBPOTD) - 230.2585) {
        const T EPSD = VaExp(XSURFD - c.XBPOTD);
        ENSD = EXPNXBD / EPSD;
        QIND = EPSD - ((XSURFD + 1.0) + HD) * EXPNXBD;
    } else {
        ENSD = 1e-100 / Cub(XSURFD - 230.2585);
        const T EPSD = 1e-100 / Cub((c.XBPOTD - XSURFD) - 230.2585);
        QIND = EPSD - ((XSURFD + 1.0) + HD) * EXPNXBD;
    }

    c.XMID = (XSURFD + XSURFS) * 0.5;
    // ENMID is the geometric mean of ENSD and ENS, or 0 when their product is not positive. QIMID
    // corrects the mean inversion charge by a term in DXSURF squared over 8.
    const T EE = ENSD * c.ENS;
    T ENMID = VaValue(EE) > 0 ? Sqrt(EE) : T(0.0);
    const T QIAVG = (c.QINV + QIND) * 0.5;
    c.QIMID = (c.DXSURF * (c.DXSURF * 0.125)) * (ENMID - (INVKOEFFSQ + INVKOEFFSQ)) + QIAVG;
    const bool gatePoly = VaValue(q.GPOLY) > 0;
    T SQDEPM, NUMM;
    // Here gate depletion only sets HPOLY; XMID gets no correction in this branch.
    if (VaValue(c.XMID) < 1e-05) {
        const T& XMID = c.XMID;
        const T T7M = (1.0 - 0.25 * XMID) * (XMID * 0.3333333);
        const T ONEMT7M = 1.0 - T7M;
        const T HALFXM = 0.5 * XMID;
        c.QDEPM = ONEMT7M * (XMID * HALFXM);
        c.QTOTM = c.QIMID + c.QDEPM;
        c.KSQRTQM = Sqrt(c.QTOTM) * KOEFF;
        if (gatePoly) c.HPOLY = 1.0 / Sqrt(q.GPOLY * c.KSQRTQM + 1.0);
        SQDEPM = (0.7071068 * XMID) * Sqrt(ONEMT7M);
        NUMM = ((XMID * (0.1666667 * XMID) + (1.0 - HALFXM)) * b.KOEFFR) / Sqrt(ONEMT7M);
    } else {
        c.QDEPM = ENMID + (c.XMID - 1.0);
        c.QTOTM = c.QIMID + c.QDEPM;
        c.KSQRTQM = Sqrt(c.QTOTM) * KOEFF;
        // One correction step DXM moves XMID, scales ENMID and QIMID by exp(DXM), recomputes the
        // depletion and total charges, and rescales DXSURF. DPSIV must be updated here because the
        // current below reads it.
        if (gatePoly) {
            const T TWOKQ = c.KSQRTQM + c.KSQRTQM;
            const T QPOLYA = (1.0 - ENMID) + TWOKQ * INVKOEFFSQ;
            c.HPOLY = 1.0 / Sqrt(1.0 + q.GPOLY * c.KSQRTQM);
            const T XP = c.HPOLY / (c.HPOLY + 1.0);
            const T AP = XP * (q.GPOLY * XP);
            const T P14 = (AP * KOEFFSQ) * c.QIMID;
            const T FPP = ((1.0 - ENMID) + c.QIMID) * KOEFFSQ + 2.0 * (c.KSQRTQM - P14);
            const T P15 = P14 * (P14 - TWOKQ);
            const T DXM = (P15 * FPP) / (FPP * FPP - P15 * (1.0 - (c.QIMID + ENMID) * (0.5 * KOEFFSQ)));
            c.XMID = c.XMID + DXM;
            const T EDXM = VaExp(DXM);
            ENMID = ENMID / EDXM;
            c.QIMID = c.QIMID * EDXM;
            c.QDEPM = ENMID + (c.XMID - 1.0);
            c.QTOTM = c.QIMID + c.QDEPM;
            c.KSQRTQM = Sqrt(c.QTOTM) * KOEFF;
            c.DXSURF = ((QPOLYA + QIAVG) * (c.DXSURF * EDXM)) /
                       (((1.0 - ENMID) + ((c.KSQRTQM + c.KSQRTQM) * c.HPOLY) * INVKOEFFSQ) + QIAVG * EDXM);
            c.DPSIV = c.DXSURF * q.VTHERMCT;
        }
        SQDEPM = Sqrt(c.QDEPM);
        NUMM = ((1.0 - ENMID) * (KOEFF * 0.5)) / SQDEPM;
    }
    c.ALPHAM = NUMM + c.HPOLY;

    c.VGTM = ((KOEFFSQ * c.QIMID) * q.VTHERMCT) / (c.KSQRTQM + KOEFF * SQDEPM);
    const T ALPHAMV = c.ALPHAM * q.VTHERMCT;
    c.DENM = ALPHAMV + c.VGTM;
    c.INVDENM = 1.0 / c.DENM;
    const T QBVM = (KOEFF * SQDEPM) * q.VTHERMCT;
    const T FRSGM = VaValue(q.RSG) >= 0 ? 1.0 / (q.RSG * c.VGTM + 1.0) : 1.0 - q.RSG * c.VGTM;
    c.EEFFM = QBVM + c.VGTM * q.ETAMOB;
    const T MUDEGM = VaPow((c.EEFFM * q.COXRATIO) * q.MUET, q.THEMUT);
    c.GMOBM = (((MUDEGM + (c.QDEPM * q.CST) / (c.QTOTM + 1e-14)) + 1.0) + ((c.FRSB * q.RST) * FRSGM) * c.VGTM) *
              c.FXCOR;
    const T RATM = ALPHAMV * c.INVDENM;

    // LNCLM is 0 when VDSEFF equals VDSX, which gives INVCLM = 1; with ALPCLM = 0.1, INVCLM = 1 /
    // 1.11 = 0.901.
    const T LNCLM = VaLn(((b.VDSX - c.DPSIV) * q.INVVP + 1.0) / (1.0 + q.INVVP * (c.VDSEFF - c.DPSIV)));
    const T ALPCLM = LNCLM * q.ALP;
    c.INVCLM = 1.0 / ((ALPCLM + 1.0) + ALPCLM * ALPCLM);
    const T LNVP = VaLn(1.0 + q.INVVP * b.VDSSM);
    const T T19 = (((QBVM * q.ALP2) * RATM) * RATM) * LNVP;
    const T T21 = T19 + (((c.INVDENM * c.VGTM) * (c.INVDENM * q.ALP1)) * LNCLM + ALPCLM);
    c.GCLM = ((T21 + 1.0) + T21 * T21) * c.INVCLM;

    const T VGLM = ((c.VGTM * c.FTHB) * 100.0) / ((c.VGTM * c.FTHB) + 100.0);
    c.GMC = c.INVCLM * c.GMOBM;
    const T FTHGM = VaValue(q.THESATG) >= 0 ? q.THESATG * VGLM + 1.0 : 1.0 / (1.0 - q.THESATG * VGLM);
    const T THEFFM = (FTHGM * q.THESATT) / c.GMC;
    c.ZVSAT = ((THEFFM * THEFFM) * c.DPSIV) * c.DPSIV;
    if (q.TYPESIGN == -1) c.ZVSAT = c.ZVSAT / (THEFFM * c.DPSIV + 1.0);
    // With ZVSAT = 0, GDEN equals GMC.
    c.GDEN = (0.5 * c.GMC) * (Sqrt(1.0 + (c.ZVSAT + c.ZVSAT)) + 1.0);
    c.IDSCH = (((c.GCLM * q.BETNT) * c.DENM) * c.DPSIV) / c.GDEN;
    c.VOXMID = c.KSQRTQM * q.VTHERMCT;
    const T GG = c.GMC / c.GDEN;
    c.HCHAN = (c.DENM * GG) / ((GG * ((0.5 * c.ZVSAT) * GG) + 1.0) * c.ALPHAM);

    // VIMP is VDSX less A3 times the channel potential drop; when VIMP is not positive, IIMPACT
    // stays unwritten.
    if (p.SWIMPACT != 0) {
        c.VIMP = b.VDSX - q.A3 * c.DPSIV;
        if (VaValue(c.VIMP) > 0) {
            const T XIMP = (-(((Sqrt(q.BPOT + b.VSBX) - q.SQRTBPOT) * q.A4 + 1.0) * q.A2T)) / c.VIMP;
            c.EIMP = LimExpLow(XIMP);
            c.IIMPACT = (c.EIMP * (c.VIMP * q.A1)) * c.IDSCH;
        }
    }
}

// The channel from the source surface potential on: IDSCH and IIMPACT with
// the quantities the gate currents, charges and noise use.
template <class T, class Q>
void ChannelCurrent(const K_VADaziz_VA_Imp& p, const GaNCoreQuantities<Q>& q, const GaNCoreBiasQuantities<T>& b,
                    GaNCoreChannel<T>& c) {
    // An off channel stops here, so the drain-end and mid-point fields keep their prior values.
    if (!SourceChargesAndSaturation(q, b, c)) return;
    DrainSurfacePotential(b, c);
    MidPointAndDrainCurrent(p, q, b, c);
}
