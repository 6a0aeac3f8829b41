/*
 * Hands out IKQuerryShell with a reference added, and answers a null out pointer with E_POINTER;
 * KElectModel answers any other interface.
 */
#include "Simulate/KShellModel.h"

#include "utility/ReportAssertion.h"

HRESULT KShellModel::QueryInterface(REFIID iid, void** ppvObject) {
    if (!KCHECK_TEXT(ppvObject, "ppvObject", "CF", "model2")) return E_POINTER;
    if (iid == IID_IKQuerryShell) {
        *ppvObject = static_cast<IKQuerryShell*>(this);
        AddRef();
        return S_OK;
    }
    return KElectModel::QueryInterface(iid, ppvObject);
}
