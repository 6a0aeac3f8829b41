#pragma once
// "Orlek_TRQ4F_C2": the die of the Orlek_TRQ4F device, a fixed LDMOS card
// whose two thermal terminals both lie on terminal 4.
#include "Simulate/KOpPoint.h"
#include "TableDevice/KTableDevice.h"

class KOrlek_TRQ4F_C2_SDD final : public KTableDevice {
public:
    static KParamDef s_ParamDefs[];
    static const KOpPoint s_OpPoints[];
    static const KDeviceDescription s_Description;

    KOrlek_TRQ4F_C2_SDD() : KTableDevice(s_Description) {}
};
