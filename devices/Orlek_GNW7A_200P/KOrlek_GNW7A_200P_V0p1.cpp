#include "Orlek_GNW7A_200P/KOrlek_GNW7A_200P_V0p1.h"

#include "GaNDevices/GaNDeviceRows.h"
#include "TableDevice/DeviceRows.h"

using namespace device_rows;
using namespace device_writes;
using namespace gan_device_rows;

constinit KParamDef KOrlek_GNW7A_200P_V0p1::s_ParamDefs[] = {Id(), ZthEnable(u"1.000000e+000"), SimulationTemperature(),
                                                             KParamDef::Terminator()};

// Every child entry twice, as the list has always held them.
const KOpPoint KOrlek_GNW7A_200P_V0p1::s_OpPoints[] = {ZAR_GAN_DUAL_PATH_HALF(u"HFET1"),
                                                       ZAR_GAN_DUAL_PATH_HALF(u"HFET2"), KOpPoint()};

namespace {
// The device's own Zth_Enable and temperature go to both paths, whatever
// the paths' own defaults.
constexpr KDeviceRow kRows[] = {
    {u"HFET1^Orlek_GNW7A_100_V0p6_pp", {1, 2, 5, 6}, {Own(1, Zth), Own(2, T)}},
    {u"HFET2^Orlek_GNW7A_100_V0p6_pp", {3, 4, 5, 6}, {Own(1, Zth), Own(2, T)}},
};
}  // namespace

const KDeviceDescription KOrlek_GNW7A_200P_V0p1::s_Description{6, 6, 2, kRows};
