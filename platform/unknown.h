#pragma once
// The root COM interfaces. Interfaces are abstract classes whose virtual
// functions stand in slot order; there are no calling-convention macros.
#include "platform/guid.h"
#include "platform/types.h"

struct IUnknown {
    virtual HRESULT QueryInterface(REFIID iid, void** ppv) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;  // objects are released, never deleted through an interface
};
inline constexpr IID IID_IUnknown = MakeGuid("00000000-0000-0000-C000-000000000046");

struct IClassFactory : IUnknown {
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** ppv) = 0;
    virtual HRESULT LockServer(BOOL lock) = 0;

protected:
    ~IClassFactory() = default;
};
inline constexpr IID IID_IClassFactory = MakeGuid("00000001-0000-0000-C000-000000000046");

// Reference counts of statically allocated COM objects, which live as long as
// their module and are never deleted through Release.
inline ULONG StaticAddRef() { return 2; }
inline ULONG StaticRelease() { return 1; }
