#pragma once
// One named parameter of a netlist item, as the simulator and the netlist
// code read it. The interface has no IUnknown part and no identifier: it is
// only ever reached through an item.
#include "platform/types.h"
#include "sdk/KComplex.h"

// An object of the netlist code that a netlist parameter may carry and own.
struct KVarParamAttachment {
    // Deletes the object.
    virtual void Destroy() = 0;
    // Writes a new, independent copy into copy.
    virtual void Clone(KVarParamAttachment** copy) = 0;

protected:
    ~KVarParamAttachment() = default;
};

struct IKNetlistParam {
    virtual HRESULT GetName(const char** name) = 0;
    virtual HRESULT Reserved(void* argument) = 0;
    virtual HRESULT GetCount(int* count) = 0;
    virtual HRESULT GetInteger(int index, int* value) = 0;
    virtual HRESULT GetReal(int index, double* value) = 0;
    virtual HRESULT GetString(int index, const char** text) = 0;
    virtual HRESULT GetComplex(int index, KComplex* value) = 0;
    // 1 integer, 2 real, 4 text, 8 complex.
    virtual HRESULT GetType(int* type) = 0;
    virtual HRESULT GetAttributes(int* attributes) = 0;
    virtual HRESULT GetFlags(int* flags) = 0;
    virtual HRESULT GetAttachment(KVarParamAttachment** attachment) = 0;

protected:
    ~IKNetlistParam() = default;
};
