#pragma once
// An element as the simulator's alias service sees it: a placed element, or
// a component of an aggregate standing in for one. Of its sixteen own
// operations two carry meaning; the rest keep the slots of the simulator's
// table (their arguments are the simulator's and unused here).
#include "platform/unknown.h"

struct IKElementRecord;
struct IKElectModel;

struct IKElementAlias : IUnknown {
    virtual HRESULT Reserved1(void*) = 0;
    virtual HRESULT Reserved2() = 0;
    virtual HRESULT Reserved3(void*) = 0;
    // The element's record; S_FALSE when there is none.
    virtual HRESULT GetElementRecord(IKElementRecord** record) = 0;
    virtual HRESULT Reserved5(void*, void*) = 0;
    virtual HRESULT Reserved6(void*) = 0;
    virtual HRESULT Reserved7(void*) = 0;
    virtual HRESULT Reserved8(void*) = 0;
    virtual HRESULT Reserved9(void*, void*) = 0;
    // The element's model; S_FALSE when there is none.
    virtual HRESULT GetModel(IKElectModel** model) = 0;
    virtual HRESULT Reserved11(void*, void*, void*) = 0;
    virtual HRESULT Reserved12(void*, void*, void*) = 0;
    virtual HRESULT Reserved13(void*, void*) = 0;
    virtual HRESULT Reserved14(void*, void*) = 0;
    virtual HRESULT Reserved15() = 0;
    virtual HRESULT Reserved16(void*, void*) = 0;

protected:
    ~IKElementAlias() = default;
};
inline constexpr IID IID_IKElementAlias = MakeGuid("0E1F4985-F02A-11D3-950D-0080C82E7885");
