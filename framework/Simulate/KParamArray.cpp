/*
 * Serves the parameter-list interfaces over a vector of KParameterData pointers, looked up by
 * position. One object answers both as IKEnumParamData and as IKBinnedParameters, and the
 * binned-set part is given the array itself at construction.
 */
#include "Simulate/KParamArray.h"

#include "platform/message_box.h"
#include "utility/ReportAssertion.h"

KParamArray::KParamArray(int reserve) : KBinnedParameters(*this) {
    if (reserve > 0) m_items.reserve(static_cast<std::size_t>(reserve));
}

HRESULT KParamArray::QueryInterface(REFIID iid, void** ppvObject) {
    if (!KCHECK_TEXT(ppvObject, "ppvObject", "CF", "par_data")) return E_POINTER;
    // IUnknown resolves to the IKEnumParamData view, and no count is added on success.
    if (iid == IID_IKEnumParamData || iid == IID_IUnknown) {
        *ppvObject = static_cast<IKEnumParamData*>(this);
    } else if (iid == IID_IKBinnedParameters) {
        *ppvObject = static_cast<IKBinnedParameters*>(this);
    } else {
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    return S_OK;
}

HRESULT KParamArray::GetParameter(int index, IKParameterData** parameter) {
    if (!parameter) return E_POINTER;
    *parameter = GetAt(index);
    // An index outside the list yields a null parameter and E_FAIL.
    return *parameter ? S_OK : E_FAIL;
}

HRESULT KParamArray::GetCount(int* count) {
    if (!count) return E_POINTER;
    *count = Count();
    return S_OK;
}

KParameterData* KParamArray::GetAt(int index) const {
    return index >= 0 && index < Count() ? m_items[static_cast<std::size_t>(index)] : nullptr;
}

void KParamArray::Clear() {
    // Null entries are harmless to delete.
    for (KParameterData* item : m_items) delete item;
    m_items.clear();
}

// The box has no owner window.
int KParamArray::ShowError(const char* text) { return MessageBoxA(nullptr, text, "Error in KParamArray", MB_ICONERROR); }
