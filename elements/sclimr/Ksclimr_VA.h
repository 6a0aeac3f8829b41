#pragma once
// "VA:sclimr": the space-charge-limited resistor, terminals 1 P and 2 N (the
// resistor's ends) and 3 Dt (its thermal node), around the hidden core
// "_sclimr_VA": core branch 1 on (Dt, ground), "DtGround"; core branch 2 on
// (N, P), "NP".
#include "VerilogA/KVaWrapperModel.h"
#include "sclimr/SclimrModule.h"

class Ksclimr_VA final : public KVaWrapperModel<std::size(kSclimrRows) + 1> {
public:
    static decltype(VaWrapperTable(kSclimrRows)) s_ParamDefs;
    static const char16_t* const s_BranchNames[];

    Ksclimr_VA();
};
