#pragma once
// "Orlek_TRQ9B": an LDMOS cell, the card of the shell "DUVUVAV602".
#include "ParameterCard/KParameterCard.h"
#include "Simulate/KOpPoint.h"

class KOrlek_TRQ9B_SDD final : public KParameterCard {
public:
    static KParamDef s_ParamDefs[];
    static const KOpPoint s_OpPoints[];
    static const KCardWrite s_Writes[163];  // DUVUVAV602 1..163

    KOrlek_TRQ9B_SDD();
};
