/*
 * Presents one component to the alias service. It gives out only the alias interface (also as
 * IUnknown), and takes the record and the model from the wrapped component, answering S_FALSE when
 * there is no component or no record.
 */
#include "Simulate/KModelComponentEleAlias.h"

#include "Simulate/KModelComponent.h"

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
    if (!m_component || !m_component->Record()) return S_FALSE;
    *record = m_component->Record();
    return S_OK;
}

HRESULT KModelComponentEleAlias::GetModel(IKElectModel** model) {
    if (!m_component) return S_FALSE;
    // Passes on the component's own HRESULT and result.
    return m_component->GetModel(model);
}
