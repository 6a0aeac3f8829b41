#pragma once
// Selection of one parameter set out of parameters that describe several:
// the caller gives the binning values, the list finds the set whose bounds
// contain all of them.
#include "platform/unknown.h"

struct IKBinnedParameters : IUnknown {
    virtual HRESULT SetNumValues(int count) = 0;
    virtual HRESULT SetValue(int index, double value) = 0;
    virtual HRESULT SelectParameterSet() = 0;
    virtual HRESULT GetSelectedSet(int* set) = 0;
    // Valid until the next change of the object.
    virtual HRESULT GetLastError(const char** text) = 0;

protected:
    ~IKBinnedParameters() = default;
};

inline constexpr IID IID_IKBinnedParameters = MakeGuid("1A5EA8E0-A266-4231-B5EE-CFC22F351829");
