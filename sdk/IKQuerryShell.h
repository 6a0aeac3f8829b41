#pragma once
// Asked of a model whose equations another engine evaluates from its netlist
// text: S_OK when it is such a shell, S_FALSE otherwise.
#include "platform/unknown.h"

struct IKQuerryShell : IUnknown {
    virtual HRESULT IsShell() = 0;

protected:
    ~IKQuerryShell() = default;
};
inline constexpr IID IID_IKQuerryShell = MakeGuid("6EB5AC27-68BE-4152-8C64-138ABC537C4E");
