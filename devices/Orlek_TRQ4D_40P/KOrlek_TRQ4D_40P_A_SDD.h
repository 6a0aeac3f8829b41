#pragma once
// "Orlek_TRQ4D_40P_A": one path of the Orlek_TRQ4D_40P device, the die
// "X4^Orlek_TRQ4D_40P_C" in its package network and the switchable thermal
// network between the die's thermal node 16 and terminal 4.
#include "Simulate/KOpPoint.h"
#include "TableDevice/KTableDevice.h"

class KOrlek_TRQ4D_40P_A_SDD final : public KTableDevice {
public:
    static KParamDef s_ParamDefs[];
    static const KOpPoint s_OpPoints[];
    static const KDeviceDescription s_Description;

    KOrlek_TRQ4D_40P_A_SDD() : KTableDevice(s_Description) {}
};
