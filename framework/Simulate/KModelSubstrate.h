#pragma once
// A component that also offers its whole parameter array as one data-model
// parameter, "ParamSet", so that a model can be handed the component's
// parameter set as a single value. The element is found by name (not
// parsed) and placed without nodes.
#include "Simulate/KModelComponent.h"
#include "Simulate/KParamDef.h"
#include "Simulate/KParameterData.h"

class KModelSubstrate : public KModelComponent {
public:
    KModelSubstrate(const char16_t* elementName, KModelComponent** head);
    ~KModelSubstrate() override = default;

    KParameterData& GetParamSet() { return m_paramSet; }
    KParamDef& GetParamSetDef() { return m_paramSetDef; }

private:
    KParamDef m_paramSetDef;
    // Owns its data, which is the component's own parameter array: protected,
    // so that neither a new data model nor its destruction deletes that array,
    // which the component destroys.
    KParameterData m_paramSet;
};
