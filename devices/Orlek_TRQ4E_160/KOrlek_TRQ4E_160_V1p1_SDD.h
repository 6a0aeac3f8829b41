#pragma once
// "Orlek_TRQ4E_160_V1p1": a packaged LDMOS transistor whose package is three
// Touchstone blocks beside the plug-in (a coupled four-port between two
// leads) around the gate-resistor die "X5", which reaches terminal 3 through
// a series resistor-inductor and an inductor.
#include "Simulate/KOpPoint.h"
#include "TableDevice/KTableDevice.h"

class KOrlek_TRQ4E_160_V1p1_SDD final : public KTableDevice {
public:
    static KParamDef s_ParamDefs[];
    static const KOpPoint s_OpPoints[];
    static const KDeviceDescription s_Description;

    KOrlek_TRQ4E_160_V1p1_SDD() : KTableDevice(s_Description) {}
};
