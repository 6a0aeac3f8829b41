#include "Orlek_TRQyy/KOrlek_GNW7A_100_V0p6_SDD.h"

#include "TableDevice/DeviceRows.h"

using namespace device_rows;
using namespace device_writes;
using namespace gan_device_rows;

constinit KParamDef KOrlek_GNW7A_100_V0p6_SDD::s_ParamDefs[] = {Id(), ZthEnable(u"0.000000e+000"),
                                                                SimulationTemperature(), KParamDef::Terminator()};

namespace {
// INDRK: 1 and its inductance 2. The INDM here also gets the inductances of
// the INDRK on its first node (row 3) and on its second node (row 2).
constexpr KDeviceRow kRows[] = {
    {u"INDM", {10, 9}, {Const(1, -3.2e-11), Const(2, 1.5e-10), Const(3, 2.45e-10)}},
    {u"INDRK", {8, 14, 9}, {Const(1, 0.03), Const(2, 2.45e-10)}},
    {u"INDRK", {13, 7, 10}, {Const(1, 0.0123), Const(2, 1.5e-10)}},
    Card({13, 14, 12, 11, 11}, 10),
    {u"CAP", {11, 4}, {Const(1, 4.9999999999999996e-05)}},
    {u"RES", {11, 4}, {Const(1, 3)}},
    {u"RES", {11, 4}, {ThermalSwitch(1, Zth)}},
    {u"IND", {12, 3}, {Const(1, 5e-12)}},
    {u"IND", {2, 6}, {Const(1, 9.5e-11)}},
    {u"IND", {6, 8}, {Const(1, 9.5e-11)}},
    {u"CAP", {6, 0}, {Const(1, 2e-12)}},
    {u"IND", {5, 1}, {Const(1, 9e-11)}},
    {u"IND", {7, 5}, {Const(1, 9e-11)}},
    {u"CAP", {5, 0}, {Const(1, 2e-12)}},
};
}  // namespace

const KDeviceDescription KOrlek_GNW7A_100_V0p6_SDD::s_Description{4, 14, 2, kRows};
