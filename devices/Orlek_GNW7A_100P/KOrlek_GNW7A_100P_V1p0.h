#pragma once
// "Orlek_GNW7A_100P_V1p0": two "Orlek_GNW7A_50_V0p13_PP" paths side by
// side on shared terminals 5 (source) and 6 (thermal).
#include "Simulate/KOpPoint.h"
#include "TableDevice/KTableDevice.h"

class KOrlek_GNW7A_100P_V1p0 final : public KTableDevice {
public:
    static KParamDef s_ParamDefs[];
    static const KOpPoint s_OpPoints[];
    static const KDeviceDescription s_Description;

    KOrlek_GNW7A_100P_V1p0() : KTableDevice(s_Description) {}
};
