#pragma once
// "Drel_KRV6_QD4410_P58_209c324_RFLDM_gateresistor_v2": the die of
// Orlek_TRQ4E_160_V1p1, a fixed LDMOS card behind 0.4 ohm (gate, terminal 1)
// and 0.5 ohm (drain, terminal 2) among three capacitors; the card's source
// is terminal 3 and its two thermal terminals lie on ground.
#include "Simulate/KOpPoint.h"
#include "TableDevice/KTableDevice.h"

class KDrel_KRV6_QD4410_P58_209c324_RFLDM_gateresistor_v2_SDD final : public KTableDevice {
public:
    static KParamDef s_ParamDefs[];
    static const KOpPoint s_OpPoints[];
    static const KDeviceDescription s_Description;

    KDrel_KRV6_QD4410_P58_209c324_RFLDM_gateresistor_v2_SDD() : KTableDevice(s_Description) {}
};
