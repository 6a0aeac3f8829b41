#pragma once
// A named factory record of interface I, registered with the simulator's
// element factory from the end of its constructor to the start of its
// destructor. Its owner creates and destroys it; reference counts do not
// apply. A derived class answers GetInterface.
#include <cstdint>

#include "sdk/IKFactoryRecord.h"
#include "simframe/FactoryExports.h"
#include "utility/ReportAssertion.h"
#include "utility/WideText.h"

template <class I, class Base = IKFactoryRecord<I>>
class KFactoryRecordBase : public Base {
public:
    static constexpr int kMaxNameLength = 128;

    // name: narrow; its first kMaxNameLength bytes become the record name,
    // each byte one UTF-16 unit.
    KFactoryRecordBase(const char* name, int value) : m_value(value) {
        CopyCharToWide(m_name, name, kMaxNameLength);
        ZAR_AttachRecord<I>(this);
    }
    ~KFactoryRecordBase() override { ZAR_RemoveRecord<I>(this); }
    KFactoryRecordBase(const KFactoryRecordBase&) = delete;
    KFactoryRecordBase& operator=(const KFactoryRecordBase&) = delete;

    HRESULT QueryInterface(REFIID iid, void** ppvObject) override {
        if (!KCHECK_TEXT(ppvObject, "ppvObject", "CF", "factory_record")) return E_POINTER;
        if (iid == IID_IKFactoryRecord || iid == IID_IUnknown) {
            *ppvObject = static_cast<Base*>(this);
            return S_OK;
        }
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return StaticAddRef(); }
    ULONG Release() override { return StaticRelease(); }

    HRESULT GetName(const char16_t** name) override {
        if (!name) return E_POINTER;
        *name = m_name;
        return S_OK;
    }
    HRESULT GetRecordValue(int* value) override {
        if (!value) return E_POINTER;
        *value = m_value;
        return S_OK;
    }

private:
    char16_t m_name[kMaxNameLength + 1] = {};
    std::int32_t m_value;
};
