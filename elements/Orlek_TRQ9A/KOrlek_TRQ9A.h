#pragma once
// "Orlek_TRQ9A": an LDMOS cell, the card of the shell "VEZUVOR010" (each
// fixed value is the shell's own default for type 1). Its temperature row
// carries flags 0.
#include "ParameterCard/KParameterCard.h"
#include "Simulate/KOpPoint.h"

class KOrlek_TRQ9A final : public KParameterCard {
public:
    static KParamDef s_ParamDefs[];
    static const KOpPoint s_OpPoints[];
    static const KCardWrite s_Writes[123];  // VEZUVOR010 1..123

    KOrlek_TRQ9A();
};
