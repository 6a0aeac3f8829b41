#pragma once
// "Orlek_TRQ4A_50_V0p6": the packaged transistor. The die
// "BB1_DWuq_sym_lossy_RFLDMOS1" (instance BB1, its Ths 25 below the
// device's) joined by the 18-port bond-wire block, two package leads
// (two-port Touchstone blocks) and the package's lumped network.
#include "Simulate/KOpPoint.h"
#include "TableDevice/KTableDevice.h"

class KOrlek_TRQ4A_50_V0p6_SDD final : public KTableDevice {
public:
    static KParamDef s_ParamDefs[];
    static const KOpPoint s_OpPoints[];
    static const KDeviceDescription s_Description;

    KOrlek_TRQ4A_50_V0p6_SDD() : KTableDevice(s_Description) {}
};
