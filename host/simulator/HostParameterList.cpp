/*
 * Exposes an owned list of parameters by position. GetParameter and GetItem hand out raw pointers
 * without adding a reference, because the list keeps ownership through unique_ptr.
 */
#include "simulator/HostParameterList.h"

namespace zar::host {

HRESULT HostParameterList::QueryInterface(REFIID iid, void** ppvObject) {
    if (!ppvObject) return E_POINTER;
    if (iid == IID_IKEnumParamData || iid == IID_IUnknown) {
        *ppvObject = static_cast<IKEnumParamData*>(this);
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

HRESULT HostParameterList::GetParameter(int index, IKParameterData** parameter) {
    if (!parameter) return E_POINTER;
    *parameter = At(index);
    return *parameter ? S_OK : E_FAIL;
}

HRESULT HostParameterList::GetCount(int* count) {
    if (!count) return E_POINTER;
    *count = Count();
    return S_OK;
}

HostParameter* HostParameterList::At(int index) const {
    // Any out-of-range index, negative ones included, gives null, which GetParameter turns into
    // E_FAIL.
    return index >= 0 && index < Count() ? m_parameters[static_cast<std::size_t>(index)].get() : nullptr;
}

}  // namespace zar::host
