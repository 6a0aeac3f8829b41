/*
 * Builds one path of the TRQ4D device as a table with the die instance X4 on nodes 19, 18, 17 and
 * 16. Around it sit INDQ_Orlek inductors, all with 2.6e9 as value 3, and three MUC2 couplings
 * whose value 5 is zero. The table adds capacitors, a 1e-14 inductor, a series R-L and a thermal
 * network from node 16 to terminal 4, whose switched resistor takes ZthEnable through
 * ThermalSwitch.
 */
#include "Orlek_TRQ4D_40P/KOrlek_TRQ4D_40P_A_SDD.h"

#include "TableDevice/DeviceRows.h"

using namespace device_rows;
using namespace device_writes;

// Counting Id as 0, these entries' positions give the indices Zth = 1 and T = 2 used below.
constinit KParamDef KOrlek_TRQ4D_40P_A_SDD::s_ParamDefs[] = {
    Id(), ZthEnable(u"1.000000e+000"), SimulationTemperature(), KParamDef::Terminator()};

// The single entry carries the X4^ prefix of the die row.
const KOpPoint KOrlek_TRQ4D_40P_A_SDD::s_OpPoints[] = {KOpPoint::Static(u"X4^VEZUVOR010"), KOpPoint()};

namespace {
// In each MUC2 row, values 1 and 3 repeat INDQ_Orlek inductances: 1.7977e-10 from {15, 14},
// 7.214e-11 from {11, 10} and 8.3667e-11 from {12, 13}. Keep each pair in step.
constexpr int Zth = 1, T = 2;
// INDQ_Orlek: L, Q, F, Rdc. MUC2: its five values. SRL: R, L.
constexpr KDeviceRow kRows[] = {
    {u"INDQ_Orlek", {15, 14}, {Const(1, 1.7976666666666665e-10), Const(2, 10), Const(3, 2.6e9), Const(4, 0)}},
    {u"INDQ_Orlek", {13, 1}, {Const(1, 2.5e-11), Const(2, 100), Const(3, 2.6e9), Const(4, 0)}},
    {u"INDQ_Orlek", {12, 13}, {Const(1, 8.366666666666668e-11), Const(2, 10), Const(3, 2.6e9), Const(4, 0)}},
    {u"INDQ_Orlek", {11, 10}, {Const(1, 7.214e-11), Const(2, 10), Const(3, 2.6e9), Const(4, 0)}},
    {u"INDQ_Orlek", {9, 11}, {Const(1, 1.554e-10), Const(2, 30), Const(3, 2.6e9), Const(4, 0)}},
    {u"INDQ_Orlek", {2, 9}, {Const(1, 2.5e-11), Const(2, 100), Const(3, 2.6e9), Const(4, 0)}},
    {u"X4^Orlek_TRQ4D_40P_C", {19, 18, 17, 16}, {Own(1, T)}},
    {u"MUC2", {8, 7, 19, 18},
     {Const(1, 1.7976666666666665e-10), Const(2, 0), Const(3, 7.214e-11), Const(4, 0), Const(5, 0)}},
    {u"MUC2", {6, 10, 19, 7},
     {Const(1, 8.366666666666668e-11), Const(2, 0), Const(3, 7.214e-11), Const(4, 0), Const(5, 0)}},
    {u"MUC2", {12, 15, 6, 8},
     {Const(1, 8.366666666666668e-11), Const(2, 0), Const(3, 1.7976666666666665e-10), Const(4, 0), Const(5, 0)}},
    {u"CAP", {3, 13}, {Const(1, 2e-13)}},
    {u"CAP", {16, 4}, {Const(1, 0.001)}},
    {u"RES", {16, 4}, {Const(1, 0.42)}},
    {u"RES", {16, 4}, {ThermalSwitch(1, Zth)}},
    {u"IND", {5, 3}, {Const(1, 1e-14)}},
    {u"SRL", {17, 5}, {Const(1, 0.002), Const(2, 3e-12)}},
    {u"CAP", {5, 11}, {Const(1, 2e-11)}},
    {u"CAP", {5, 14}, {Const(1, 1e-10)}},
    {u"CAP", {3, 9}, {Const(1, 1.5e-12)}},
};
}  // namespace

// 4 terminals, 19 as the highest node kRows uses, and 2 own parameters.
const KDeviceDescription KOrlek_TRQ4D_40P_A_SDD::s_Description{4, 19, 2, kRows};
