/*
 * Builds the TRQ4F device as a table around the die instance X4 on nodes 11, 10, 9 and 8. Around
 * the die sit four INDQ_Orlek inductors with 1e9 as value 3, one MUC2 coupling whose row name
 * starts with ^, and capacitors. The table adds a series R-L with zero L, a 1e-13 inductor and the
 * thermal parts from node 8 to terminal 4.
 */
#include "Orlek_TRQ4F/KOrlek_TRQ4F_V0p4_SDD.h"

#include "TableDevice/DeviceRows.h"

using namespace device_rows;
using namespace device_writes;

// ZthEnable defaults to 1, and the order of these entries fixes Zth and T below.
constinit KParamDef KOrlek_TRQ4F_V0p4_SDD::s_ParamDefs[] = {
    Id(), ZthEnable(u"1.000000e+000"), SimulationTemperature(), KParamDef::Terminator()};

// The entries follow row order; the coupling appears as MUC2, without the caret its row name
// carries.
const KOpPoint KOrlek_TRQ4F_V0p4_SDD::s_OpPoints[] = {KOpPoint::Static(u"X4^Orlek_TRQ4F_C2"),
                                                      KOpPoint::Static(u"MUC2"), KOpPoint()};

namespace {
// Zth and T index ZthEnable and SimulationTemperature, counting Id as 0. In the ^MUC2 row, value 1
// is half of the 1.1667e-10 on {12, 6}, and value 3 is half of the 1.2733e-10 on {7, 13}.
constexpr int Zth = 1, T = 2;
// INDQ_Orlek: L, Q, F, Rdc. MUC2: its five values. SRL: R, L.
constexpr KDeviceRow kRows[] = {
    {u"INDQ_Orlek", {2, 7}, {Const(1, 2.5e-11), Const(2, 10), Const(3, 1e9), Const(4, 0)}},
    {u"INDQ_Orlek", {7, 13}, {Const(1, 1.2733333333333333e-10), Const(2, 10), Const(3, 1e9), Const(4, 0)}},
    {u"INDQ_Orlek", {12, 6}, {Const(1, 1.1666666666666668e-10), Const(2, 10), Const(3, 1e9), Const(4, 0)}},
    {u"INDQ_Orlek", {6, 1}, {Const(1, 2.5e-11), Const(2, 10), Const(3, 1e9), Const(4, 0)}},
    {u"X4^Orlek_TRQ4F_C2", {11, 10, 9, 8}, {Own(1, T)}},
    {u"CAP", {3, 6}, {Const(1, 1.5e-12)}},
    {u"SRL", {9, 5}, {Const(1, 0.002), Const(2, 0)}},
    {u"IND", {5, 3}, {Const(1, 1e-13)}},
    {u"CAP", {8, 4}, {Const(1, 0.001)}},
    {u"RES", {8, 4}, {Const(1, 0.4)}},
    {u"RES", {8, 4}, {ThermalSwitch(1, Zth)}},
    {u"^MUC2", {12, 13, 11, 10},
     {Const(1, 5.833333333333334e-11), Const(2, 0), Const(3, 6.366666666666667e-11), Const(4, 0), Const(5, 0.0001)}},
    {u"CAP", {3, 7}, {Const(1, 1.5e-12)}},
};
}  // namespace

// 4 terminals, 13 as the highest node, and 2 own parameters.
const KDeviceDescription KOrlek_TRQ4F_V0p4_SDD::s_Description{4, 13, 2, kRows};
