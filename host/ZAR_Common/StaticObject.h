#pragma once
// The IUnknown part of the library's static objects, which live as long as
// the library: reference counts do not apply.
#include "platform/unknown.h"

namespace zar::host {

// Answers IUnknown and ownIid with the object itself.
template <typename Interface, const IID& ownIid = IID_IUnknown>
class StaticObject : public Interface {
public:
    HRESULT QueryInterface(REFIID iid, void** ppvObject) override {
        if (!ppvObject) return E_POINTER;
        if (iid == IID_IUnknown || iid == ownIid) {
            *ppvObject = static_cast<Interface*>(this);
            return S_OK;
        }
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return StaticAddRef(); }
    ULONG Release() override { return StaticRelease(); }
};

}  // namespace zar::host
