#pragma once
// Stand-ins of elements that the APLAC transform writes as themselves, for
// the netlist tests while the element library's own ones are not at hand:
// "VA:restemp" as a plain linear resistor RO with the element's parameter
// names, and an aggregate of two of them in series.
#include "Simulate/KAgregateModel.h"
#include "Simulate/KModelComponent.h"
#include "Simulate/KNoCacheElectModel.h"

class KTestAplacResistor : public KNoCacheBranchModel {
public:
    static KParamDef s_ParamDefs[];
    std::complex<double> ComputeBranchY(const KIndex& point) override;
    int GetTempParamIndex() override { return 4; }
};

// Terminal 1 (node 2) -restemp(R1)- node 1 -restemp(R2)- terminal 2 (node 3).
class KTestAplacPair : public KAgregateModel {
public:
    static KParamDef s_ParamDefs[];
    KTestAplacPair();
    void SetComponentParams(const KIndex& point) override;

private:
    KModelComponent m_first;
    KModelComponent m_second;
};
