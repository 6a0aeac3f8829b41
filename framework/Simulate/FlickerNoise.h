#pragma once
// Large-signal flicker noise of a nonlinear model's noise-generating
// current: the time samples become a modulation waveform and a power-law
// spectrum at the samples' mean magnitude.
#include "Math/KCmplx3DArray.h"
#include "Math/KReal3DArray.h"
#include "Math/KRealVector.h"

// (|a_1| + ... + |a_n|) / n; an empty vector is reported and answers 0.
double ModFuncMeanAbs(const KRealVector& a);

// For branch r: M[r][r][t] = sqrt(|a_t| / m) (1 when the mean magnitude m of
// the samples a is 0) and S[r][r][k] = (m / 1.6015656e-20) * max(f_k, 1e-6)^e.
void ComputeFlickerNoiseRow(int r, const KRealVector& a, double e, const KRealVector& f, KCmplx3DArray& S,
                            KReal3DArray& M);
