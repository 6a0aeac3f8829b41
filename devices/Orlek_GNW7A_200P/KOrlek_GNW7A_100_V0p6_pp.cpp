/*
 * Describes one path of Orlek_GNW7A_200P: the GaN card with NCELL 10 on drain 13, gate 14 and
 * source 12. Its INDRK bond wires are coupled by a negative INDM on their third nodes 7 and 9. It
 * also has 2.7e-12 F pads to ground and a thermal network of 3 ohm, 5e-5 F and the switched
 * resistor from node 11 to node 4.
 */
#include "Orlek_GNW7A_200P/KOrlek_GNW7A_100_V0p6_pp.h"

#include "TableDevice/DeviceRows.h"

using namespace device_rows;
using namespace device_writes;
using namespace gan_device_rows;

// Zth_Enable defaults to 0 here, but the dual-path rows write the parent's own Zth_Enable over it.
constinit KParamDef KOrlek_GNW7A_100_V0p6_pp::s_ParamDefs[] = {Id(), ZthEnable(u"0.000000e+000"),
                                                               SimulationTemperature(), KParamDef::Terminator()};

namespace {
// INDRK: 1 and its inductance 2. INDM: its inductance 1 only.
constexpr KDeviceRow kRows[] = {
    {u"INDRK", {10, 14, 9}, {Const(1, 0.03), Const(2, 2.45e-10)}},
    {u"INDRK", {13, 8, 7}, {Const(1, 0.0123), Const(2, 1.5e-10)}},
    {u"CAP", {6, 0}, {Const(1, 2.7e-12)}},
    {u"CAP", {5, 0}, {Const(1, 2.7e-12)}},
    Card({13, 14, 12, 11, 11}, 10),
    {u"INDM", {7, 9}, {Const(1, -3.2e-11)}},
    {u"CAP", {11, 4}, {Const(1, 4.9999999999999996e-05)}},
    {u"RES", {11, 4}, {Const(1, 3)}},
    {u"RES", {11, 4}, {ThermalSwitch(1, Zth)}},
    {u"IND", {12, 3}, {Const(1, 5e-12)}},
    {u"IND", {2, 5}, {Const(1, 9.5e-11)}},
    {u"IND", {5, 10}, {Const(1, 9.5e-11)}},
    {u"IND", {6, 1}, {Const(1, 9e-11)}},
    {u"IND", {8, 6}, {Const(1, 9e-11)}},
};
}  // namespace

const KDeviceDescription KOrlek_GNW7A_100_V0p6_pp::s_Description{4, 14, 2, kRows};
