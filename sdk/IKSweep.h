#pragma once
// The simulator's sweep: the points at which a model is asked for matrices.
#include "platform/unknown.h"
#include "sdk/KIndex.h"

struct IKSweep : IUnknown {
    // Points of the first (frequency) sweep.
    virtual HRESULT GetNumbFreqs(int* count) = 0;
    // Frequency in Hz of a sweep point.
    virtual HRESULT GetFrequency(const KIndex* point, double* frequency) = 0;

protected:
    ~IKSweep() = default;
};
// No identifier is published for the sweep; this one is ours.
inline constexpr IID IID_IKSweep = MakeGuid("3C1E7A52-8F0B-4D6E-9A41-6B2F0D8C5E17");
