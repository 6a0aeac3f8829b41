#pragma once
// A linear stand-in of the GaN parameter card under the card's own element
// name and parameter table, so that a packaged GaN device built on it is a
// linear network that an independent simulator can check: resistors from
// drain and gate to source and from the thermal terminals to ground.
#include "Simulate/KAgregateModel.h"
#include "Simulate/KModelComponent.h"

class KGaNCardStandIn : public KAgregateModel {
public:
    // drain (1), gate (2), source (3), thermal (4 and 5)
    static constexpr double kDrainSource = 40.0, kGateSource = 25.0, kThermalGround = 100.0;
    static KParamDef s_ParamDefs[];
    KGaNCardStandIn();
    // The card's values are taken and left unused.
    void SetComponentParams(const KIndex& point) override;

private:
    KModelComponent m_drainSource;
    KModelComponent m_gateSource;
    KModelComponent m_thermalGround;
};
