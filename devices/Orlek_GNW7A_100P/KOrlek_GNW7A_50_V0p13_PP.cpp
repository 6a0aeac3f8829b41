/*
 * Gives the PP path its three parameters, with Zth_Enable defaulting to 1. Its fifteen rows come
 * from the shared GNW7A_50 package network with 2.7e-12 F on each pad.
 */
#include "Orlek_GNW7A_100P/KOrlek_GNW7A_50_V0p13_PP.h"

#include "GaNDevices/GNW7A_50Package.h"
#include "TableDevice/DeviceRows.h"

using namespace device_rows;

constinit KParamDef KOrlek_GNW7A_50_V0p13_PP::s_ParamDefs[] = {Id(), ZthEnable(u"1.000000e+000"),
                                                               SimulationTemperature(), KParamDef::Terminator()};

namespace {
constexpr auto kRows = gan_device_rows::GNW7A_50Rows(2.7e-12);
}  // namespace

const KDeviceDescription KOrlek_GNW7A_50_V0p13_PP::s_Description{4, 12, 2, kRows};
