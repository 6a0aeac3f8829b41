#pragma once
// "VA:restemp": the temperature resistor, terminals 1 N1 and 2 N2 (the
// resistor's ends) and 3 Dt (its thermal node), around the hidden core
// "_restemp_VA": core branch 1 on (Dt, ground), "DtGround"; core branch 2 on
// (N2, N1), "N2N1".
#include <array>

#include "VerilogA/KVaWrapperModel.h"
#include "restemp/RestempModule.h"

class Krestemp_VA final : public KVaWrapperModel<std::size(kRestempRows) + 1> {
public:
    static decltype(VaWrapperTable(kRestempRows)) s_ParamDefs;
    static const char16_t* const s_BranchNames[];

    Krestemp_VA();
};
