#pragma once
// "Orlek_GNW7A_50_V0p13_PP": one path of the Orlek_GNW7A_100P device, the
// GaN card in its package network and the switchable thermal network between
// the die's thermal node 9 and terminal 4.
#include "GaNDevices/GaNDeviceRows.h"
#include "TableDevice/KTableDevice.h"

class KOrlek_GNW7A_50_V0p13_PP final : public KTableDevice {
public:
    static KParamDef s_ParamDefs[];
    static constexpr const KOpPoint* s_OpPoints = gan_device_rows::kCompositeOpPoints;
    static const KDeviceDescription s_Description;

    KOrlek_GNW7A_50_V0p13_PP() : KTableDevice(s_Description) {}
};
