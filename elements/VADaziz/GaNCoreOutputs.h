#pragma once
// The end of the GaN core equations: the noise-node coefficients, the device
// quantities scaled by the multiplier, oriented by the type sign and assigned
// to the branches of the physical terminals, the dissipated power that drives
// the thermal node, and the eight branch currents and seven charges.
// EvaluateGaNCoreEquations runs the bias-dependent equations from the bias
// conditioning on, on plain values; EvaluateGaNCoreWithPartials
// (GaNCoreWithPartials.cpp) runs the preparation and the same equations with
// first partials.
#include "GaNCoreCharges.h"
#include "GaNCoreEqDual.h"
#include "GaNCoreJunctions.h"
#include "GaNCoreNoise.h"

// Every bias-dependent quantity of one evaluation but the junctions, in the
// order computed.
template <class T>
struct GaNCoreEquationState {
    GaNCoreBiasQuantities<T> bias;
    GaNCoreChannel<T> channel;
    GaNCoreOverlap<T> overlap;
    GaNCoreGateCurrents<T> gate;
    GaNCoreChargeQuantities<T> charges;
    GaNCoreNoiseNode<T> noiseNode;
};

// What the branch outputs take of the device: per device, before the
// multiplier and the type sign, of the interchanged device except the
// junctions, which are those of the physical source and drain.
template <class T>
struct GaNCoreDeviceOutputs {
    int DIRSIGN = 1;
    // A parameter: no partials in any instance.
    double MULTE = 0;
    T VDSX{}, IDSCH{}, IIMPACT{};
    T IGB{}, IGS{}, IGD{}, IGIDL{}, IGISL{};
    T QG{}, QD{}, QB{}, QOVS{}, QOVD{}, QFRS{}, QFRD{}, QGBOV{};
    T IJS{}, IJD{}, QJS{}, QJD{};
    T GDSN{}, GNOI{}, CNOI{};
};

// The couplings of the two noise nodes: GDSN (NOI2Ground voltage into the
// drain current), GNOI (into the NOIGround current) and CNOI (NOIGround node
// to gate). All 0 when the channel is off.
template <class T, class Q>
void NoiseNodeCoefficients(const GaNCoreQuantities<Q>& q, const GaNCoreBiasQuantities<T>& b,
                           const GaNCoreChannel<T>& c, const GaNCoreChargeQuantities<T>& r, GaNCoreNoiseNode<T>& n) {
    if (VaValue(b.XG) <= 0 || VaValue(q.MULTE) <= 0 || VaValue(q.BETNT) <= 0) return;
    n.computed = true;
    const T& NA = n.NA = c.VGTM / c.DENM;
    const T& NX = n.NX = (c.DPSIV * 0.08333335) / (c.DENM / c.ALPHAM);
    const T& NB = n.NB = NX * NX;
    const T& NC = n.NC = (c.DENM / c.ALPHAM) / c.HCHAN - 1.0;
    T ND = 1.0 - (NB * NC) * 12.0;
    ND = SelectIfAny(VaValue(ND) > 1e-20, 0, ND, T(1e-20));
    const T& NE = n.NE = 1.0 / (ND * ND);
    const T NF = ((c.GCLM * q.BETNT) * c.DENM) / c.GDEN;
    const T NG = (((c.GDEN * c.GDEN) * r.COXQ) * c.HPOLY) / (c.GMC * c.GMC);
    const T& NH = n.NH = 12.0 * NB;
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

// The equations from the bias conditioning to the noise-node coefficients
// for the branch voltages v[1..9], without the junctions.
template <class T, class Q>
void RunGaNCoreEquations(K_VADaziz_VA_Imp& p, const GaNCoreQuantities<Q>& q, const T* v, GaNCoreEquationState<T>& s) {
    ConditionBias(p, q, v, s.bias);
    ChannelCurrent(p, q, s.bias, s.channel);
    OverlapPotentials(p, q, s.bias, s.overlap);
    GateTunnellingCurrents(p, q, s.bias, s.channel, s.overlap, s.gate);
    GateInducedLeakages(p, q, s.bias, s.overlap, s.gate);
    IntrinsicAndOverlapCharges(p, q, s.bias, s.channel, s.overlap, s.charges);
    NoiseNodeCoefficients(q, s.bias, s.channel, s.charges, s.noiseNode);
}

// The device outputs of the equations but the junctions, as values of type
// R: the equations' own type, or one with more lanes, the equations' lanes
// first.
template <class R, class T, class Q>
GaNCoreDeviceOutputs<R> DeviceOutputsOf(const GaNCoreQuantities<Q>& q, const GaNCoreEquationState<T>& s) {
    GaNCoreDeviceOutputs<R> d;
    d.DIRSIGN = s.bias.DIRSIGN;
    d.MULTE = VaValue(q.MULTE);
    d.VDSX = R(s.bias.VDSX);
    d.IDSCH = R(s.channel.IDSCH);
    d.IIMPACT = R(s.channel.IIMPACT);
    d.IGB = R(s.gate.IGB);
    d.IGS = R(s.gate.IGS);
    d.IGD = R(s.gate.IGD);
    d.IGIDL = R(s.gate.IGIDL);
    d.IGISL = R(s.gate.IGISL);
    d.QG = R(s.charges.QG);
    d.QD = R(s.charges.QD);
    d.QB = R(s.charges.QB);
    d.QOVS = R(s.charges.QOVS);
    d.QOVD = R(s.charges.QOVD);
    d.QFRS = R(s.charges.QFRS);
    d.QFRD = R(s.charges.QFRD);
    d.QGBOV = R(s.charges.QGBOV);
    d.GDSN = R(s.noiseNode.GDSN);
    d.GNOI = R(s.noiseNode.GNOI);
    d.CNOI = R(s.noiseNode.CNOI);
    return d;
}

// Branch currents and, when charges is not null, branch charges (one-based,
// branch order BG, NOI2Ground, NOIGround, TINTGND, GS, DS, SB, DB, GD) from
// the device outputs. Elements 2 of both arrays and 4 of the charges are not
// written.
template <class T>
void AssignGaNCoreOutputs(const K_VADaziz_VA_Imp& p, int typeSign, const GaNCoreDeviceOutputs<T>& d, const T* v,
                          T* currents, T* charges) {
    const double MULTE = d.MULTE;
    const double TYPESIGN = typeSign;
    const double SWET = p.SWET;
    const int DIRSIGN = d.DIRSIGN;
    const T& vBG = v[1];
    const T& vGS = v[5];
    const T& vDS = v[6];
    const T& vSB = v[7];
    const T& vDB = v[8];
    const T& vGD = v[9];

    const T MIGB = MULTE * d.IGB;
    const T MIGD = MULTE * d.IGD;
    const T MIGIDL = MULTE * d.IGIDL;
    const T MIGISL = MULTE * d.IGISL;
    const T MIIMP = MULTE * d.IIMPACT;
    const T MIJS = d.IJS * MULTE;
    const T MIJD = d.IJD * MULTE;
    const T MIDB = MIIMP + MIGIDL;
    const T MIDS = d.IDSCH * MULTE;
    const T MIGS = MULTE * d.IGS;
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
    const T ISB = ASB - TYPESIGN * MIJS;
    const T IDB = -(TYPESIGN * MIJD) + ADB;
    const T IDSL = ADS + d.VDSX * 1e-15;
    const T PTOT = ((MIJS * (-vSB) + MIGB * (-vBG)) + (-vDB) * MIJD) * TYPESIGN + (d.VDSX * 1e-15) * vDS;
    const T ITINT = -(PTOT * SWET) - PDEV * SWET;

    const T MQG = d.QG * MULTE;
    const T MQB = d.QB * MULTE;
    const T MQOVFS = (d.QOVS + d.QFRS) * MULTE;
    const T MQGB = d.QGBOV * MULTE;
    const T MQJS = d.QJS * MULTE;
    const T MQJD = d.QJD * MULTE;
    const T MQD = d.QD * MULTE;
    const T MQOVFD = (d.QOVD + d.QFRD) * MULTE;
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

    const T& vNOI2 = v[2];
    currents[1] = IBG;
    currents[8] = IDB;
    currents[6] = d.GDSN * vNOI2 + IDSL;
    currents[9] = AGD;
    currents[5] = AGS;
    currents[3] = -(d.GNOI * vNOI2);
    currents[7] = ISB;
    currents[4] = ITINT;
    if (charges) {
        const T CNV = d.CNOI * v[3];
        charges[1] = QBG;
        charges[8] = QDB;
        charges[6] = QDS;
        charges[9] = ((1 - DIRSIGN) * 0.5) * CNV + QGD;
        charges[5] = (CNV * (1 + DIRSIGN)) * 0.5 + QGS;
        charges[3] = CNV;
        charges[7] = QSB;
    }
}

// The bias-dependent GaN core equations on plain values for the branch
// voltages v[1..9]: writes currents 1, 3 .. 9 and, when charges is not null,
// charges 1, 3 and 5 .. 9 (one-based). Warnings go to the model during
// operating-point reports.
inline void EvaluateGaNCoreEquations(K_VADaziz_VA_Imp& p, const GaNJunctionQuantities& j,
                                     const GaNCoreQuantities<double>& q, const double* v, double* currents,
                                     double* charges) {
    GaNCoreEquationState<double> s;
    RunGaNCoreEquations(p, q, v, s);
    GaNCoreDeviceOutputs<double> d = DeviceOutputsOf<double>(q, s);
    const GaNJunctionComponents components(j);
    const GaNJunctionResult<double> source = SideJunction(j, components, SourceJunctionSide(j), s.bias.VBSJ);
    const GaNJunctionResult<double> drain = SideJunction(j, components, DrainJunctionSide(j), s.bias.VBDJ);
    d.IJS = source.I;
    d.QJS = source.Q;
    d.IJD = drain.I;
    d.QJD = drain.Q;
    AssignGaNCoreOutputs(p, q.TYPESIGN, d, v, currents, charges);
}

// A value with its partials by the nine branch voltages: branch b is lane
// b - 1.
using GaNCoreBranchDual = GaNCoreDual<9>;

namespace gan_core_detail {

using ThermalDual = GaNCoreDual<1>;   // TINTGND: the prepared quantities
using ChannelDual = GaNCoreDual<4>;   // TINTGND, GS, DS, SB
using JunctionDual = GaNCoreDual<1>;  // the junction voltage
// The branch outputs: the channel's voltages and DB. BG, NOI2Ground,
// NOIGround and GD enter the outputs only as factors of device quantities
// that do not depend on them; AddFactorVoltagePartials adds their partials.
using OutputDual = GaNCoreDual<5>;  // TINTGND, GS, DS, SB, DB
using BranchDual = GaNCoreBranchDual;
enum : int { kBG = 1, kNOI2Ground, kNOIGround, kTINTGND, kGS, kDS, kSB, kDB, kGD };
constexpr int kChannelBranches[4] = {kTINTGND, kGS, kDS, kSB};
constexpr int kOutputBranches[5] = {kTINTGND, kGS, kDS, kSB, kDB};
constexpr int kCurrentBranches[8] = {kBG, kNOIGround, kTINTGND, kGS, kDS, kSB, kDB, kGD};
constexpr int kChargeBranches[7] = {kBG, kNOIGround, kGS, kDS, kSB, kDB, kGD};

inline BranchDual OnBranches(const OutputDual& x) {
    BranchDual r(x.Value());
    for (int i = 0; i < 5; ++i) r.SetPartial(kOutputBranches[i] - 1, x.Partial(i));
    return r;
}

// A junction result by its voltage -TYPESIGN V(branch), on output lane lane.
inline OutputDual OnJunctionLane(const JunctionDual& x, int lane, int typeSign) {
    OutputDual r(x.Value());
    r.SetPartial(lane, -typeSign * x.Partial(0));
    return r;
}

// The partials of the outputs by BG, NOI2Ground, NOIGround and GD, as
// forward differentiation of AssignGaNCoreOutputs forms them: each voltage
// is a factor of a device quantity that does not depend on it.
template <class T>
void AddFactorVoltagePartials(const K_VADaziz_VA_Imp& p, int typeSign, const GaNCoreDeviceOutputs<T>& d,
                              BranchDual* currents, BranchDual* charges) {
    const double TYPESIGN = typeSign;
    const double SWET = p.SWET;
    const double MULTE = d.MULTE;
    // I(TINTGND) = -(PTOT SWET) - PDEV SWET: PTOT holds MIGB (-V(BG))
    // TYPESIGN, PDEV the gate current on the GD side times V(GD) TYPESIGN.
    const double MIGB = MULTE * VaValue(d.IGB);
    const double gateDrain = d.DIRSIGN == 1 ? MULTE * VaValue(d.IGD) : MULTE * VaValue(d.IGS);
    currents[kTINTGND].SetPartial(kBG - 1, -((-MIGB * TYPESIGN) * SWET));
    currents[kTINTGND].SetPartial(kGD - 1, -((gateDrain * TYPESIGN) * SWET));
    currents[kDS].SetPartial(kNOI2Ground - 1, VaValue(d.GDSN));
    currents[kNOIGround].SetPartial(kNOI2Ground - 1, -VaValue(d.GNOI));
    if (!charges) return;
    // CNV = CNOI V(NOIGround), shared between Q(NOIGround) and the gate side
    // of the physical source.
    const double CNOI = VaValue(d.CNOI);
    charges[kNOIGround].SetPartial(kNOIGround - 1, CNOI);
    charges[kGD].SetPartial(kNOIGround - 1, ((1 - d.DIRSIGN) * 0.5) * CNOI);
    charges[kGS].SetPartial(kNOIGround - 1, (CNOI * (1 + d.DIRSIGN)) * 0.5);
}

}  // namespace gan_core_detail

// The derivative instance of the equations, preparation included: for the
// branch voltages values[1..9], currents and charges (one-based, as
// EvaluateGaNCoreEquations writes them) with their partials by the nine
// branch voltages. The values are those of the plain instance; the partials
// are carried by fixed-lane duals (four voltages through the channel, one
// through each junction, five in the branch outputs). Also writes the
// model's eight noise-source values and exponents for these voltages.
void EvaluateGaNCoreWithPartials(K_VADaziz_VA_Imp& p, const double* values, GaNCoreBranchDual* currents,
                                 GaNCoreBranchDual* charges);
