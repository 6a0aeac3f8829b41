/*
 * Describes the packaged transistor. The die instance BB1 sits on nodes 36 down to 29, and the
 * 18-port bond-wire element joins die nodes to package nodes. Two package leads are two-port
 * Touchstone files to ground. The rest is a lumped network of 50 ohm resistors, capacitors,
 * inductors and current-controlled sources. Every CCCS uses kNoGain, which writes gain 0 and zeros
 * for all other entries.
 */
#include "Orlek_TRQ4A_50/KOrlek_TRQ4A_50_V0p6_SDD.h"

#include "Orlek_TRQ4A_50/DataModule.h"
#include "TableDevice/DeviceRows.h"

using namespace device_rows;
using namespace device_writes;

// Ths defaults to 26; the die receives Ths - 25 through OwnPlus, so 1 by default.
constinit KParamDef KOrlek_TRQ4A_50_V0p6_SDD::s_ParamDefs[] = {Id(), Real(u"Ths", u"2.600000e+001"),
                                                              SimulationTemperature(), KParamDef::Terminator()};

// Only the die instance has an op-point entry; the empty KOpPoint ends the list.
const KOpPoint KOrlek_TRQ4A_50_V0p6_SDD::s_OpPoints[] = {KOpPoint::Static(u"BB1^BB1_DWuq_sym_lossy_RFLDMOS1"),
                                                        KOpPoint()};

namespace {
// Indices into s_ParamDefs; T is also passed on as the die's index 4 and the bond wires' index 1.
constexpr int Ths = 1, T = 2;

// CCCS: gain, delay, sensing and output resistance, the two reserved values.
constexpr KDeviceWrite kNoGain[] = {Const(1, 0), Const(2, 0), Const(3, 0), Const(4, 0), Const(5, 0), Const(6, 0)};

// The die: Ths, Scale_factor, radius1, SIMULATION_TEMPERATURE. The bond
// wires: SIMULATION_TEMPERATURE. RES: R. CAP: C. IND: L. SRL: R, L.
// NPORT_F: ports and file.
constexpr KDeviceRow kRows[] = {
    {u"BB1^BB1_DWuq_sym_lossy_RFLDMOS1", {36, 35, 34, 33, 32, 31, 30, 29},
     {OwnPlus(1, Ths, -25), Const(2, 4), Const(3, 6e-05), Own(4, T)}},
    {u"IND", {29, 28}, {Const(1, 1e-14)}},
    {u"NPORT_F", {4, 27, 0}, {Touchstone(2, u"Orlek_TRQ4A_50_Data1.s2p")}},
    {u"IND", {27, 26}, {Const(1, 1.7e-10)}},
    {u"NPORT_F", {25, 1, 0}, {Touchstone(2, u"Orlek_TRQ4A_50_Data2.s2p")}},
    {u"BW_Die2_Wuq_alu5_om2_WCDMA_data", {24, 33, 23, 32, 24, 31, 34, 22, 35, 22, 36, 21, 20, 36, 21, 20, 19, 23},
     {Own(1, T)}},
    {u"CAP", {0, 22}, {Const(1, 2.7999999999999998e-12)}},
    {u"CAP", {0, 24}, {Const(1, 3.64e-12)}},
    {u"CAP", {18, 23}, {Const(1, 1.4e-11)}},
    {u"RES", {17, 30}, {Const(1, 1e-06)}},
    {u"RES", {16, 15}, {Const(1, 50)}},
    {u"CAP", {5, 18}, {Const(1, 1.1e-12)}},
    {u"SRL", {5, 14}, {Const(1, 0.5), Const(2, 1e-09)}},
    {u"CCCS", {16, 3, 0, 3}, kNoGain},
    {u"CCCS", {17, 14, 0, 14}, kNoGain},
    {u"CCCS", {19, 26, 0, 26}, kNoGain},
    {u"IND", {13, 25}, {Const(1, 1.7e-10)}},
    {u"CAP", {18, 21}, {Const(1, 7e-12)}},
    {u"CCCS", {20, 13, 0, 13}, kNoGain},
    {u"SRL", {28, 12}, {Const(1, 0), Const(2, 0)}},
    {u"CCCS", {11, 6, 0, 6}, kNoGain},
    {u"CCCS", {12, 18, 0, 18}, kNoGain},
    {u"CCCS", {10, 2, 0, 2}, kNoGain},
    {u"RES", {15, 0}, {Const(1, 50)}},
    {u"RES", {9, 0}, {Const(1, 50)}},
    {u"RES", {10, 9}, {Const(1, 50)}},
    {u"RES", {8, 0}, {Const(1, 50)}},
    {u"RES", {11, 8}, {Const(1, 50)}},
    {u"RES", {18, 7}, {Const(1, 1e-06)}},
};
}  // namespace

// 7 matches the registered terminal count, 36 is the highest node the rows use, and 2 is the
// number of parameters after Id.
const KDeviceDescription KOrlek_TRQ4A_50_V0p6_SDD::s_Description{7, 36, 2, kRows, kOrlek_TRQ4A_50_Module};
