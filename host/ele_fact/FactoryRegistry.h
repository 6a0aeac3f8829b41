#pragma once
// The registry of one interface's named factory records, handed out by
// "ZAR_GetFactory_" followed by the interface name; records come and go
// through "ZAR_AttachRecord_" and "ZAR_RemoveRecord_".
#include "ele_fact/NamedRecordList.h"
#include "sdk/IKFactoryRecord.h"

namespace zar::host {

template <class I>
class FactoryRegistry final : public IKFactory<I> {
public:
    static FactoryRegistry& Instance() {
        static FactoryRegistry registry;
        return registry;
    }

    HRESULT QueryInterface(REFIID iid, void** ppvObject) override {
        if (!ppvObject) return E_POINTER;
        *ppvObject = iid == IID_IUnknown ? static_cast<IKFactory<I>*>(this) : nullptr;
        return *ppvObject ? S_OK : E_NOINTERFACE;
    }
    ULONG AddRef() override { return StaticAddRef(); }
    ULONG Release() override { return StaticRelease(); }

    HRESULT FindRecord(const char16_t* name, IKFactoryRecord<I>** record) override {
        if (!record) return E_POINTER;
        *record = name ? m_records.Find(name) : nullptr;
        return *record ? S_OK : E_FAIL;
    }

    HRESULT Attach(IKFactoryRecord<I>* record) { return m_records.Attach(record); }
    HRESULT Remove(IKFactoryRecord<I>* record) { return m_records.Remove(record); }

private:
    FactoryRegistry() = default;
    NamedRecordList<IKFactoryRecord<I>> m_records;
};

}  // namespace zar::host
