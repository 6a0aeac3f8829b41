/*
 * Builds the fifteen-terminal device as a 52-row table. It holds two Orlek_TRQ9B cells, each with
 * an LRes_Stat_C across its nodes 2 and 3 and two BPad_C pads on its node 3. Around them sit INDRK
 * wires coupled by K rows, lumped R and C, unit-gain CCCS rows, and one ISENSE sensor per
 * terminal. Shared write lists give every row of a kind the same values and draw DTA, Rth and T
 * from this element. s_OpPoints and s_BranchNames expose the sensors and both cells in row order.
 */
#include "Orlek_TRQxx/KOrlek_TRQ4B_10P_V0p1_SDD.h"

#include <iterator>

#include "TableDevice/DeviceRows.h"

using namespace device_rows;
using namespace device_writes;

// Counting Id as 0, DTA, Rth and T are positions 1, 2 and 3, the indices the write lists use. DTA
// defaults to 0 and Rth to 3, and DTA also feeds the resistors' T_K through OwnPlus with 297.
constinit KParamDef KOrlek_TRQ4B_10P_V0p1_SDD::s_ParamDefs[] = {
    Id(),
    Real(u"DTA", u"0.000000e+000"),
    Real(u"Rth", u"3.000000e+000"),
    SimulationTemperature(),
    KParamDef::Terminator(),
};

// Seventeen entries, the count the registration passes and the count of s_OpPoints before its
// terminator. _i_i_k goes with the kth sensor entry, whose row has terminal k as its middle node,
// and the two cell entries get empty names.
const char16_t* const KOrlek_TRQ4B_10P_V0p1_SDD::s_BranchNames[] = {
    u"_i_i_1",  u"_i_i_2",  u"_i_i_3",  u"_i_i_4",  u"_i_i_5",  u"_i_i_6", u"_i_i_7", u"_i_i_8", u"_i_i_9",
    u"_i_i_10", u"_i_i_11", u"_i_i_12", u"_i_i_13", u"_i_i_14", u"_i_i_15", u"",      u""};

// The order follows kRows, where the kth sensor row sits on terminal k.
const KOpPoint KOrlek_TRQ4B_10P_V0p1_SDD::s_OpPoints[] = {
    KOpPoint::Static(u"Short13^ISENSE"),     KOpPoint::Static(u"Short14^ISENSE"),
    KOpPoint::Static(u"Short8^ISENSE"),      KOpPoint::Static(u"Short7^ISENSE"),
    KOpPoint::Static(u"Short15^ISENSE"),     KOpPoint::Static(u"Short10^ISENSE"),
    KOpPoint::Static(u"Short3^ISENSE"),      KOpPoint::Static(u"Short16^ISENSE"),
    KOpPoint::Static(u"Short17^ISENSE"),     KOpPoint::Static(u"Short18^ISENSE"),
    KOpPoint::Static(u"Short19^ISENSE"),     KOpPoint::Static(u"Short20^ISENSE"),
    KOpPoint::Static(u"Short21^ISENSE"),     KOpPoint::Static(u"Short22^ISENSE"),
    KOpPoint::Static(u"Short23^ISENSE"),     KOpPoint::Static(u"LDMOS2^Orlek_TRQ9B"),
    KOpPoint::Static(u"LDMOS1^Orlek_TRQ9B"), KOpPoint()};

namespace {
// The device's own parameters.
constexpr int DTA = 1, Rth = 2, T = 3;

// LRes_Stat_C: L_m, W_m, T_K, R_Req, Mode, Rsil_Stat, SIMULATION_TEMPERATURE, M.
constexpr KDeviceWrite kResistor[] = {Const(1, 2.3e-05), Const(2, 5e-06), OwnPlus(3, DTA, 297), Const(4, 19.6),
                                      Const(5, 1),       Const(6, 0),     Own(7, T),            Const(8, 6)};
// Orlek_TRQ9B: NCELL, LGF, PCELL, DTA, RTHSW, RTHCALC, RTH, CTH, the four bar
// switches and SIMULATION_TEMPERATURE; WVBARGATE (13) and WVBARDRAIN (14) stay unset.
constexpr KDeviceWrite kCard[] = {Const(1, 3),      Const(2, 0.000754), Const(3, 0.00018), Own(4, DTA), Const(5, 1),
                                  Const(6, 2),      OwnTwice(7, Rth),   Const(8, 0.35),    Const(9, 1), Const(10, 1),
                                  Const(11, 1),     Const(12, 1),       Own(15, T)};
// BPad_C: L_m, W_m, Shield, SIMULATION_TEMPERATURE.
constexpr KDeviceWrite kPad[] = {Const(1, 0.00011), Const(2, 0.00025), Const(3, 0), Own(4, T)};
// CCCS: gain 1, the rest 0.
constexpr KDeviceWrite kUnitGain[] = {Const(1, 1), Const(2, 0), Const(3, 0), Const(4, 0), Const(5, 0), Const(6, 0)};

// Both LRes_Stat_C rows run in Mode 1, so L_m is ignored and the length is sized for 19.6 ohm end
// to end, with a constant M of 6. Each pad is 110 by 250 µm at shield 0, which gives about
// 1.79e-13 F and 0.347 ohm. The K rows name the third nodes of INDRK rows (21, 22, 23 and 25) and
// repeat their inductances as values 2 and 3, so an INDRK change needs matching K rows. Each
// negative capacitor pairs with a positive one of equal size from node 36 or 33.
constexpr KDeviceRow kRows[] = {
    {u"LRes_Stat_C", {30, 66, 65}, kResistor},
    {u"LRes_Stat_C", {29, 64, 63}, kResistor},
    {u"Short13^ISENSE", {62, 1, 61}},
    {u"Short14^ISENSE", {60, 2, 59}},
    {u"Short8^ISENSE", {60, 3, 58}},
    {u"Short7^ISENSE", {57, 4, 56}},
    {u"Short15^ISENSE", {57, 5, 55}},
    {u"Short10^ISENSE", {54, 6, 53}},
    {u"Short3^ISENSE", {52, 7, 51}},
    {u"Short16^ISENSE", {50, 8, 49}},
    {u"Short17^ISENSE", {50, 9, 48}},
    {u"Short18^ISENSE", {47, 10, 46}},
    {u"Short19^ISENSE", {47, 11, 45}},
    {u"Short20^ISENSE", {44, 12, 43}},
    {u"Short21^ISENSE", {42, 13, 41}},
    {u"Short22^ISENSE", {40, 14, 39}},
    {u"Short23^ISENSE", {38, 15, 37}},
    {u"LDMOS2^Orlek_TRQ9B", {36, 64, 63, 35, 34}, kCard},
    {u"LDMOS1^Orlek_TRQ9B", {33, 66, 65, 32, 31}, kCard},
    {u"BPad_C", {28, 63}, kPad},
    {u"BPad_C", {29, 63}, kPad},
    {u"BPad_C", {27, 65}, kPad},
    {u"BPad_C", {30, 65}, kPad},
    {u"INDRK", {26, 50, 25}, {Const(1, 0.26), Const(2, 8.4e-10)}},
    {u"INDRK", {24, 47, 23}, {Const(1, 0.26), Const(2, 8.4e-10)}},
    {u"K", {22, 25}, {Const(1, 0.002), Const(2, 1.04e-09), Const(3, 8.4e-10)}},
    {u"K", {21, 23}, {Const(1, 0.002), Const(2, 1.04e-09), Const(3, 8.4e-10)}},
    {u"K", {22, 23}, {Const(1, 0.007), Const(2, 1.04e-09), Const(3, 8.4e-10)}},
    {u"K", {21, 25}, {Const(1, 0.007), Const(2, 1.04e-09), Const(3, 8.4e-10)}},
    {u"K", {25, 23}, {Const(1, 0.24), Const(2, 8.4e-10), Const(3, 8.4e-10)}},
    {u"K", {21, 22}, {Const(1, 0.19), Const(2, 1.04e-09), Const(3, 1.04e-09)}},
    {u"RES", {20, 65}, {Const(1, 3.3333333333333335)}},
    {u"RES", {33, 27}, {Const(1, 0.1)}},
    {u"RES", {36, 28}, {Const(1, 0.1)}},
    {u"RES", {19, 63}, {Const(1, 3.3333333333333335)}},
    {u"CAP", {36, 19}, {Const(1, 1.3199999999999998e-12)}},
    {u"CAP", {36, 63}, {Const(1, -1.3199999999999998e-12)}},
    {u"CAP", {33, 20}, {Const(1, 1.3199999999999998e-12)}},
    {u"CAP", {33, 65}, {Const(1, -1.3199999999999998e-12)}},
    {u"CCCS", {31, 38, 0, 38}, kUnitGain},
    {u"CCCS", {34, 40, 0, 40}, kUnitGain},
    {u"IND", {18, 42}, {Const(1, 8e-12)}},
    {u"INDRK", {17, 57, 22}, {Const(1, 0.45), Const(2, 1.04e-09)}},
    {u"INDRK", {16, 60, 21}, {Const(1, 0.45), Const(2, 1.04e-09)}},
    {u"CCCS", {27, 24, 0, 24}, kUnitGain},
    {u"CCCS", {30, 17, 0, 17}, kUnitGain},
    {u"CCCS", {63, 18, 0, 18}, kUnitGain},
    {u"CCCS", {29, 16, 0, 16}, kUnitGain},
    {u"CCCS", {28, 26, 0, 26}, kUnitGain},
    {u"CAP", {64, 63}, {Const(1, 3e-13)}},
    {u"CAP", {66, 65}, {Const(1, 3e-13)}},
    {u"CCCS", {65, 18, 0, 18}, kUnitGain},
};
// Guards the row count: adding or removing a row means changing 52 here.
static_assert(std::size(kRows) == 52);
}  // namespace

// 15 terminals, 66 as the highest node kRows uses, and 3 own parameters.
const KDeviceDescription KOrlek_TRQ4B_10P_V0p1_SDD::s_Description{15, 66, 3, kRows};
