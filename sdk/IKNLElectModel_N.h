#pragma once
// The entry of a nonlinear model whose branches each carry a controlling
// voltage, a current and a charge.
//
// Array layouts (every index from 1; element 0 of every level is unused):
//   V[b][t]          voltage of branch b at time sample t
//   I[b][t], Q[b][t] current and charge of branch b at sample t
//   dI[b][j][t]      derivative of the current (dQ: charge) of branch b with
//                    respect to the voltage of branch j; DBL_MAX at t = 1
//                    marks a derivative absent over the whole series
//   Icol[b][c][t]    c = 1: the value; c = 1 + (k - 1) * nb + j: the k-th
//                    pure derivative with respect to the voltage of branch j
//                    (Qcol alike for the charges)
// Outputs a model did not compute hold DBL_MAX. nb is the branch count and
// nTime the count given to IKNLElectModel::SetAnalysis. Output arrays may be
// null when they are not wanted.
#include "platform/unknown.h"
#include "sdk/KComplex.h"

struct IKNLElectModel_N : IUnknown {
    virtual HRESULT CalcIQ(int opIndex, double** V, double** I, double** Q) = 0;
    virtual HRESULT CalcIQDerivs(int opIndex, double** V, double*** dI, double*** dQ) = 0;
    // maxDiff 0..3: columns 1 .. 1 + maxDiff * nb are written.
    virtual HRESULT CalcIQDerivsN(int opIndex, int maxDiff, double** V, double*** Icol, double*** Qcol) = 0;
    virtual HRESULT GetNumLSNoiseSources(int* count) = 0;
    // index counts from 0.
    virtual HRESULT GetLSNoiseSourceName(int index, const char** name) = 0;
    // source counts from 1; the simulator starts each operating point with 1.
    // frequencies[1..nFreq]; perFrequency[b][j][f] (nb x nb x nFreq) and
    // perSample[b][j][t] (nb x nb x nTime) receive the source's contributions.
    virtual HRESULT CalcLSNoise(int source, int opIndex, double** V, int nFreq, double* frequencies,
                                KComplex*** perFrequency, double*** perSample) = 0;

protected:
    ~IKNLElectModel_N() = default;
};
inline constexpr IID IID_IKNLElectModel_N = MakeGuid("A8C01B1E-2334-40D0-8FFD-61E5F530275D");
