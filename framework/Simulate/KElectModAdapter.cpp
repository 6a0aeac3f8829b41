/*
 * Forwards each IKElectModInterface call to the host element given by SetHostElement. Warning and
 * Error go to the owning model's reporting methods instead, and Notify only checks its type.
 * Without a host element, the forwarding calls answer E_FAIL or 0.
 */
#include "Simulate/KElectModAdapter.h"

#include "Simulate/KElectModel.h"
#include "utility/ReportAssertion.h"

HRESULT KElectModAdapter::QueryInterface(REFIID iid, void** ppvObject) {
    if (!ppvObject) return E_POINTER;
    *ppvObject = nullptr;
    if (!m_element) return E_FAIL;
    return m_element->QueryInterface(iid, ppvObject);
}

// Reference counting goes to the host element, so the count returned is the host's.
ULONG KElectModAdapter::AddRef() { return m_element ? m_element->AddRef() : 0; }

ULONG KElectModAdapter::Release() { return m_element ? m_element->Release() : 0; }

HRESULT KElectModAdapter::GetName(const char16_t** name) { return m_element ? m_element->GetName(name) : E_FAIL; }

HRESULT KElectModAdapter::Warning(const char16_t* text) {
    if (!m_owner) return E_FAIL;
    m_owner->ReportWarning(text);
    return S_OK;
}

HRESULT KElectModAdapter::Error(const char16_t* text, bool fatal) {
    if (!m_owner) return E_FAIL;
    if (fatal)
        m_owner->ReportFatal(text);
    else
        m_owner->ReportError(text);
    return S_OK;
}

HRESULT KElectModAdapter::IsDirty() { return m_element ? m_element->IsDirty() : E_FAIL; }

HRESULT KElectModAdapter::ForwardA(void* argument) { return m_element ? m_element->ForwardA(argument) : E_FAIL; }

HRESULT KElectModAdapter::ForwardB(void* argument) { return m_element ? m_element->ForwardB(argument) : E_FAIL; }

HRESULT KElectModAdapter::ShouldCache() { return m_element ? m_element->ShouldCache() : E_FAIL; }

HRESULT KElectModAdapter::Notify(int type, void*, void*) {
    if (!m_owner) return E_FAIL;
    // The call answers S_OK whatever these checks find.
    KCHECK_TEXT(type >= 0, "type>=0", "CF", "ag_model");
    KCHECK_TEXT(type < 3, "type<3", "CF", "ag_model");
    return S_OK;
}
