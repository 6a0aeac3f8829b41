#pragma once
// The charges of the GaN core, per device before the multiplier and the type
// sign: the intrinsic gate, drain and bulk charges of the channel (with the
// accumulation charge switched by ACCUON and the quantum-mechanical
// correction of the oxide capacitance) and the charges of the overlap, the
// gate-bulk overlap and the fringe capacitances.
#include "GaNCoreEqGateCurrents.h"

template <class T>
struct GaNCoreChargeQuantities {
    T QG{}, QD{}, QB{};
    // The oxide capacitance after the quantum-mechanical correction.
    T COXQ{};
    T QOVS{}, QOVD{}, QGBOV{}, QFRS{}, QFRD{};
};

template <class T, class Q>
void IntrinsicAndOverlapCharges(const K_VADaziz_VA_Imp& p, const GaNCoreQuantities<Q>& q,
                                const GaNCoreBiasQuantities<T>& b, const GaNCoreChannel<T>& c,
                                const GaNCoreOverlap<T>& o, GaNCoreChargeQuantities<T>& r) {
    const double ACCUON = p.ACCUON;
    const bool channelOn = !(VaValue(b.XG) <= 0);
    const T VOXQ = channelOn ? (Sqrt(ACCUON * c.QDEPM + c.QIMID) * b.KOEFF) * q.VTHERMCT : c.VOXMID;
    if (VaValue(q.QMSHIFT) <= 0)
        r.COXQ = q.COX;
    else
        r.COXQ = q.COX / (VaPow(c.EEFFM * c.EEFFM + q.VTHERMSQ100, -0.1666667) * q.QMSHIFT + 1.0);

    T QGN, QBN, QDN;
    if (!channelOn) {
        QGN = ACCUON * VOXQ;
        QBN = ACCUON * VOXQ;
        QDN = T(0.0);
    } else {
        const T& DPSIV = c.DPSIV;
        const T& INVCLM = c.INVCLM;
        const T QPA = (1.0 - INVCLM) * (c.VGTM - (DPSIV * c.ALPHAM) * 0.5);
        QGN = ((0.5 * c.HPOLY) * DPSIV) * ((((((INVCLM * DPSIV) * 0.5) / c.HCHAN) * 0.3333333) - 1.0) + INVCLM) + VOXQ;
        const T QPB = (DPSIV * c.ALPHAM) * 0.1666667;
        const T QPC = (DPSIV * 0.5) / c.HCHAN;
        QBN = QGN - (INVCLM * (QPC * QPB + c.VGTM) + QPA);
        QDN = ((INVCLM + 1.0) * 0.5) * QPA +
              (((c.VGTM - QPB * ((1.0 - (DPSIV * 0.5) / c.HCHAN) - (QPC * QPC) * 0.2)) * INVCLM) * 0.5) * INVCLM;
    }
    r.QG = QGN * r.COXQ;
    r.QD = -(QDN * r.COXQ);
    r.QB = -(r.COXQ * QBN);
    r.QOVS = o.VOVS * q.CGOV;
    r.QOVD = q.CGOV * o.VOVD;
    r.QGBOV = b.VGBX * q.CGBOV;
    r.QFRS = b.VGSX * q.CFR;
    r.QFRD = q.CFR * b.VGDX;
}
