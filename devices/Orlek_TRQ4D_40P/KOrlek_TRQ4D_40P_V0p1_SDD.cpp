/*
 * Places two path elements, LDMOS2 on terminals 1 and 2 and LDMOS1 on terminals 3 and 4, with both
 * on terminals 5 and 6, and hands each the combined element's Zth and T.
 */
#include "Orlek_TRQ4D_40P/KOrlek_TRQ4D_40P_V0p1_SDD.h"

#include "TableDevice/DeviceRows.h"

using namespace device_rows;
using namespace device_writes;

constinit KParamDef KOrlek_TRQ4D_40P_V0p1_SDD::s_ParamDefs[] = {
    Id(), ZthEnable(u"1.000000e+000"), SimulationTemperature(), KParamDef::Terminator()};

// The entries follow row order, with LDMOS2 first.
const KOpPoint KOrlek_TRQ4D_40P_V0p1_SDD::s_OpPoints[] = {KOpPoint::Static(u"LDMOS2^Orlek_TRQ4D_40P_A"),
                                                          KOpPoint::Static(u"LDMOS1^Orlek_TRQ4D_40P_A"), KOpPoint()};

namespace {
// In the path, parameters 1 and 2 are also ZthEnable and SimulationTemperature, so Own passes them
// straight through.
constexpr int Zth = 1, T = 2;
constexpr KDeviceRow kRows[] = {
    {u"LDMOS2^Orlek_TRQ4D_40P_A", {1, 2, 5, 6}, {Own(1, Zth), Own(2, T)}},
    {u"LDMOS1^Orlek_TRQ4D_40P_A", {3, 4, 5, 6}, {Own(1, Zth), Own(2, T)}},
};
}  // namespace

// Six terminals and no internal node.
const KDeviceDescription KOrlek_TRQ4D_40P_V0p1_SDD::s_Description{6, 6, 2, kRows};
