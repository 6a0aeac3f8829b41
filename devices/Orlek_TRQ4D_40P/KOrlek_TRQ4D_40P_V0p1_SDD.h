#pragma once
// "Orlek_TRQ4D_40P_V0p1": two "Orlek_TRQ4D_40P_A" paths side by side on
// shared terminals 5 (source) and 6 (thermal).
#include "Simulate/KOpPoint.h"
#include "TableDevice/KTableDevice.h"

class KOrlek_TRQ4D_40P_V0p1_SDD final : public KTableDevice {
public:
    static KParamDef s_ParamDefs[];
    static const KOpPoint s_OpPoints[];
    static const KDeviceDescription s_Description;

    KOrlek_TRQ4D_40P_V0p1_SDD() : KTableDevice(s_Description) {}
};
