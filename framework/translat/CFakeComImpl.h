#pragma once
// The IUnknown part of an object that the netlist code reference-counts
// itself: the count starts at 1, QueryInterface knows only IUnknown (and the
// all-zero identifier), and the last Release deletes the owner. Counts are
// plain integers: an object is used by one thread at a time.
#include "platform/unknown.h"

template <class Owner, class Interface>
class CFakeComImpl : public Interface {
public:
    HRESULT QueryInterface(REFIID iid, void** ppvObject) override {
        if (!ppvObject) return E_POINTER;
        if (iid == IID_IUnknown || iid == GUID_NULL) {
            *ppvObject = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return static_cast<ULONG>(++m_references); }
    ULONG Release() override {
        const int left = --m_references;
        if (left == 0) delete static_cast<Owner*>(this);
        return static_cast<ULONG>(left);
    }

protected:
    CFakeComImpl() = default;
    ~CFakeComImpl() = default;
    CFakeComImpl(const CFakeComImpl&) = delete;
    CFakeComImpl& operator=(const CFakeComImpl&) = delete;

private:
    int m_references = 1;
};
