#pragma once
// "BPad_C": a bond pad of L_m by W_m metres over the substrate, the pad
// capacitance (by shield code 0, 1 or 2) from terminal 1 to an inner node in
// series with the substrate resistance to terminal 2. Nodes 2 and 3 are the
// terminals 1 and 2, node 1 the inner node.
#include "Simulate/KAgregateNoiseMod.h"

class KBPad_C_SDD final : public KAgregateNoiseMod {
public:
    static KParamDef s_ParamDefs[];

    KBPad_C_SDD();
    void SetComponentParams(const KIndex& point) override;

private:
    KModelComponent m_capacitor;
    KModelComponent m_resistor;
};
