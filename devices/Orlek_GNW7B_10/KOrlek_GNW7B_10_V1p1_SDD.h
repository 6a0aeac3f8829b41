#pragma once
// "Orlek_GNW7B_10_V1p1": the GaN card in its package network (two
// coupled bond-wire inductors) and the switchable thermal network between the
// die's thermal node 11 and terminal 4.
#include "GaNDevices/GaNDeviceRows.h"
#include "TableDevice/KTableDevice.h"

class KOrlek_GNW7B_10_V1p1_SDD final : public KTableDevice {
public:
    static KParamDef s_ParamDefs[];
    static constexpr const KOpPoint* s_OpPoints = gan_device_rows::kCompositeOpPoints;
    static const KDeviceDescription s_Description;

    KOrlek_GNW7B_10_V1p1_SDD() : KTableDevice(s_Description) {}
};
