#pragma once
// The simulator's sweep: the points at which a model is asked for matrices.
#include "platform/unknown.h"
#include "sdk/KIndex.h"

struct IKSweep : IUnknown {
    // Points of the first (frequency) sweep.
    virtual HRESULT GetNumbFreqs(int* count) = 0;
    // Frequency in Hz of a sweep point.
    virtual HRESULT GetFrequency(const KIndex* point, double* frequency) = 0;
    // Slots 5 to 12 are the simulator's and not used by the plug-ins.
    virtual HRESULT ReservedSlot5() { return E_NOTIMPL; }
    virtual HRESULT ReservedSlot6() { return E_NOTIMPL; }
    virtual HRESULT ReservedSlot7() { return E_NOTIMPL; }
    virtual HRESULT ReservedSlot8() { return E_NOTIMPL; }
    virtual HRESULT ReservedSlot9() { return E_NOTIMPL; }
    virtual HRESULT ReservedSlot10() { return E_NOTIMPL; }
    virtual HRESULT ReservedSlot11() { return E_NOTIMPL; }
    virtual HRESULT ReservedSlot12() { return E_NOTIMPL; }
    // Slot 13: 0 when the sweep's points changed since the models last set
    // up, else 1.
    virtual int IsUnchanged() { return 1; }

protected:
    ~IKSweep() = default;
};
// No identifier is published for the sweep; this one is ours.
inline constexpr IID IID_IKSweep = MakeGuid("3C1E7A52-8F0B-4D6E-9A41-6B2F0D8C5E17");
