// The exports of "ele_fact.dll" that plug-ins bind by name.
#include "ele_fact/CmplxMath.h"
#include "ele_fact/DataCacheManager.h"
#include "ele_fact/ElementRegistry.h"
#include "platform/api.h"
#include "platform/types.h"
#include "sdk/IKElementRecord.h"

using zar::host::ElementRegistry;

extern "C" {

// All plug-ins attach to the one process-wide element registry, so a name already held by any
// loaded module is refused for every later one.
ZAR_API HRESULT ZAR_AttachEleRecord(IKElementRecord* record) { return ElementRegistry::Instance().Attach(record); }

ZAR_API HRESULT ZAR_RemoveEleRecord(IKElementRecord* record) { return ElementRegistry::Instance().Remove(record); }

// A null name is treated as not found, so the caller always gets *record written and E_FAIL rather
// than a lookup on a null string.
ZAR_API HRESULT ZAR_GetEleRecord(const char16_t* name, IKElementRecord** record) {
    if (!record) return E_POINTER;
    *record = name ? ElementRegistry::Instance().Find(name) : nullptr;
    return *record ? S_OK : E_FAIL;
}

// Hands out the shared math object with one added reference, which the caller owns and must
// Release.
ZAR_API HRESULT ZAR_GetCmplxMathObj(IKCmplxMath** mathObject) {
    if (!mathObject) return E_POINTER;
    *mathObject = &zar::host::CmplxMath::Instance();
    (*mathObject)->AddRef();
    return S_OK;
}

// Unlike the other exports, this one returns the shared object directly and adds no reference.
ZAR_API IKDataCacheManager* GetDataCacheManager() { return &zar::host::DataCacheManager::Instance(); }

// Bound by the plug-ins but not used by them; this simulator has none of these.
ZAR_API HRESULT ZAR_GetSysBlockRecord(const char16_t*, void** record) {
    // The out pointer is cleared when given, so a caller that ignores the result does not read a
    // stale value.
    if (record) *record = nullptr;
    return E_NOTIMPL;
}
ZAR_API HRESULT ZAR_AttachEleUtilRecord(void*) { return E_NOTIMPL; }
ZAR_API HRESULT ZAR_RemoveEleUtilRecord(void*) { return E_NOTIMPL; }
ZAR_API HRESULT ZAR_RegisterModelNotify(void*) { return E_NOTIMPL; }
ZAR_API HRESULT ZAR_UnRegisterModelNotify(void*) { return E_NOTIMPL; }

}  // extern "C"
