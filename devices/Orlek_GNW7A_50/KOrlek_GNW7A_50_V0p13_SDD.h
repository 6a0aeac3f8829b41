#pragma once
// "Orlek_GNW7A_50_V0p13": the GaN card in the package network of
// "Orlek_GNW7A_50_V0p13_PP" with smaller pad capacitances, and the switchable
// thermal network between the die's thermal node 9 and terminal 4.
#include "Simulate/KOpPoint.h"
#include "TableDevice/KTableDevice.h"

class KOrlek_GNW7A_50_V0p13_SDD final : public KTableDevice {
public:
    static KParamDef s_ParamDefs[];
    static const KOpPoint s_OpPoints[];
    static const KDeviceDescription s_Description;

    KOrlek_GNW7A_50_V0p13_SDD() : KTableDevice(s_Description) {}
};
