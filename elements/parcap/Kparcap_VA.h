#pragma once
// "VA:parcap": a linear capacitance C MULT between its two terminals, the
// simulator's CAP as the aggregate's one component. C and MULT are checked
// against the table's constraint texts at every sweep point before the
// capacitance is written.
#include "Simulate/KAgregateNoiseMod.h"
#include "Simulate/KModelComponent.h"

class Kparcap_VA final : public KAgregateNoiseMod {
public:
    static KParamDef s_ParamDefs[];

    Kparcap_VA();
    void SetComponentParams(const KIndex& point) override;

private:
    KModelComponent m_cap;
};
