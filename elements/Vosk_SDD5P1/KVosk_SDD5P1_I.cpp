/*
 * Defines the SDD core's parameter table, fills the parameter store from it, and picks the value
 * type each current request is evaluated on.
 */
#include "Vosk_SDD5P1/KVosk_SDD5P1_I.h"

namespace {
constexpr int kNoUnit = 15;
}  // namespace

// A row's position is the core parameter index that the wrapper writes and DeviceSetup reads, from
// KO at 0 to VDIMAX at 7, so the two orders must match.
constinit KParamDef KVosk_SDD5P1_I::s_ParamDefs[] = {
    KParamDef(u"KO", IKParamDef::Real, kNoUnit, 0, u"0", u"Description"),
    KParamDef(u"KPINV", IKParamDef::Real, kNoUnit, 0, u"0", u"Description"),
    KParamDef(u"TR", IKParamDef::Real, kNoUnit, 0, u"0", u"Description"),
    KParamDef(u"VFB", IKParamDef::Real, kNoUnit, 0, u"0", u"Description"),
    KParamDef(u"PHIB", IKParamDef::Real, kNoUnit, 0, u"0", u"Description"),
    KParamDef(u"PARASAT", IKParamDef::Real, kNoUnit, 0, u"0", u"Description"),
    KParamDef(u"PNCOR", IKParamDef::Real, kNoUnit, 0, u"0", u"Description"),
    KParamDef(u"VDIMAX", IKParamDef::Real, kNoUnit, 0, u"0", u"Description"),
    KParamDef::Terminator(),
};

void KVosk_SDD5P1_I_Imp::DeviceSetup(int opIndex) {
    const KIndex point = SweepPointOf(opIndex);
    KO = GetRealParam(0, point);
    KPINV = GetRealParam(1, point);
    TR = GetRealParam(2, point);
    VFB = GetRealParam(3, point);
    PHIB = GetRealParam(4, point);
    PARASAT = GetRealParam(5, point);
    PNCOR = GetRealParam(6, point);
    VDIMAX = GetRealParam(7, point);
}

void KVosk_SDD5P1_I::DeviceEval5(KNLVar& ib, KNLVar x1, KNLVar x2, KNLVar x3, KNLVar x4, KNLVar x5) {
    // When no input carries a partial, the double evaluation gives the same value without carrying
    // derivatives.
    const bool plain = GetMaxOrder(x1) == 0 && GetMaxOrder(x2) == 0 && GetMaxOrder(x3) == 0 &&
                       GetMaxOrder(x4) == 0 && GetMaxOrder(x5) == 0;
    if (plain) {
        ib = KNLVar(Plain::Evaluate(x1.GetValue(), x2.GetValue(), x3.GetValue(), x4.GetValue(), x5.GetValue()), 0, 1);
        return;
    }
    ib = FirstOrder::Evaluate(x1, x2, x3, x4, x5);
}

void KVosk_SDD5P1_I::DeviceEval5N(KNLVar_N& ib, KNLVar_N x1, KNLVar_N x2, KNLVar_N x3, KNLVar_N x4, KNLVar_N x5) {
    // Higher orders always go through KNLVar_N.
    ib = HigherOrder::Evaluate(x1, x2, x3, x4, x5);
}
