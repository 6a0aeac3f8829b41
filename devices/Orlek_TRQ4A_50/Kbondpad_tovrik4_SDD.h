#pragma once
// "bondpad_tovrik4": a bond pad of w x l metres, a capacitor from terminal 1
// to the inner node in series with 1 milliohm from the inner node to
// terminal 2. Terminals of a linear aggregate are its last nodes: node 2 is
// terminal 1, node 3 terminal 2, node 1 internal.
#include "Simulate/KAgregateNoiseMod.h"
#include "Simulate/KModelComponent.h"

class Kbondpad_tovrik4_SDD final : public KAgregateNoiseMod {
public:
    static KParamDef s_ParamDefs[];

    // The pad's capacitance per area, farad per square metre.
    static constexpr double kCapacitancePerArea = 6.383861597880559e-6;

    Kbondpad_tovrik4_SDD();
    void SetComponentParams(const KIndex& point) override;

private:
    KModelComponent m_resistor;
    KModelComponent m_capacitor;
};
