#pragma once
// "Orlek_TRQ4CL_40P_A1": one path of the Orlek_TRQ4C_40P device, the die
// "Orlek_TRQ4CL_40P_C" in its package network and the switchable thermal
// network between the die's thermal node 17 and terminal 4.
#include "Simulate/KOpPoint.h"
#include "TableDevice/KTableDevice.h"

class KOrlek_TRQ4CL_40P_A1 final : public KTableDevice {
public:
    static KParamDef s_ParamDefs[];
    static const KOpPoint s_OpPoints[];
    static const KDeviceDescription s_Description;

    KOrlek_TRQ4CL_40P_A1() : KTableDevice(s_Description) {}
};
