/*
 * Describes one four-terminal path as a table that KTableDevice builds from s_Description. The die
 * row sits on nodes 19, 18, 16 and 17 inside a network of INDQ_Orlek inductors, three MUC2
 * couplings, capacitors, a zero inductor and a series R-L. Its thermal parts run from node 17 to
 * terminal 4. Own and ThermalSwitch writes carry this element's parameters into rows, and
 * s_OpPoints exposes the die row.
 */
#include "Orlek_TRQ4C_40P/KOrlek_TRQ4CL_40P_A1.h"

#include "TableDevice/DeviceRows.h"

using namespace device_rows;
using namespace device_writes;

// ZthEnable defaults to 1, and the order of these entries fixes the indices Zth and T below.
constinit KParamDef KOrlek_TRQ4CL_40P_A1::s_ParamDefs[] = {
    Id(), ZthEnable(u"1.000000e+000"), SimulationTemperature(), KParamDef::Terminator()};

const KOpPoint KOrlek_TRQ4CL_40P_A1::s_OpPoints[] = {KOpPoint::Static(u"Orlek_TRQ4CL_40P_C"), KOpPoint()};

namespace {
// Own and ThermalSwitch read parameters by these positions, counting Id as 0. In each MUC2 row,
// values 1 and 3 repeat the L of two INDQ_Orlek rows (2.517e-10 from {10, 9} and 9.2727e-11 from
// {13, 12} in the first), so an inductance must be changed in both places.
constexpr int Zth = 1, T = 2;
// INDQ_Orlek: L, Q, F, Rdc. MUC2: its five values. SRL: R, L.
constexpr KDeviceRow kRows[] = {
    {u"INDQ_Orlek", {15, 1}, {Const(1, 2.5e-11), Const(2, 100), Const(3, 2.1e9), Const(4, 0)}},
    {u"INDQ_Orlek", {14, 15}, {Const(1, 1.2676666666666667e-10), Const(2, 20), Const(3, 2.1e9), Const(4, 0)}},
    {u"INDQ_Orlek", {13, 12}, {Const(1, 9.272666666666667e-11), Const(2, 20), Const(3, 2.1e9), Const(4, 0)}},
    {u"INDQ_Orlek", {2, 11}, {Const(1, 2.5e-11), Const(2, 100), Const(3, 2.1e9), Const(4, 0)}},
    {u"INDQ_Orlek", {11, 13}, {Const(1, 2.424e-10), Const(2, 20), Const(3, 2.1e9), Const(4, 0)}},
    {u"INDQ_Orlek", {10, 9}, {Const(1, 2.517e-10), Const(2, 20), Const(3, 2.1e9), Const(4, 0)}},
    {u"MUC2", {8, 7, 19, 18},
     {Const(1, 2.517e-10), Const(2, 0), Const(3, 9.272666666666667e-11), Const(4, 0), Const(5, 0.055)}},
    {u"MUC2", {6, 12, 19, 7},
     {Const(1, 1.2676666666666667e-10), Const(2, 0), Const(3, 9.272666666666667e-11), Const(4, 0), Const(5, 0)}},
    {u"MUC2", {14, 10, 6, 8},
     {Const(1, 1.2676666666666667e-10), Const(2, 0), Const(3, 2.517e-10), Const(4, 0), Const(5, 0.045)}},
    {u"CAP", {3, 15}, {Const(1, 2e-13)}},
    {u"CAP", {17, 4}, {Const(1, 0.001)}},
    {u"RES", {17, 4}, {Const(1, 0.42)}},
    {u"RES", {17, 4}, {ThermalSwitch(1, Zth)}},
    {u"IND", {5, 3}, {Const(1, 0)}},
    {u"SRL", {16, 5}, {Const(1, 0.002), Const(2, 4.5e-12)}},
    {u"CAP", {5, 13}, {Const(1, 2.5e-11)}},
    {u"CAP", {5, 9}, {Const(1, 1e-10)}},
    {u"CAP", {3, 11}, {Const(1, 4.1e-12)}},
    {u"^Orlek_TRQ4CL_40P_C", {19, 18, 16, 17}, {Own(1, T)}},
};
}  // namespace

// 4 terminals, 19 as the highest node number kRows uses, and 2 own parameters (Zth and T).
const KDeviceDescription KOrlek_TRQ4CL_40P_A1::s_Description{4, 19, 2, kRows};
