/*
 * Supplies the COM-style entries of the N-branch base and its default hooks: interface lookup
 * answers IKNLElectModel_N and IUnknown itself and passes any other identifier to KNLElectModel,
 * and the noise count and names come from the model's hooks. Each entry runs inside RunGuarded
 * with its own context text.
 */
#include "models/KNL_NBranchModelBase.h"

#include <stdexcept>

#include "utility/ReportAssertion.h"

namespace {
constexpr char kUnit[] = "nl_nb_mod";
}  // namespace

HRESULT KNL_NBranchModelBase::QueryInterface(REFIID iid, void** ppvObject) {
    return RunGuarded(" in QueryInterface", [&]() -> HRESULT {
        if (!KCHECK_TEXT(ppvObject, "ppvObject", "CF", kUnit)) return E_POINTER;
        if (iid != IID_IKNLElectModel_N && iid != IID_IUnknown) return KNLElectModel::QueryInterface(iid, ppvObject);
        *ppvObject = static_cast<IKNLElectModel_N*>(this);
        AddRef();
        return S_OK;
    });
}

HRESULT KNL_NBranchModelBase::GetNumLSNoiseSources(int* count) {
    return RunGuarded(" in the large signal noise", [&]() -> HRESULT {
        if (!KCHECK(count, "CF", kUnit)) return E_POINTER;
        *count = GetNoiseCount();
        return S_OK;
    });
}

HRESULT KNL_NBranchModelBase::GetLSNoiseSourceName(int index, const char** name) {
    return RunGuarded(" in the large signal noise", [&]() -> HRESULT {
        if (!KCHECK(name, "CF", kUnit)) return E_POINTER;
        // An index outside 0..GetNoiseCount() - 1 throws rather than returning a code, so the hook
        // sees only valid indices.
        if (index < 0 || index >= GetNoiseCount()) throw std::runtime_error("Noise source index out of range");
        GetNoiseSourceName(index, name);
        return S_OK;
    });
}

void KNL_NBranchModelBase::GetNoiseSourceName(int, const char** name) { *name = ""; }

void KNL_NBranchModelBase::DeviceEvalN(KNLVar_N*, KNLVar_N*, KNLVar_N*) { ThrowNoHigherOrder(); }
