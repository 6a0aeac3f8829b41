#pragma once
// Large-signal noise of a model with one controlled current.
//
// Arrays (every index from 1, element 0 unused): V[b][t] as in
// IKNLElectModel; frequencies[1..nFreq]; perFrequency[1..nFreq] and
// perSample[1..nTime], the source's contributions per frequency and per time
// sample.
#include "platform/unknown.h"

struct IKNLElectNoiseModel : IUnknown {
    virtual HRESULT GetNumNoiseSources(int* count) = 0;
    // source counts from 1; the simulator starts each operating point with 1.
    virtual HRESULT CalcNoise(int source, int opIndex, double** V, int nFreq, double* frequencies,
                              double* perFrequency, double* perSample) = 0;

protected:
    ~IKNLElectNoiseModel() = default;
};
inline constexpr IID IID_IKNLElectNoiseModel = MakeGuid("EE4D05B1-7BED-11D2-9CDA-00A0C982B3B6");
