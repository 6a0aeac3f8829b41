#pragma once
// "Orlek_GNW7A_100_V0p6": the GaN card in its package network (two
// coupled bond-wire inductors) and the switchable thermal network between the
// die's thermal node 11 and terminal 4 (off by default).
#include "GaNDevices/GaNDeviceRows.h"
#include "TableDevice/KTableDevice.h"

class KOrlek_GNW7A_100_V0p6_SDD final : public KTableDevice {
public:
    static KParamDef s_ParamDefs[];
    static constexpr const KOpPoint* s_OpPoints = gan_device_rows::kCardOpPoints;
    static const KDeviceDescription s_Description;

    KOrlek_GNW7A_100_V0p6_SDD() : KTableDevice(s_Description) {}
};
