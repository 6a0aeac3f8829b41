/*
 * Describes the GNW7B_30 device: the card (NCELL 3) with drain 13 reaching node 1 and gate 11
 * reaching node 2. Each path runs through two 88 pH inductors and an INDRK bond wire, with the
 * wires coupled by a -48 pH INDM on their third nodes. There is 0.45 pF from node 3 to each
 * midpoint, and source 12 reaches node 3 through 6 pH. A thermal network of 3 ohm, 1 mF and the
 * switched resistor runs from node 14 to node 4.
 */
#include "Orlek_GNW7B_30/KOrlek_GNW7B_30_V0p1_SDD.h"

#include "TableDevice/DeviceRows.h"

using namespace device_rows;
using namespace device_writes;
using namespace gan_device_rows;

constinit KParamDef KOrlek_GNW7B_30_V0p1_SDD::s_ParamDefs[] = {Id(), ZthEnable(u"1.000000e+000"),
                                                               SimulationTemperature(), KParamDef::Terminator()};

namespace {
// INDRK: 1 and its inductance 2. INDM: its inductance 1 only.
constexpr KDeviceRow kRows[] = {
    {u"RES", {14, 4}, {Const(1, 3)}},
    {u"CAP", {14, 4}, {Const(1, 0.001)}},
    {u"RES", {14, 4}, {ThermalSwitch(1, Zth)}},
    {u"IND", {10, 9}, {Const(1, 8.8e-11)}},
    {u"IND", {8, 7}, {Const(1, 8.8e-11)}},
    {u"IND", {2, 10}, {Const(1, 8.8e-11)}},
    {u"IND", {7, 1}, {Const(1, 8.8e-11)}},
    {u"CAP", {3, 10}, {Const(1, 4.5e-13)}},
    {u"INDRK", {13, 8, 6}, {Const(1, 0.0426), Const(2, 3.31e-10)}},
    {u"IND", {12, 3}, {Const(1, 6e-12)}},
    {u"CAP", {3, 7}, {Const(1, 4.5e-13)}},
    Card({13, 11, 12, 14, 14}, 3),
    {u"INDRK", {9, 11, 5}, {Const(1, 0.06), Const(2, 5e-10)}},
    {u"INDM", {5, 6}, {Const(1, -4.8e-11)}},
};
}  // namespace

const KDeviceDescription KOrlek_GNW7B_30_V0p1_SDD::s_Description{4, 14, 2, kRows};
