#pragma once
// An ordered list of parameter values: position = row of the element's
// parameter-definition table.
#include "platform/unknown.h"

struct IKParameterData;

struct IKEnumParamData : IUnknown {
    // The item at index, no reference taken; E_FAIL and null outside the list.
    virtual HRESULT GetParameter(int index, IKParameterData** parameter) = 0;
    virtual HRESULT GetCount(int* count) = 0;
    virtual HRESULT GetItem(int index, IKParameterData** parameter) = 0;

protected:
    ~IKEnumParamData() = default;
};

inline constexpr IID IID_IKEnumParamData = MakeGuid("5B0B39C9-DA25-11D1-9C8A-00A0C982B3B6");
