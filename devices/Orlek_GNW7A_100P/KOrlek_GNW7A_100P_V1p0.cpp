#include "Orlek_GNW7A_100P/KOrlek_GNW7A_100P_V1p0.h"

#include "GaNDevices/GaNDeviceRows.h"
#include "TableDevice/DeviceRows.h"

using namespace device_rows;
using namespace device_writes;
using namespace gan_device_rows;

constinit KParamDef KOrlek_GNW7A_100P_V1p0::s_ParamDefs[] = {Id(), ZthEnable(u"1.000000e+000"), SimulationTemperature(),
                                                             KParamDef::Terminator()};

// Every child entry twice, as the list has always held them.
const KOpPoint KOrlek_GNW7A_100P_V1p0::s_OpPoints[] = {ZAR_GAN_DUAL_PATH_HALF(u"HFET_GaN2"),
                                                       ZAR_GAN_DUAL_PATH_HALF(u"HFET_GaN1"), KOpPoint()};

namespace {
// The path on terminals 3 and 4 comes first.
constexpr KDeviceRow kRows[] = {
    {u"HFET_GaN2^Orlek_GNW7A_50_V0p13_PP", {3, 4, 5, 6}, {Own(1, Zth), Own(2, T)}},
    {u"HFET_GaN1^Orlek_GNW7A_50_V0p13_PP", {1, 2, 5, 6}, {Own(1, Zth), Own(2, T)}},
};
}  // namespace

const KDeviceDescription KOrlek_GNW7A_100P_V1p0::s_Description{6, 6, 2, kRows};
