#pragma once
// The bias-independent preparation of the GaN core equations: the entry
// quantities (multiplier, type sign, device temperature, thermal voltage,
// band gap), the limited and temperature-scaled channel parameters, and the
// junction parameters with their geometry and voltage limits. Every name is
// that of the quantity in the model's equations; a limited parameter keeps
// the parameter's name.
#include "GaNCoreValueFunctions.h"

class K_VADaziz_VA_Imp;

// Junction quantities: they depend on parameters only (the junction
// temperature leaves out the thermal node), so they are computed once per
// sweep point. Per component BOT, STI, GAT where the name ends so.
struct GaNJunctionQuantities {
    // Limited junction parameters.
    double IMAX = 0;
    double CJORBOT = 0, CJORSTI = 0, CJORGAT = 0;
    double VBIRBOT = 0, VBIRSTI = 0, VBIRGAT = 0;
    double PBOT = 0, PSTI = 0, PGAT = 0;
    double IDSATRBOT = 0, IDSATRSTI = 0, IDSATRGAT = 0;
    double CSRHBOT = 0, CSRHSTI = 0, CSRHGAT = 0;
    double XJUNSTI = 0, XJUNGAT = 0;
    double CTATBOT = 0, CTATSTI = 0, CTATGAT = 0;
    double MEFFTATBOT = 0, MEFFTATSTI = 0, MEFFTATGAT = 0;
    double CBBTBOT = 0, CBBTSTI = 0, CBBTGAT = 0;
    double VBRBOT = 0, VBRSTI = 0, VBRGAT = 0;
    double PBRBOT = 0, PBRSTI = 0, PBRGAT = 0;

    // Temperatures and thermal voltages of the junction.
    double TRJC = 0;
    double TRJK = 0;
    double TJ = 0;
    double VTHERMJR = 0;
    double VTHERMJ = 0;
    double INVVTHERMJ = 0;
    double DTJ = 0;

    // Temperature-scaled values per component.
    double NIRBOT = 0, NIRSTI = 0, NIRGAT = 0;
    double ISATBOT = 0, ISATSTI = 0, ISATGAT = 0;
    double VBIBOT = 0, VBISTI = 0, VBIGAT = 0;
    double INVVBIBOT = 0, INVVBISTI = 0, INVVBIGAT = 0;
    double ONEMPBOT = 0, ONEMPSTI = 0, ONEMPGAT = 0;
    double INVONEMPBOT = 0, INVONEMPSTI = 0, INVONEMPGAT = 0;
    double CJBOT = 0, CJSTI = 0, CJGAT = 0;
    double QJPREFBOT = 0, QJPREFSTI = 0, QJPREFGAT = 0;
    double CJ2BOT = 0, CJ2STI = 0, CJ2GAT = 0;
    double WDEPBOT = 0, WDEPSTI = 0, WDEPGAT = 0;
    double INVWDEPBOT = 0, INVWDEPSTI = 0, INVWDEPGAT = 0;
    double INVVBIRBOT = 0, INVVBIRSTI = 0, INVVBIRGAT = 0;
    double NEHALFBOT = 0, NEHALFSTI = 0, NEHALFGAT = 0;
    double TATBOT = 0, TATSTI = 0, TATGAT = 0;
    double FBBTBOT = 0, FBBTSTI = 0, FBBTGAT = 0;
    double BRFBOT = 0, BRFSTI = 0, BRFGAT = 0;
    double INVVBRBOT = 0, INVVBRSTI = 0, INVVBRGAT = 0;
    double BRSLOPEBOT = 0, BRSLOPESTI = 0, BRSLOPEGAT = 0;
    double ATAT1 = 0, ATAT2 = 0;

    // Junction geometry of the source and drain sides.
    double ABSRC = 0, LSSRC = 0, LGSRC = 0;
    double ABDRN = 0, LSDRN = 0, LGDRN = 0;

    // Voltage limits per side (source S, drain D); all 0 without junctions.
    double VJLIMS = 0, VJLIMD = 0;
    double VBIMINS = 0, VBIMIND = 0;
    double VBIMIN10S = 0, VBIMIN10D = 0;
    double VFWDS = 0, VFWDD = 0;
    double VBIRMINS = 0, VBIRMIND = 0;
};

// Quantities of one evaluation that do not depend on the branch voltages
// besides the thermal node's temperature rise: T is the equations' value
// type, double or KNLVar.
template <class T>
struct GaNCoreQuantities {
    // Entry: multiplier, type sign and temperatures.
    T MULTE{};
    int TYPESIGN = 1;
    T TREFK{};
    T TDEV{};
    T DELTAT{};
    T TRATIO{};
    T TRATIOINV{};
    T VTHERM{};
    T INVVTHERM{};
    T EGAP{};
    T TRJC{};

    // Limited channel, overlap, gate-current, leakage and noise parameters.
    T TOX{}, KO{}, NSLP{}, DNSUB{}, PHIB{}, NP{}, QMC{}, CT{}, TOXOV{}, NOV{}, CF{}, CFB{};
    T BETN{}, MUE{}, THEMU{}, CS{}, XCOR{}, FETA{}, RS{}, THESAT{};
    T RSB{}, THESATB{}, RSG{}, THESATG{}, AX{}, ALP{}, ALP1{}, ALP2{}, VP{};
    T A1{}, A2{}, A3{}, A4{}, GCO{}, IGINV{}, IGOV{}, GC2{}, GC3{}, CHIB{};
    T AGIDL{}, BGIDL{}, COX{}, CGOV{}, CGBOV{}, CFR{}, FNT{};
    // Noise parameters limited for the noise sources (read by the
    // derivative instance only).
    T NFAL{}, NFBL{}, NFCL{};

    // Temperature-scaled and normalised channel quantities.
    T VTHERMCT{}, INVVTHERMCT{}, VFBT{}, BPOT{}, COXAREA{}, KOT{}, GPOLY{}, VTHERMSQ100{}, QMSHIFT{};
    T SQRTBPOT{}, BPOT95{}, BPOTEPSSQ{}, BPOTLIM{}, BPOTLIMNEG{};
    T KOV{}, KOVSQ{}, KOVFACT{}, INVKOVFACT{}, KOVFACTEPS{};
    T BETNT{}, THEMUT{}, MUET{}, CST{}, XCORT{}, COXRATIO{}, ETAMOB{}, RST{}, THESATT{}, VTHERMCTLN50{};
    T INVAX{}, INVVP{}, A2T{}, IGINVT{}, IGOVT{}, INVCHIB{}, BTUN{}, BTUNOV{}, GCQ{}, BPOTEG{};
    T GCOVTCT{}, GCOVT{}, AGIDLT{}, BGIDLT{}, NOISETH{}, INVKOVFACT2{};
};

// The entry quantities and the channel preparation for the thermal node's
// temperature rise vTint (the voltage of branch TINTGND).
template <class T>
void PrepareCore(const K_VADaziz_VA_Imp& p, const T& vTint, GaNCoreQuantities<T>& q);

// The junction preparation of one sweep point: limits, temperature scaling,
// geometry and side limits.
void PrepareJunction(const K_VADaziz_VA_Imp& p, GaNJunctionQuantities& j);
