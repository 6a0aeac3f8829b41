#pragma once
// "Orlek_GNW7A_200P_V0p1": two "Orlek_GNW7A_100_V0p6_pp" paths side by
// side on shared terminals 5 (source) and 6 (thermal).
#include "Simulate/KOpPoint.h"
#include "TableDevice/KTableDevice.h"

class KOrlek_GNW7A_200P_V0p1 final : public KTableDevice {
public:
    static KParamDef s_ParamDefs[];
    static const KOpPoint s_OpPoints[];
    static const KDeviceDescription s_Description;

    KOrlek_GNW7A_200P_V0p1() : KTableDevice(s_Description) {}
};
