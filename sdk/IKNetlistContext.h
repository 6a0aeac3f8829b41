#pragma once
// The simulator's object for one netlist being written, handed to the item
// transformers. Of its operations two carry meaning to the plug-ins; the
// others keep the slots of the simulator's table.
#include "platform/unknown.h"

struct ITransformClient;

#define ZAR_RESERVED_SLOT(n) \
    virtual HRESULT ReservedSlot##n() { return E_NOTIMPL; }

struct IKNetlistContext : IUnknown {
    ZAR_RESERVED_SLOT(03)
    ZAR_RESERVED_SLOT(04)
    ZAR_RESERVED_SLOT(05)
    ZAR_RESERVED_SLOT(06)
    // Slot 7: an integer the simulator gives each transform call.
    virtual HRESULT GetContextValue(int* value) = 0;
    ZAR_RESERVED_SLOT(08)
    ZAR_RESERVED_SLOT(09)
    ZAR_RESERVED_SLOT(10)
    ZAR_RESERVED_SLOT(11)
    ZAR_RESERVED_SLOT(12)
    ZAR_RESERVED_SLOT(13)
    ZAR_RESERVED_SLOT(14)
    ZAR_RESERVED_SLOT(15)
    ZAR_RESERVED_SLOT(16)
    ZAR_RESERVED_SLOT(17)
    ZAR_RESERVED_SLOT(18)
    ZAR_RESERVED_SLOT(19)
    ZAR_RESERVED_SLOT(20)
    ZAR_RESERVED_SLOT(21)
    ZAR_RESERVED_SLOT(22)
    ZAR_RESERVED_SLOT(23)
    ZAR_RESERVED_SLOT(24)
    ZAR_RESERVED_SLOT(25)
    // Slot 26: the client that receives the transforms' error reports (no
    // reference; owned by the context).
    virtual HRESULT GetTransformClient(ITransformClient** client) = 0;

protected:
    ~IKNetlistContext() = default;
};

#undef ZAR_RESERVED_SLOT
