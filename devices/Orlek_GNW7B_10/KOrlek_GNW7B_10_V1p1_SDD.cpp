/*
 * Describes the single-cell GNW7B_10 device (NCELL 1). Drain 12 reaches node 1 and gate 13 reaches
 * node 2, each through two 88 pH inductors and an INDRK bond wire, with the wires coupled on their
 * third nodes 5 and 6 by a 49 pH INDM. There is 0.45 pF from node 3 to each inductor midpoint, and
 * the source reaches node 3 through 6 pH. An 11 ohm, 5e-5 F switchable thermal network runs from
 * node 11 to node 4.
 */
#include "Orlek_GNW7B_10/KOrlek_GNW7B_10_V1p1_SDD.h"

#include "TableDevice/DeviceRows.h"

using namespace device_rows;
using namespace device_writes;
using namespace gan_device_rows;

constinit KParamDef KOrlek_GNW7B_10_V1p1_SDD::s_ParamDefs[] = {Id(), ZthEnable(u"1.000000e+000"),
                                                               SimulationTemperature(), KParamDef::Terminator()};

namespace {
// INDRK: 1 and its inductance 2. INDM: its inductance 1 only (positive here).
constexpr KDeviceRow kRows[] = {
    {u"IND", {2, 10}, {Const(1, 8.8e-11)}},
    {u"IND", {10, 9}, {Const(1, 8.8e-11)}},
    {u"IND", {1, 8}, {Const(1, 8.8e-11)}},
    {u"CAP", {3, 10}, {Const(1, 4.5e-13)}},
    {u"IND", {8, 7}, {Const(1, 8.8e-11)}},
    {u"CAP", {3, 8}, {Const(1, 4.5e-13)}},
    {u"IND", {14, 3}, {Const(1, 6e-12)}},
    {u"INDRK", {9, 13, 6}, {Const(1, 0.162), Const(2, 9e-10)}},
    {u"INDRK", {7, 12, 5}, {Const(1, 0.08), Const(2, 9e-10)}},
    {u"INDM", {6, 5}, {Const(1, 4.9e-11)}},
    Card({12, 13, 14, 11, 11}, 1),
    {u"RES", {11, 4}, {ThermalSwitch(1, Zth)}},
    {u"RES", {11, 4}, {Const(1, 11)}},
    {u"CAP", {11, 4}, {Const(1, 4.9999999999999996e-05)}},
};
}  // namespace

const KDeviceDescription KOrlek_GNW7B_10_V1p1_SDD::s_Description{4, 14, 2, kRows};
