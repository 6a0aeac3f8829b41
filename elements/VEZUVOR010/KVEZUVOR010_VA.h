#pragma once
// "VEZUVOR010": an LDMOS transistor model with terminals in the order of
// its APLAC model. The APLAC engine evaluates it; here it is a shell whose
// table carries the model card (four defaults depend on "type").
#include "ShellElement/KShellElement.h"

class KVEZUVOR010_VA final : public KShellElement<5> {
public:
    static KParamDef s_ParamDefs[];

    // CNTACT0..7 and the six OPEN_Ysrc_ rows 0; the PROBE_Ysrc_ rows keep their values.
    static bool OnSynthParameters(double* values, void* context);
};
