/*
 * Keeps the open parameter, its data-model list and the list's binning interface in ComPtr
 * members. OpenBinnedParameters must succeed before the binned setters are called, and the
 * parameter getters need a stored parameter. Every failure surfaces as std::runtime_error.
 */
#include "Simulate/KDataModelReference.h"

#include <cfloat>
#include <cstdio>
#include <stdexcept>

#include "platform/text.h"

void KDataModelReference::OpenBinnedParameters(IKParameterData* parameter) {
    // The parameter is stored before the checks, so a non-null parameter stays reachable for the
    // text and complex-value calls even when its list or binning interface is missing.
    m_parameter = ComPtr<IKParameterData>(parameter);
    IKEnumParamData* list = nullptr;
    if (!parameter || parameter->GetDataModel(&list) != S_OK || !list)
        throw std::runtime_error("Parameter enumeration interface not found.");
    m_list = ComPtr<IKEnumParamData>(list);
    // Cleared first, so a failed query keeps no binning interface from an earlier open, and Binned
    // then throws.
    m_binned.Reset();
    if (list->QueryInterface(IID_IKBinnedParameters, reinterpret_cast<void**>(m_binned.Put())) != S_OK ||
        !m_binned)
        throw std::runtime_error("Binned parameters interface not found.");
}

IKParameterData& KDataModelReference::Parameter() const {
    if (!m_parameter) throw std::runtime_error("No parameter is open.");
    return *m_parameter.Get();
}

IKBinnedParameters& KDataModelReference::Binned() const {
    if (!m_binned) throw std::runtime_error("Binned parameters interface not found.");
    return *m_binned.Get();
}

void KDataModelReference::SetBinnedCount(int count) {
    if (Binned().SetNumValues(count) != S_OK) throw std::runtime_error("Binned parameters refused the count.");
}

void KDataModelReference::SetBinnedValue(int index, double value) {
    if (Binned().SetValue(index, value) != S_OK) throw std::runtime_error("Binned parameters refused the value.");
}

KComplex KDataModelReference::GetParamComplex(const KIndex& point) const {
    KComplex value{DBL_MAX, DBL_MAX};
    if (Parameter().GetComplex(&point, &value) != S_OK) throw std::runtime_error("Parameter has no complex value.");
    // DBL_MAX in both parts marks a value the parameter left unwritten, which is returned as 0 +
    // 0i.
    return value.re == DBL_MAX && value.im == DBL_MAX ? KComplex{} : value;
}

void KDataModelReference::SetParamString(const char16_t* text) {
    if (Parameter().SetString(text) != S_OK) throw std::runtime_error("Parameter refused the text.");
}

void KDataModelReference::SetParamStringReal(double value) {
    char text[64];
    // "%g" keeps six significant digits, so 1234567 becomes "1.23457e+06".
    std::snprintf(text, sizeof text, "%g", value);
    SetParamString(Utf8ToUtf16(text).c_str());
}
