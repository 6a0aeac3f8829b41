#pragma once
// "Orlek_TRQ4B_10P_V0p1": two Orlek_TRQ9B cells, each with a statistical
// resistor and two bond pads on its nodes 2 and 3, coupled bond-wire
// inductors, lumped parts and current sources; each of the fifteen
// terminals enters through a current sensor whose current is reported.
#include "Simulate/KOpPoint.h"
#include "TableDevice/KTableDevice.h"

class KOrlek_TRQ4B_10P_V0p1_SDD final : public KTableDevice {
public:
    static KParamDef s_ParamDefs[];
    static const char16_t* const s_BranchNames[];
    static const KOpPoint s_OpPoints[];
    static const KDeviceDescription s_Description;

    KOrlek_TRQ4B_10P_V0p1_SDD() : KTableDevice(s_Description) {}
};
