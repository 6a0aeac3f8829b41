#pragma once
// "Orlek_TRQ4CL_40P_C": the die of the Orlek_TRQ4C_40P paths, a fixed LDMOS
// card whose two thermal terminals both lie on terminal 4.
#include "Simulate/KOpPoint.h"
#include "TableDevice/KTableDevice.h"

class KOrlek_TRQ4CL_40P_C final : public KTableDevice {
public:
    static KParamDef s_ParamDefs[];
    static const KOpPoint s_OpPoints[];
    static const KDeviceDescription s_Description;

    KOrlek_TRQ4CL_40P_C() : KTableDevice(s_Description) {}
};
