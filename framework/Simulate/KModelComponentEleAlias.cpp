#include "Simulate/KModelComponentEleAlias.h"

HRESULT KModelComponentEleAlias::QueryInterface(REFIID iid, void** ppvObject) {
    if (!ppvObject) return E_POINTER;
    if (iid == IID_IKElementAlias || iid == IID_IUnknown) {
        *ppvObject = static_cast<IKElementAlias*>(this);
        AddRef();
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

HRESULT KModelComponentEleAlias::GetElementRecord(IKElementRecord** record) {
    if (!record) return E_POINTER;
    *record = m_component ? m_component->Record() : nullptr;
    return *record ? S_OK : S_FALSE;
}

HRESULT KModelComponentEleAlias::GetModel(IKElectModel** model) {
    if (!model) return E_POINTER;
    *model = nullptr;
    if (!m_component) return S_FALSE;
    return m_component->GetModel(model);
}
