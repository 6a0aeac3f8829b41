/*
 * Turns the two hook interfaces into COM calls. Each public method maps its hook's bool or pointer
 * to S_OK, S_FALSE or E_FAIL, and catches every exception so none leaves through the interface. A
 * false from a hook is S_FALSE, not a failure code. Both objects answer only their own interface
 * ID and IUnknown.
 */
#include "Simulate/KSynthParameters.h"

namespace {
template <typename Interface>
HRESULT AnswerOwnInterface(Interface* self, REFIID own, REFIID iid, void** ppvObject) {
    // The same pointer answers both IDs and no reference is added here; any other ID nulls
    // *ppvObject.
    if (!ppvObject) return E_POINTER;
    if (iid == own || iid == IID_IUnknown) {
        *ppvObject = self;
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}
}  // namespace

HRESULT KSynthParameters::QueryInterface(REFIID iid, void** ppvObject) {
    return AnswerOwnInterface<IKSynthParameters>(this, IID_IKSynthParameters, iid, ppvObject);
}

HRESULT KSynthParameters::SynthParameters(double* values, void* context) {
    try {
        return OnSynthParameters(values, context) ? S_OK : S_FALSE;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT KSetupDynamicModel::QueryInterface(REFIID iid, void** ppvObject) {
    return AnswerOwnInterface<IKSetupDynamicModel>(this, IID_IKSetupDynamicModel, iid, ppvObject);
}

HRESULT KSetupDynamicModel::SetupDynamicModel(void* context, IKDynamicModelInstance* instance) {
    try {
        return OnSetupDynamicModel(context, instance) ? S_OK : S_FALSE;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT KSetupDynamicModel::GetDynamicModelData(void* first, void* second, void* third, void** data) {
    try {
        void* result = OnGetDynamicModelData(first, second, third);
        // A null result from the hook counts as failure, and *data is then left unwritten.
        if (!result) return E_FAIL;
        *data = result;
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}
