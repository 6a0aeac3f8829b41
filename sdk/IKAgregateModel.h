#pragma once
// A linear aggregate model: a fixed set of components wired between its
// terminals and internal nodes, whose admittance it reduces to its terminals.
#include "platform/unknown.h"

struct IKModelComponent;

struct IKAgregateModel : IUnknown {
    // The leaves of the component tree in depth-first order: components whose
    // model is itself an aggregate are entered, not returned. A null input
    // starts the walk; S_FALSE (and null) after the last leaf. No reference
    // is added to a component handed out.
    virtual HRESULT GetNextComponentDeep(IKModelComponent** component) = 0;
    // This aggregate's own components: null gives the first (S_OK, null when
    // there are none); S_FALSE (and null) after the last.
    virtual HRESULT GetNextComponent(IKModelComponent** component) = 0;

protected:
    ~IKAgregateModel() = default;
};
inline constexpr IID IID_IKAgregateModel = MakeGuid("FFB30064-74DA-4861-AD11-DBCF1BFEB0C5");
