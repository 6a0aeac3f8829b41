/*
 * Assembles a GaN cell from sub-elements: a self-heating network, the GaN interconnect, two sclimr
 * resistances, two diodes, two restemp resistors, three parcap capacitors and two VADaziz core
 * sections, foot and head. SetComponentParams reads every user row into one array indexed by the
 * User enum and checks it against the rows. It then writes each sub-element's parameters by
 * position, and the head section differs from the foot only by its H overrides. The 5-terminal
 * element and the "en" variant share all of this code and differ only in the layout passed to the
 * constructor, which also decides whether the diodes get names.
 */
#include "Orlek_RFHFET303/KOrlek_RFHFET303_VA.h"

#include <array>
#include <initializer_list>

#include "Simulate/KConstraintChecker.h"
#include "TableRows/TableRows.h"

using namespace table_rows;

namespace {

// The user parameters by table row; TEMPERATURE is SIMULATION_TEMPERATURE.
enum User : int { SWET = 1, NCELL, TR, DTA, RTH, STRTH, TAUTH, SWRTHVAR, SWRTHEXT, LEVEL, TYPE, SWIGATE, SWIMPACT,
    SWGIDL, SWJUNCAP, QMC, VFB, STVFB, TOX, EPSOX, HEPSOX, KO, VNSUB, NSLP, DNSUB, PHIB, STPHIB, NP, CT, TOXOV, NOV,
    CF, CFB, BETN, STBET, MUE, STMUE, THEMU, STTHEMU, CS, STCS, XCOR, STXCOR, FETA, RS, STRS, RSB, RSG, THESAT,
    STTHESAT, THESATB, THESATG, AX, ALP, ALP1, ALP2, VP, COX, CGOV, CGBOV, CFR, ACCUON, HVFB, HCOXSCAL, HTOX, HCFR,
    HCF, HKOSCAL, HPHIBSCAL, HCGOV, NDF, TSUB, LFING, WG, TG, PG, TD, PD, TS, LGD, LGS, RGSHEET, RDSHEET, RSSHEET,
    LGEXT, LDEXT, LSEXT, STRGSHT, STRDSHT, STRSSHT, NBARCONT, WBAR, TBAR, RBARSHEET, STRBARSHT, INTMULT, RO, IHC,
    STRO, STIHC, MEXP, ISR, STIS, IFR, STIF, ISMAX, IMAX, SWDIO, RCONT, STRCONT, CDBO, CGSO, CGDO, TEMPERATURE };
using Values = std::array<double, TEMPERATURE + 1>;

// Core parameters 1 to 48 of both sections take the user parameters of the
// same names.
constexpr User kCoreChannel[48] = {
    LEVEL, TYPE, TR, SWIGATE, SWIMPACT, SWGIDL, SWJUNCAP, QMC, VFB, STVFB, TOX, EPSOX, KO, VNSUB, NSLP, DNSUB,
    PHIB, STPHIB, NP, CT, TOXOV, NOV, CF, CFB, BETN, STBET, MUE, STMUE, THEMU, STTHEMU, CS, STCS, XCOR, STXCOR,
    FETA, RS, STRS, RSB, RSG, THESAT, STTHESAT, THESATB, THESATG, AX, ALP, ALP1, ALP2, VP
};

// Core parameters that take constants, the core's own defaults.
struct KCoreConstant {
    // 1-based core parameter index, as SetRealParam takes it.
    int index;
    // Written unchanged into both the foot and the head section.
    double value;
};
// Covers indices 49..64, 69..72 and 76..129. With kCoreChannel and the direct writes in
// CoreValues, every index 1..131 gets a value. Index 77 is a fixed 1000 and does not follow the
// user IMAX row, which only the diodes receive.
constexpr KCoreConstant kCoreConstants[] = {
    {49, 1},  // A1
    {50, 10},  // A2
    {51, 0},  // STA2
    {52, 1},  // A3
    {53, 0},  // A4
    {54, 0},  // GCO
    {55, 0},  // IGINV
    {56, 0},  // IGOV
    {57, 2},  // STIG
    {58, 0.375},  // GC2
    {59, 0.063},  // GC3
    {60, 3.1},  // CHIB
    {61, 0},  // AGIDL
    {62, 41},  // BGIDL
    {63, 0},  // STBGIDL
    {64, 0},  // CGIDL
    {69, 1},  // FNT
    {70, 8e22},  // NFA
    {71, 3e7},  // NFB
    {72, 0},  // NFC
    {76, 21},  // TRJ
    {77, 1000},  // IMAX
    {78, 0.001},  // CJORBOT
    {79, 1e-9},  // CJORSTI
    {80, 1e-9},  // CJORGAT
    {81, 1},  // VBIRBOT
    {82, 1},  // VBIRSTI
    {83, 1},  // VBIRGAT
    {84, 0.5},  // PBOT
    {85, 0.5},  // PSTI
    {86, 0.5},  // PGAT
    {87, 1.16},  // PHIGBOT
    {88, 1.16},  // PHIGSTI
    {89, 1.16},  // PHIGGAT
    {90, 1e-12},  // IDSATRBOT
    {91, 1e-18},  // IDSATRSTI
    {92, 1e-18},  // IDSATRGAT
    {93, 100},  // CSRHBOT
    {94, 1e-4},  // CSRHSTI
    {95, 1e-4},  // CSRHGAT
    {96, 1e-7},  // XJUNSTI
    {97, 1e-7},  // XJUNGAT
    {98, 100},  // CTATBOT
    {99, 1e-4},  // CTATSTI
    {100, 1e-4},  // CTATGAT
    {101, 0.25},  // MEFFTATBOT
    {102, 0.25},  // MEFFTATSTI
    {103, 0.25},  // MEFFTATGAT
    {104, 1e-12},  // CBBTBOT
    {105, 1e-18},  // CBBTSTI
    {106, 1e-18},  // CBBTGAT
    {107, 1e9},  // FBBTRBOT
    {108, 1e9},  // FBBTRSTI
    {109, 1e9},  // FBBTRGAT
    {110, -0.001},  // STFBBTBOT
    {111, -0.001},  // STFBBTSTI
    {112, -0.001},  // STFBBTGAT
    {113, 10},  // VBRBOT
    {114, 10},  // VBRSTI
    {115, 10},  // VBRGAT
    {116, 4},  // PBRBOT
    {117, 4},  // PBRSTI
    {118, 4},  // PBRGAT
    {119, 1e-12},  // ABSOURCE
    {120, 1e-6},  // LSSOURCE
    {121, 1e-6},  // LGSOURCE
    {122, 1e-12},  // ABDRAIN
    {123, 1e-6},  // LSDRAIN
    {124, 1e-6},  // LGDRAIN
    {125, 1e-12},  // AS
    {126, 1e-6},  // PS
    {127, 1e-12},  // AD
    {128, 1e-6},  // PD
    {129, 1e-6},  // JW
};

// Arrays are sized kCoreParams + 1 so the indices run 1..131 directly and slot 0 stays unused.
constexpr int kCoreParams = 131;
// ACCUON and SWET are the two core indices that WriteCore sends through SetIntParam.
constexpr int kCoreACCUON = 74;
constexpr int kCoreSWET = 75;

// Component parameters 1, 2, ... at the point.
void Write(KModelComponent& component, const KIndex& point, std::initializer_list<double> values) {
    // Parameters are 1-based and taken in list order, so a value's position alone picks its
    // parameter. A shorter list leaves the parameters after it untouched.
    int index = 1;
    for (double value : values) component.SetRealParam(index++, point, value);
}

// The 131 model parameters of a core section, from index 1; head: the
// drain-side section with its own H values.
std::array<double, kCoreParams + 1> CoreValues(const Values& v, bool head) {
    // Zero-initialised; WriteCore never reads slot 0.
    std::array<double, kCoreParams + 1> c{};
    // kCoreChannel is 0-based, hence k - 1.
    for (int k = 1; k <= 48; ++k) c[k] = v[kCoreChannel[k - 1]];
    // The constant indices never overlap 1..48, so this can run before or after the channel copy.
    for (const KCoreConstant& constant : kCoreConstants) c[constant.index] = constant.value;
    // The foot keeps the user values at 65..68. The head replaces 65, 66 and 68 below but keeps
    // CGBOV at 67.
    c[65] = v[COX];
    c[66] = v[CGOV];
    c[67] = v[CGBOV];
    c[68] = v[CFR];
    c[73] = v[DTA];
    c[kCoreACCUON] = v[ACCUON];
    c[kCoreSWET] = v[SWET];
    c[130] = v[NCELL];
    c[131] = v[TEMPERATURE];
    // These writes must come after the common fill, which they overwrite. KO and PHIB are scaled
    // rather than replaced: KO = 0.5 with HKOSCAL = 2 gives c[13] = 1.0 for the head and 0.5 for
    // the foot, and HKOSCAL = 1 leaves both equal.
    if (head) {
        c[9] = v[HVFB];
        c[11] = v[HTOX];
        c[12] = v[HEPSOX];
        c[13] = v[HKOSCAL] * v[KO];
        c[17] = v[HPHIBSCAL] * v[PHIB];
        c[23] = v[HCF];
        // COX is also scaled: HCOXSCAL = 0.5 with COX = 1e-14 gives the head 5e-15.
        c[65] = v[HCOXSCAL] * v[COX];
        c[66] = v[HCGOV];
        c[68] = v[HCFR];
    }
    return c;
}

void WriteCore(KModelComponent& core, const KIndex& point, const std::array<double, kCoreParams + 1>& c) {
    // All 131 parameters are written at every point, in index order.
    for (int k = 1; k <= kCoreParams; ++k) {
        // Only these two indices are written as integers; every other index is written as a real.
        if (k == kCoreACCUON || k == kCoreSWET)
            core.SetIntParam(k, point, c[k]);
        else
            core.SetRealParam(k, point, c[k]);
    }
}

// The network does not use CTH while RTH is 0; a zero of either sign gives 0,
// which meets its CTH >= 0 (TAUTH / -0 would be -infinity).
double ThermalCapacitance(const Values& v) { return v[RTH] == 0 ? 0.0 : v[TAUTH] / v[RTH]; }

std::unique_ptr<KModelComponent> Diode(bool named, const char16_t* reference, KModelComponent** head,
                                       const int (&n)[3]) {
    // A named diode is built with its "Sdiode^..." or "Ddiode^..." reference.
    if (named) return std::make_unique<KNLAgModelComponent>(reference, head, n[0], n[1], n[2]);
    // The unnamed form is a plain "VA:ldiode" component on the same three nodes.
    return std::make_unique<KModelComponent>(u"VA:ldiode", head, n[0], n[1], n[2]);
}

// The braces fill the layout's members in declaration order: 5 terminals, unnamed diodes, then the
// node lists. The 7-node list {9, 10, 8, 2, 1, 3, 4} puts the interconnect's Gin, Din, Sin, Gout,
// Dout, Sout and Dt on nodes 9, 10, 8, 2, 1, 3 and 4. Node 4, the interconnect's Dt, also ends
// every three- and five-node list.
constexpr KRFHFET303Layout kLayout = {
    5, false, {4, 5}, {9, 10, 8, 2, 1, 3, 4}, {8, 13, 4}, {10, 12, 4}, {9, 7, 4}, {9, 6, 4}, {7, 13, 4},
    {6, 11, 4}, {9, 13}, {9, 12}, {12, 8}, {11, 9, 13, 13, 4}, {12, 9, 11, 11, 4},
};
// The intrinsic drain is terminal 6; the internal nodes move up by one.
constexpr KRFHFET303Layout kLayoutEn = {
    6, true, {4, 5}, {10, 11, 9, 2, 1, 3, 4}, {9, 13, 4}, {11, 6, 4}, {10, 8, 4}, {10, 7, 4}, {8, 13, 4},
    {7, 12, 4}, {10, 13}, {10, 6}, {6, 9}, {12, 10, 13, 13, 4}, {6, 10, 12, 12, 4},
};
// Both layouts use 13 nodes. The en layout gives one more of them to terminals.
constexpr int kNodes = 13;

}  // namespace

// After the ID row, row i must be the User entry of value i, because SetComponentParams reads row
// i into v[i] and checks the rows against the values in that alignment. The Description texts
// carry each row's bounds, and SIMULATION_TEMPERATURE, the last row, is read as TEMPERATURE.
constinit KParamDef KOrlek_RFHFET303_VA::s_ParamDefs[] = {
    Id(),
    Real(u"SWET", u"1.000000e+000", u"Description\n0.000000e+000<=SWET<=1.000000e+000"),
    Real(u"NCELL", u"1.000000e+000", u"Description\nNCELL>0.000000e+000"),
    Real(u"TR", u"2.100000e+001", u"Description\nTR>=-(2.731500e+002)"),
    Real(u"DTA", u"0.000000e+000"),
    Real(u"RTH", u"0.000000e+000", u"Description\nRTH>=0.000000e+000"),
    Real(u"STRTH", u"0.000000e+000"),
    Real(u"TAUTH", u"0.000000e+000", u"Description\nTAUTH>0.000000e+000"),
    Real(u"SWRTHVAR", u"1.000000e+000", u"Description\n0.000000e+000<=SWRTHVAR<=1.000000e+000"),
    Real(u"SWRTHEXT", u"0.000000e+000", u"Description\n0.000000e+000<=SWRTHEXT<=1.000000e+000"),
    Real(u"LEVEL", u"303"),
    Real(u"TYPE", u"1.000000e+000", u"Description\n-(1.000000e+000)<=TYPE<=1.000000e+000"),
    Real(u"SWIGATE", u"0.000000e+000", u"Description\n0.000000e+000<=SWIGATE<=1.000000e+000"),
    Real(u"SWIMPACT", u"0.000000e+000", u"Description\n0.000000e+000<=SWIMPACT<=1.000000e+000"),
    Real(u"SWGIDL", u"0.000000e+000", u"Description\n0.000000e+000<=SWGIDL<=1.000000e+000"),
    Real(u"SWJUNCAP", u"0.000000e+000", u"Description\n0.000000e+000<=SWJUNCAP<=3.000000e+000"),
    Real(u"QMC", u"1.000000e+000", u"Description\nQMC>=0.000000e+000"),
    Real(u"VFB", u"-(1.000000e+000)"),
    Real(u"STVFB", u"5.000000e-004"),
    Real(u"TOX", u"2.000000e-009", u"Description\nTOX>=1.000000e-010"),
    Real(u"EPSOX", u"6.400000e-011", u"Description\nEPSOX>=8.850000e-012"),
    Real(u"HEPSOX", u"6.400000e-011", u"Description\nHEPSOX>=8.850000e-012"),
    Real(u"KO", u"5.000000e-001", u"Description\nKO>=1.000000e-012"),
    Real(u"VNSUB", u"0.000000e+000"),
    Real(u"NSLP", u"5.000000e-002", u"Description\nNSLP>=1.000000e-003"),
    Real(u"DNSUB", u"0.000000e+000", u"Description\n0.000000e+000<=DNSUB<=1.000000e+000"),
    Real(u"PHIB", u"9.500000e-001", u"Description\nPHIB>=1.000000e-012"),
    Real(u"STPHIB", u"-(8.500000e-004)"),
    Real(u"NP", u"1.000000e+026", u"Description\nNP>=0.000000e+000"),
    Real(u"CT", u"0.000000e+000", u"Description\nCT>=0.000000e+000"),
    Real(u"TOXOV", u"2.000000e-009", u"Description\nTOXOV>=1.000000e-010"),
    Real(u"NOV", u"5.000000e+025", u"Description\n1.000000e+020<=NOV<=1.000000e+027"),
    Real(u"CF", u"0.000000e+000"),
    Real(u"CFB", u"0.000000e+000"),
    Real(u"BETN", u"7.000000e-002"),
    Real(u"STBET", u"1.000000e+000"),
    Real(u"MUE", u"5.000000e-001"),
    Real(u"STMUE", u"0.000000e+000"),
    Real(u"THEMU", u"1.500000e+000"),
    Real(u"STTHEMU", u"1.500000e+000"),
    Real(u"CS", u"0.000000e+000"),
    Real(u"STCS", u"0.000000e+000"),
    Real(u"XCOR", u"0.000000e+000"),
    Real(u"STXCOR", u"0.000000e+000"),
    Real(u"FETA", u"1.000000e+000"),
    Real(u"RS", u"30"),
    Real(u"STRS", u"1.000000e+000"),
    Real(u"RSB", u"0.000000e+000"),
    Real(u"RSG", u"0.000000e+000"),
    Real(u"THESAT", u"1.000000e+000"),
    Real(u"STTHESAT", u"1.000000e+000"),
    Real(u"THESATB", u"0.000000e+000"),
    Real(u"THESATG", u"0.000000e+000"),
    Real(u"AX", u"3.000000e+000"),
    Real(u"ALP", u"1.000000e-002"),
    Real(u"ALP1", u"0.000000e+000"),
    Real(u"ALP2", u"0.000000e+000"),
    Real(u"VP", u"5.000000e-002"),
    Real(u"COX", u"1.000000e-014"),
    Real(u"CGOV", u"1.000000e-015"),
    Real(u"CGBOV", u"0.000000e+000"),
    Real(u"CFR", u"0.000000e+000"),
    Real(u"ACCUON", u"0.000000e+000", u"Description\n0.000000e+000<=ACCUON<=1.000000e+000"),
    Real(u"HVFB", u"0.000000e+000"),
    Real(u"HCOXSCAL", u"1.000000e+000", u"Description\nHCOXSCAL>=0.000000e+000"),
    Real(u"HTOX", u"1.000000e-007", u"Description\nHTOX>0.000000e+000"),
    Real(u"HCFR", u"0.000000e+000", u"Description\nHCFR>=0.000000e+000"),
    Real(u"HCF", u"0.000000e+000", u"Description\nHCF>=0.000000e+000"),
    Real(u"HKOSCAL", u"1.000000e+000", u"Description\nHKOSCAL>0.000000e+000"),
    Real(u"HPHIBSCAL", u"1.000000e+000", u"Description\nHPHIBSCAL>0.000000e+000"),
    Real(u"HCGOV", u"0.000000e+000", u"Description\nHCGOV>=0.000000e+000"),
    Real(u"NDF", u"3.000000e+000", u"Description\nNDF>0.000000e+000"),
    Real(u"TSUB", u"1.000000e-004", u"Description\nTSUB>0.000000e+000"),
    Real(u"LFING", u"4.000000e-004", u"Description\nLFING>0.000000e+000"),
    Real(u"WG", u"1.300000e-006", u"Description\nWG>0.000000e+000"),
    Real(u"TG", u"3.600000e-007", u"Description\nTG>0.000000e+000"),
    Real(u"PG", u"5.000000e-005", u"Description\nPG>0.000000e+000"),
    Real(u"TD", u"6.000000e-006", u"Description\nTD>0.000000e+000"),
    Real(u"PD", u"1.000000e-004", u"Description\nPD>0.000000e+000"),
    Real(u"TS", u"6.000000e-006", u"Description\nTS>0.000000e+000"),
    Real(u"LGD", u"3.500000e-006", u"Description\nLGD>0.000000e+000"),
    Real(u"LGS", u"1.200000e-006", u"Description\nLGS>0.000000e+000"),
    Real(u"RGSHEET", u"1.220000e-001", u"Description\nRGSHEET>0.000000e+000"),
    Real(u"RDSHEET", u"2.000000e-002", u"Description\nRDSHEET>0.000000e+000"),
    Real(u"RSSHEET", u"2.000000e-002", u"Description\nRSSHEET>0.000000e+000"),
    Real(u"LGEXT", u"8.000000e-006", u"Description\nLGEXT>=0.000000e+000"),
    Real(u"LDEXT", u"2.200000e-005", u"Description\nLDEXT>=0.000000e+000"),
    Real(u"LSEXT", u"4.000000e-005", u"Description\nLSEXT>=0.000000e+000"),
    Real(u"STRGSHT", u"0.000000e+000"),
    Real(u"STRDSHT", u"0.000000e+000"),
    Real(u"STRSSHT", u"0.000000e+000"),
    Real(u"NBARCONT", u"1.000000e+000", u"Description\nNBARCONT>=0.000000e+000"),
    Real(u"WBAR", u"2.000000e-005", u"Description\nWBAR>0.000000e+000"),
    Real(u"TBAR", u"9.000000e-007", u"Description\nTBAR>0.000000e+000"),
    Real(u"RBARSHEET", u"2.000000e-002", u"Description\nRBARSHEET>0.000000e+000"),
    Real(u"STRBARSHT", u"0.000000e+000"),
    Real(u"INTMULT", u"1.000000e+000", u"Description\nINTMULT>0.000000e+000"),
    Real(u"RO", u"1.000000e+000", u"Description\nRO>=0.000000e+000"),
    Real(u"IHC", u"1.000000e+000", u"Description\nIHC>=1.000000e-003"),
    Real(u"STRO", u"0.000000e+000"),
    Real(u"STIHC", u"0.000000e+000"),
    Real(u"MEXP", u"1.000000e+000", u"Description\nMEXP>=0.000000e+000"),
    Real(u"ISR", u"1.000000e+000", u"Description\nISR>=0.000000e+000"),
    Real(u"STIS", u"0.000000e+000"),
    Real(u"IFR", u"1.000000e+000", u"Description\n1.000000e-003<=IFR<=3"),
    Real(u"STIF", u"0.000000e+000"),
    Real(u"ISMAX", u"5.000000e-001", u"Description\nISMAX>0"),
    Real(u"IMAX", u"1.000000e+002", u"Description\n0.000000e+000<IMAX<=1000"),
    Real(u"SWDIO", u"1.000000e+000", u"Description\n0.000000e+000<=SWDIO<=1"),
    Real(u"RCONT", u"1.000000e+000", u"Description\nRCONT>0.000000e+000"),
    Real(u"STRCONT", u"0.000000e+000"),
    Real(u"CDBO", u"0.000000e+000", u"Description\nCDBO>=0.000000e+000"),
    Real(u"CGSO", u"0.000000e+000", u"Description\nCGSO>=0.000000e+000"),
    Real(u"CGDO", u"0.000000e+000", u"Description\nCGDO>=0.000000e+000"),
    Temperature(u"SIMULATION_TEMPERATURE", IKParamDef::GlobalTemperature, u"Global Temperature"),
    KParamDef::Terminator(),
};

// 14 names: heat 3, interconnect 7 (the interconnect's own branch names with a prefix, in its
// order) and 2 for each sclimr.
#define RFHFET303_BRANCHES_FIRST                                                                                \
    u"Heat_TintGround", u"Heat_TintText", u"Heat_TextGND", u"Interconnect_DtGround", u"Interconnect_GoutGint_ps", \
        u"Interconnect_DoutDint_ps", u"Interconnect_SoutSint_ps", u"Interconnect_GintGin_ps",                     \
        u"Interconnect_DintDin_ps", u"Interconnect_SintSin_ps", u"Rsource_DtGround", u"Rsource_NP",               \
        u"Rdrain_DtGround", u"Rdrain_NP"
// 22 names: 2 for each restemp and 9 for each core section, foot before head.
#define RFHFET303_BRANCHES_LAST                                                                                   \
    u"Sdires_DtGround", u"Sdires_N2N1", u"Ddires_DtGround", u"Ddires_N2N1", u"Foot_BG", u"Foot_NOI2Ground",       \
        u"Foot_NOIGround", u"Foot_TINTGND", u"Foot_GS", u"Foot_DS", u"Foot_SB", u"Foot_DB", u"Foot_GD", u"Head_BG", \
        u"Head_NOI2Ground", u"Head_NOIGround", u"Head_TINTGND", u"Head_GS", u"Head_DS", u"Head_SB", u"Head_DB",     \
        u"Head_GD"

// 36 names; the unnamed diodes contribute none.
const char16_t* const KOrlek_RFHFET303_VA::s_BranchNames[] = {RFHFET303_BRANCHES_FIRST, RFHFET303_BRANCHES_LAST};
// 40 names. The named diodes' four come between Rdrain and Sdires, the place the diodes take in
// s_OpPoints.
const char16_t* const KOrlek_RFHFET303en_VA::s_BranchNames[] = {
    RFHFET303_BRANCHES_FIRST, u"Sdiode_DtGround", u"Sdiode_PN", u"Ddiode_DtGround", u"Ddiode_PN",
    RFHFET303_BRANCHES_LAST};

// One entry per named sub-element, ending with an empty KOpPoint. The references match the
// component names in the constructor character for character, and the parcaps and unnamed diodes
// have no entry.
const KOpPoint KOrlek_RFHFET303_VA::s_OpPoints[] = {
    KOpPoint::Static(u"Heat^VA:self_heating_ext"), KOpPoint::Static(u"Interconnect^VA:GaN_interconnect"),
    KOpPoint::Static(u"Rsource^VA:sclimr"),        KOpPoint::Static(u"Rdrain^VA:sclimr"),
    KOpPoint::Static(u"Sdires^VA:restemp"),        KOpPoint::Static(u"Ddires^VA:restemp"),
    KOpPoint::Static(u"Foot^VA:VADaziz"),          KOpPoint::Static(u"Head^VA:VADaziz"),
    KOpPoint(),
};
// The same list with the two named diodes after Rdrain.
const KOpPoint KOrlek_RFHFET303en_VA::s_OpPoints[] = {
    KOpPoint::Static(u"Heat^VA:self_heating_ext"), KOpPoint::Static(u"Interconnect^VA:GaN_interconnect"),
    KOpPoint::Static(u"Rsource^VA:sclimr"),        KOpPoint::Static(u"Rdrain^VA:sclimr"),
    KOpPoint::Static(u"Sdiode^VA:ldiode"),         KOpPoint::Static(u"Ddiode^VA:ldiode"),
    KOpPoint::Static(u"Sdires^VA:restemp"),        KOpPoint::Static(u"Ddires^VA:restemp"),
    KOpPoint::Static(u"Foot^VA:VADaziz"),          KOpPoint::Static(u"Head^VA:VADaziz"),
    KOpPoint(),
};

// The 5-terminal element uses kLayout.
KOrlek_RFHFET303_VA::KOrlek_RFHFET303_VA() : KOrlek_RFHFET303_VA(kLayout) {}

// Every sub-element takes &m_firstComponent and its node numbers from the layout. The diodes are
// the only heap-built members and are owned through unique_ptr.
KOrlek_RFHFET303_VA::KOrlek_RFHFET303_VA(const KRFHFET303Layout& n)
    : KNLAgregateModelEx1(n.terminals, kNodes, 0),
      m_heat(u"Heat^VA:self_heating_ext", &m_firstComponent, n.heat[0], n.heat[1]),
      m_interconnect(u"Interconnect^VA:GaN_interconnect", &m_firstComponent, n.interconnect[0], n.interconnect[1],
                     n.interconnect[2], n.interconnect[3], n.interconnect[4], n.interconnect[5], n.interconnect[6]),
      m_rsource(u"Rsource^VA:sclimr", &m_firstComponent, n.rsource[0], n.rsource[1], n.rsource[2]),
      m_rdrain(u"Rdrain^VA:sclimr", &m_firstComponent, n.rdrain[0], n.rdrain[1], n.rdrain[2]),
      m_sdiode(Diode(n.namedDiodes, u"Sdiode^VA:ldiode", &m_firstComponent, n.sdiode)),
      m_ddiode(Diode(n.namedDiodes, u"Ddiode^VA:ldiode", &m_firstComponent, n.ddiode)),
      m_sdires(u"Sdires^VA:restemp", &m_firstComponent, n.sdires[0], n.sdires[1], n.sdires[2]),
      m_ddires(u"Ddires^VA:restemp", &m_firstComponent, n.ddires[0], n.ddires[1], n.ddires[2]),
      m_cgs(u"VA:parcap", &m_firstComponent, n.cgs[0], n.cgs[1]),
      m_cgd(u"VA:parcap", &m_firstComponent, n.cgd[0], n.cgd[1]),
      m_cdb(u"VA:parcap", &m_firstComponent, n.cdb[0], n.cdb[1]),
      m_foot(u"Foot^VA:VADaziz", &m_firstComponent, n.foot[0], n.foot[1], n.foot[2], n.foot[3], n.foot[4]),
      m_head(u"Head^VA:VADaziz", &m_firstComponent, n.head[0], n.head[1], n.head[2], n.head[3], n.head[4]) {}

// The en variant builds the same network through the layout constructor, on kLayoutEn.
KOrlek_RFHFET303en_VA::KOrlek_RFHFET303en_VA() : KOrlek_RFHFET303_VA(kLayoutEn) {}

void KOrlek_RFHFET303_VA::SetComponentParams(const KIndex& point) {
    // Zero-initialised; slot 0 is never read.
    Values v{};
    for (int i = 1; i <= TEMPERATURE; ++i) v[i] = GetRealParam(i, point);
    // s_ParamDefs + 1 skips the ID row and v.data() + 1 skips slot 0, so value i meets row i.
    // TEMPERATURE is the row count.
    KConstraintChecker::CheckRows(s_ParamDefs + 1, v.data() + 1, TEMPERATURE);

    const double T = v[TEMPERATURE];
    // CTH comes from ThermalCapacitance: TAUTH = 1e-3 with RTH = 50 gives 2e-5.
    Write(m_heat, point,
          {v[RTH], ThermalCapacitance(v), v[STRTH], v[SWRTHEXT], v[SWRTHVAR], v[DTA], v[TR], v[SWET], v[NCELL], T});
    // 30 values in the interconnect's order. The finger and bar counts scale with the cell count:
    // NDF = 3 with NCELL = 2 gives 6.
    Write(m_interconnect, point,
          {v[TR], v[INTMULT], v[NDF] * v[NCELL], v[TSUB] + 2.5e-9, v[DTA], v[SWET],
           // 7 to 24: the same names
           v[LFING], v[WG], v[TG], v[PG], v[TD], v[PD], v[TS], v[LGD], v[LGS], v[RGSHEET], v[RDSHEET], v[RSSHEET],
           v[LGEXT], v[LDEXT], v[LSEXT], v[STRGSHT], v[STRDSHT], v[STRSSHT],
           // 25 to 30
           v[NBARCONT] * v[NCELL], v[WBAR], v[TBAR], v[RBARSHEET], v[STRBARSHT], T});
    // The source side scales RO by LGS / LGD. The defaults give 1 x 1.2e-6 / 3.5e-6 = 0.343, while
    // the drain takes RO unscaled. The LGD row demands LGD > 0.
    Write(m_rsource, point,
          {v[RO] * v[LGS] / v[LGD], v[IHC], v[TR], v[STRO], v[STIHC], v[DTA], v[SWET], v[NCELL], v[MEXP], T});
    Write(m_rdrain, point, {v[RO], v[IHC], v[TR], v[STRO], v[STIHC], v[DTA], v[SWET], v[NCELL], v[MEXP], T});
    // Both diodes get the same 12 values, whether or not they are named.
    for (KModelComponent* diode : {m_sdiode.get(), m_ddiode.get()})
        Write(*diode, point,
              {v[ISR], v[IFR], v[TR], v[STIS], v[STIF], v[DTA], v[SWET], v[NCELL], v[IMAX], v[SWDIO], v[ISMAX], T});
    // Here DTA comes after SWET and NCELL, unlike the other lists. Because Write is positional,
    // this order has to stay as it is.
    for (KModelComponent* resistor : {&m_sdires, &m_ddires})
        Write(*resistor, point, {v[RCONT], v[TR], v[STRCONT], v[SWET], v[NCELL], v[DTA], T});
    // Each parcap gets its capacitance and NCELL.
    Write(m_cgs, point, {v[CGSO], v[NCELL]});
    Write(m_cgd, point, {v[CGDO], v[NCELL]});
    Write(m_cdb, point, {v[CDBO], v[NCELL]});
    // CoreValues builds a fresh array per call, so the head's overrides never reach the foot.
    WriteCore(m_foot, point, CoreValues(v, false));
    WriteCore(m_head, point, CoreValues(v, true));
}
