#pragma once
// A host parameter that holds a data model with binned parameter sets, as
// a model reaches it: the parameter list and its binning interface, the
// parameter's complex value and its text. Failures throw std::runtime_error.
#include <string>

#include "platform/com_ptr.h"
#include "sdk/IKBinnedParameters.h"
#include "sdk/IKEnumParamData.h"
#include "sdk/IKParameterData.h"

class KDataModelReference {
public:
    // The parameter's data model and its binning interface; throws
    // "Parameter enumeration interface not found." or "Binned parameters
    // interface not found.".
    void OpenBinnedParameters(IKParameterData* parameter);
    void SetBinnedCount(int count);
    void SetBinnedValue(int index, double value);
    // The parameter's complex value at the point; 0 + 0i when it is unset.
    KComplex GetParamComplex(const KIndex& point) const;
    void SetParamString(const char16_t* text);
    // The value written with "%g".
    void SetParamStringReal(double value);

private:
    IKParameterData& Parameter() const;
    IKBinnedParameters& Binned() const;

    ComPtr<IKParameterData> m_parameter;
    ComPtr<IKEnumParamData> m_list;
    ComPtr<IKBinnedParameters> m_binned;
};
