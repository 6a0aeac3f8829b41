#include "Orlek_TRQ4E_160/KOrlek_TRQ4E_160_V1p1_SDD.h"

#include "TableDevice/DeviceRows.h"

using namespace device_rows;
using namespace device_writes;

constinit KParamDef KOrlek_TRQ4E_160_V1p1_SDD::s_ParamDefs[] = {Id(), SimulationTemperature(),
                                                                KParamDef::Terminator()};

// No deliverable registers this element: the entry merges nothing.
const KOpPoint KOrlek_TRQ4E_160_V1p1_SDD::s_OpPoints[] = {
    KOpPoint::Static(u"X5^Orlek_KRV6_QD5520_V010_Orlek_RFLDMOS"), KOpPoint()};

namespace {
constexpr int T = 1;
// A Touchstone block lists its ports in order, then its reference node.
// IND: L. SRL: R, L.
constexpr KDeviceRow kRows[] = {
    {u"NPORT_F", {6, 9, 8, 5, 0}, {Touchstone(4, u"Orlek_TRQ4E_160_B_data1.s4p")}},
    {u"NPORT_F", {5, 2, 0}, {Touchstone(2, u"Orlek_TRQ4E_160_A_data1.s2p")}},
    {u"NPORT_F", {6, 1, 0}, {Touchstone(2, u"Orlek_TRQ4E_160_A_data2.s2p")}},
    {u"X5^Drel_KRV6_QD4410_P58_209c324_RFLDM_gateresistor_v2", {9, 8, 7}, {Own(1, T)}},
    {u"IND", {4, 3}, {Const(1, 1e-15)}},
    {u"SRL", {7, 4}, {Const(1, 0.0001), Const(2, 1e-15)}},
};
}  // namespace

// The data files lie beside this plug-in's module.
const KDeviceDescription KOrlek_TRQ4E_160_V1p1_SDD::s_Description{3, 9, 1, kRows, "Orlek_TRQ4E_160.dll"};
