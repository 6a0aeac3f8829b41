#pragma once
// The end of the GaN core equations: the noise-node coefficients, the device
// quantities scaled by the multiplier, oriented by the type sign and assigned
// to the branches of the physical terminals, the dissipated power that drives
// the thermal node, and the eight branch currents and seven charges.
// EvaluateGaNCoreEquations runs the bias-dependent equations from the bias
// conditioning on.
#include "GaNCoreCharges.h"
#include "GaNCoreJunctions.h"

template <class T>
struct GaNCoreNoiseNode {
    T GDSN{}, GNOI{}, CNOI{};
};

// Every bias-dependent quantity of one evaluation, in the order computed.
template <class T>
struct GaNCoreEquationState {
    GaNCoreBiasQuantities<T> bias;
    GaNCoreChannel<T> channel;
    GaNCoreOverlap<T> overlap;
    GaNCoreGateCurrents<T> gate;
    GaNCoreChargeQuantities<T> charges;
    GaNJunctionResult<T> sourceJunction, drainJunction;
    GaNCoreNoiseNode<T> noiseNode;
    // Currents scaled by the multiplier, of the interchanged device.
    T MIGS{}, MIGD{}, MIJS{}, MIJD{}, MIIMP{};
};

// The couplings of the two noise nodes: GDSN (NOI2Ground voltage into the
// drain current), GNOI (into the NOIGround current) and CNOI (NOIGround node
// to gate). All 0 when the channel is off.
template <class T>
void NoiseNodeCoefficients(const GaNCoreQuantities<T>& q, const GaNCoreBiasQuantities<T>& b,
                           const GaNCoreChannel<T>& c, const GaNCoreChargeQuantities<T>& r, GaNCoreNoiseNode<T>& n) {
    if (VaValue(b.XG) <= 0 || VaValue(q.MULTE) <= 0 || VaValue(q.BETNT) <= 0) return;
    const T NA = c.VGTM / c.DENM;
    const T NX = (c.DPSIV * 0.08333335) / (c.DENM / c.ALPHAM);
    const T NB = NX * NX;
    const T NC = (c.DENM / c.ALPHAM) / c.HCHAN - 1.0;
    T ND = 1.0 - (NB * NC) * 12.0;
    ND = SelectIfAny(VaValue(ND) > 1e-20, 0, ND, T(1e-20));
    const T NE = 1.0 / (ND * ND);
    const T NF = ((c.GCLM * q.BETNT) * c.DENM) / c.GDEN;
    const T NG = (((c.GDEN * c.GDEN) * r.COXQ) * c.HPOLY) / (c.GMC * c.GMC);
    const T NH = 12.0 * NB;
    const T NI = 1.0 + NA;
    T NJ = (NA + NH) - ((NB * NI) * 24.0) * NC;
    NJ = SelectIfAny(VaValue(NJ) > 1e-40, 0, NJ, T(1e-40));
    const T NK = (NJ * NE) * NF;
    T NL = ((NA / 12.0) - ((NA + 0.2) - NH) * NB) - (((NI - NH) * NB) * 1.6) * NC;
    NL = SelectIfAny(VaValue(NL) > 1e-40, 0, NL, T(1e-40));
    const T NM = (NL * NE) / NF;
    const T NTH = q.NOISETH * q.MULTE;
    n.GDSN = Sqrt(NTH * NK);
    n.GNOI = Sqrt(NTH / NM);
    n.CNOI = NG * NM;
}

// The equations from the bias conditioning to the junctions for the branch
// voltages v[1..9].
template <class T>
void RunGaNCoreEquations(K_VADaziz_VA_Imp& p, const GaNJunctionQuantities& j, const GaNCoreQuantities<T>& q,
                         const T* v, GaNCoreEquationState<T>& s) {
    ConditionBias(p, q, v, s.bias);
    ChannelCurrent(p, q, s.bias, s.channel);
    OverlapPotentials(p, q, s.bias, s.overlap);
    GateTunnellingCurrents(p, q, s.bias, s.channel, s.overlap, s.gate);
    GateInducedLeakages(p, q, s.bias, s.overlap, s.gate);
    IntrinsicAndOverlapCharges(p, q, s.bias, s.channel, s.overlap, s.charges);
    const GaNJunctionComponents components(j);
    s.sourceJunction = JunctionSide(j, components, SourceJunctionSide(j), s.bias.VBSJ);
    s.drainJunction = JunctionSide(j, components, DrainJunctionSide(j), s.bias.VBDJ);
}

// Branch currents and, when charges is not null, branch charges (one-based,
// branch order BG, NOI2Ground, NOIGround, TINTGND, GS, DS, SB, DB, GD) from
// the quantities of one evaluation. Elements 2 of both arrays and 4 of the
// charges are not written.
template <class T>
void AssignGaNCoreOutputs(const K_VADaziz_VA_Imp& p, const GaNCoreQuantities<T>& q, const T* v,
                          GaNCoreEquationState<T>& s, T* currents, T* charges) {
    const T& MULTE = q.MULTE;
    const double TYPESIGN = q.TYPESIGN;
    const double SWET = p.SWET;
    const int DIRSIGN = s.bias.DIRSIGN;
    const T& vBG = v[1];
    const T& vGS = v[5];
    const T& vDS = v[6];
    const T& vSB = v[7];
    const T& vDB = v[8];
    const T& vGD = v[9];
    const GaNCoreGateCurrents<T>& g = s.gate;
    const GaNCoreChargeQuantities<T>& r = s.charges;

    const T MIGB = MULTE * g.IGB;
    s.MIGD = MULTE * g.IGD;
    const T MIGIDL = MULTE * g.IGIDL;
    const T MIGISL = MULTE * g.IGISL;
    s.MIIMP = MULTE * s.channel.IIMPACT;
    s.MIJS = s.sourceJunction.I * MULTE;
    s.MIJD = s.drainJunction.I * MULTE;
    const T MIDB = s.MIIMP + MIGIDL;
    const T MIDS = s.channel.IDSCH * MULTE;
    s.MIGS = MULTE * g.IGS;
    const T& MIGS = s.MIGS;
    const T& MIGD = s.MIGD;
    T ADB, ADS, AGS, AGD, ASB, PDEV;
    if (DIRSIGN == 1) {
        ADB = TYPESIGN * MIDB;
        ADS = TYPESIGN * MIDS;
        AGS = TYPESIGN * MIGS;
        AGD = TYPESIGN * MIGD;
        ASB = TYPESIGN * MIGISL;
        PDEV = ((((MIDB * vDB + MIDS * vDS) + MIGS * vGS) + MIGD * vGD) + MIGISL * vSB) * TYPESIGN;
    } else {
        ASB = TYPESIGN * MIDB;
        ADS = -(TYPESIGN * MIDS);
        AGD = TYPESIGN * MIGS;
        AGS = TYPESIGN * MIGD;
        ADB = TYPESIGN * MIGISL;
        PDEV = ((((MIDS * (-vDS) + MIDB * vSB) + MIGS * vGD) + MIGD * vGS) + MIGISL * vDB) * TYPESIGN;
    }
    const T IBG = -(TYPESIGN * MIGB);
    const T ISB = ASB - TYPESIGN * s.MIJS;
    const T IDB = -(TYPESIGN * s.MIJD) + ADB;
    const T& VDSX = s.bias.VDSX;
    const T IDSL = ADS + VDSX * 1e-15;
    const T PTOT =
        ((s.MIJS * (-vSB) + MIGB * (-vBG)) + (-vDB) * s.MIJD) * TYPESIGN + (VDSX * 1e-15) * vDS;
    const T ITINT = -(PTOT * SWET) - PDEV * SWET;

    const T MQG = r.QG * MULTE;
    const T MQB = r.QB * MULTE;
    const T MQOVFS = (r.QOVS + r.QFRS) * MULTE;
    const T MQGB = r.QGBOV * MULTE;
    const T MQJS = s.sourceJunction.Q * MULTE;
    const T MQJD = s.drainJunction.Q * MULTE;
    const T MQD = r.QD * MULTE;
    const T MQOVFD = (r.QOVD + r.QFRD) * MULTE;
    const T MQS = -((MQD + MQG) + MQB);
    const T& CGD = DIRSIGN == 1 ? MQOVFD : MQOVFS;
    const T& CDS = DIRSIGN == 1 ? MQD : MQS;
    const T& CGS = DIRSIGN == 1 ? MQOVFS : MQOVFD;
    const T QDS = CDS * TYPESIGN;
    const T QGS = CGS * TYPESIGN + TYPESIGN * MQG;
    const T QGD = CGD * TYPESIGN;
    const T QBG = -(MQGB * TYPESIGN);
    const T QSB = -(MQB * TYPESIGN) - TYPESIGN * MQJS;
    const T QDB = -(TYPESIGN * MQJD);

    NoiseNodeCoefficients(q, s.bias, s.channel, r, s.noiseNode);
    const GaNCoreNoiseNode<T>& n = s.noiseNode;
    const T& vNOI2 = v[2];
    currents[1] = IBG;
    currents[8] = IDB;
    currents[6] = n.GDSN * vNOI2 + IDSL;
    currents[9] = AGD;
    currents[5] = AGS;
    currents[3] = -(n.GNOI * vNOI2);
    currents[7] = ISB;
    currents[4] = ITINT;
    if (charges) {
        const T CNV = n.CNOI * v[3];
        charges[1] = QBG;
        charges[8] = QDB;
        charges[6] = QDS;
        charges[9] = ((1 - DIRSIGN) * 0.5) * CNV + QGD;
        charges[5] = (CNV * (1 + DIRSIGN)) * 0.5 + QGS;
        charges[3] = CNV;
        charges[7] = QSB;
    }
}

// The bias-dependent GaN core equations for the branch voltages v[1..9]:
// writes currents 1, 3 .. 9 and, when charges is not null, charges 1, 3 and
// 5 .. 9 (one-based). Warnings go to the model during operating-point
// reports.
template <class T>
void EvaluateGaNCoreEquations(K_VADaziz_VA_Imp& p, const GaNJunctionQuantities& j, const GaNCoreQuantities<T>& q,
                              const T* v, T* currents, T* charges) {
    GaNCoreEquationState<T> s;
    RunGaNCoreEquations(p, j, q, v, s);
    AssignGaNCoreOutputs(p, q, v, s, currents, charges);
}
