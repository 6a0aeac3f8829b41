#pragma once
// "VA:ldiode": the diode of the composite GaN transistors, terminals p end,
// n end and thermal node. The APLAC engine evaluates it; here it is a shell.
// Its parameter synthesis writes the hidden switches from SWDIO.
#include "ShellElement/KShellElement.h"

class Kldiode_VA final : public KShellElement<3> {
public:
    static KParamDef s_ParamDefs[];

    // CNTACT12 = (SWDIO != 0), CNTACT13 its opposite, OPEN_Ysrc_PN 0;
    // PROBE_Ysrc_PN keeps its value.
    static bool OnSynthParameters(double* values, void* context);
};
