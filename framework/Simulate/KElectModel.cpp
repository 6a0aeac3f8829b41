#include "Simulate/KElectModel.h"

#include "utility/ReportAssertion.h"

const KOpPoint KElectModel::s_OpPoints[1] = {};
constinit KParamDef KElectModel::s_ParamDefs[1] = {KParamDef::Terminator()};

HRESULT KElectModel::QueryInterface(REFIID iid, void** ppvObject) {
    if (!KCHECK(ppvObject, "CF", "model2")) return E_POINTER;
    if (iid == IID_IKElectModel || iid == IID_IUnknown) {
        *ppvObject = static_cast<IKElectModel*>(this);
        AddRef();
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG KElectModel::AddRef() { return ++m_refCount; }

ULONG KElectModel::Release() {
    const ULONG count = --m_refCount;
    if (count == 0) delete this;
    return count;
}

HRESULT KElectModel::Initialize(IKSweep*, IKEnumParamData*, IKElectModInterface*) { return S_OK; }

HRESULT KElectModel::GetYMatrix(const KIndex*, KComplex***, int*) { return E_NOTIMPL; }

HRESULT KElectModel::GetNCorMatrix(const KIndex*, KComplex***, int*) { return E_NOTIMPL; }
