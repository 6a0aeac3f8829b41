#pragma once
// "Orlek_GNW9A_V03": a GaN cell, the card of the composite "Orlek_RFHFET303",
// whose own setter tests the values (the fixed ones pass every bound).
#include "ParameterCard/KParameterCard.h"
#include "Simulate/KOpPoint.h"

class KOrlek_GNW9A_V03 final : public KParameterCard {
public:
    static KParamDef s_ParamDefs[];
    static const KOpPoint s_OpPoints[];
    static const KCardWrite s_Writes[114];  // Orlek_RFHFET303 1..114

    KOrlek_GNW9A_V03();
};
