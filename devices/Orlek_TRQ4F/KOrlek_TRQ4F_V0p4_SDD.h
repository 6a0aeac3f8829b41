#pragma once
// "Orlek_TRQ4F_V0p4": the Orlek_TRQ4F device, the die "X4^Orlek_TRQ4F_C2"
// in its package network (with one reporting coupled inductor pair) and the
// switchable thermal network between the die's thermal node 8 and terminal 4.
#include "Simulate/KOpPoint.h"
#include "TableDevice/KTableDevice.h"

class KOrlek_TRQ4F_V0p4_SDD final : public KTableDevice {
public:
    static KParamDef s_ParamDefs[];
    static const KOpPoint s_OpPoints[];
    static const KDeviceDescription s_Description;

    KOrlek_TRQ4F_V0p4_SDD() : KTableDevice(s_Description) {}
};
