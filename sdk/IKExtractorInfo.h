#pragma once
// Extraction information: how the netlist code, or the simulator's alias
// service, wants an element written. It has no IUnknown part; whoever hands
// one out keeps it alive, and callers neither add nor release references.
#include "platform/types.h"

struct IKExtractorInfo {
    // 8 by default; 1: write the element as itself under GetName's text.
    virtual HRESULT GetKind(int* kind) = 0;
    virtual HRESULT GetIndex(int* index) = 0;
    virtual HRESULT GetName(const char** name) = 0;
    // Sets *value to 0 and answers S_FALSE.
    virtual HRESULT Reserved3(int* value) = 0;
    virtual HRESULT GetOption(int* option) = 0;
    // The number of values, the first and the last of them, and the flags.
    virtual HRESULT GetRange(int* count, double* first, double* last, int* flags) = 0;
    virtual HRESULT GetValues(int* count, const double** values) = 0;

protected:
    ~IKExtractorInfo() = default;
};
