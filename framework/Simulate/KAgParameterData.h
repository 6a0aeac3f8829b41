#pragma once
// One parameter of an aggregate's component: an owning parameter object that
// remembers whether a write changed its value since the aggregate last
// cleared the mark, so that the component model can skip unchanged work.
#include "Simulate/KParameterData.h"

class KAgParameterData final : public KParameterData {
public:
    explicit KAgParameterData(IKParamDef* definition) : KParameterData(definition) {}

    // Real and integer parameters: 1 when no write changed the value since
    // ResetChanged; every other type answers 0.
    int IsUnchanged() override;
    HRESULT SetReal(const KIndex& point, double value) override;
    void ResetChanged() override { m_changed = false; }
    HRESULT SetInteger(const KIndex& point, int value) override;

private:
    bool m_changed = true;
};
