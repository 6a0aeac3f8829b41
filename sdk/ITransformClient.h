#pragma once
// What receives the error reports of a netlist transform. It has no IUnknown
// part and belongs to whoever hands it out.
#include "platform/types.h"

struct ITransformClient {
    virtual HRESULT ReportError(const char* text) = 0;
    // Not used by the plug-ins.
    virtual HRESULT Reserved1(void* argument) = 0;

protected:
    ~ITransformClient() = default;
};
