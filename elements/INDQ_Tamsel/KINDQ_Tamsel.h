#pragma once
// An inductor with quality factor Q at the frequency F and a resistance that
// grows with the square root of frequency, as a closed-form branch: at the
// frequency f the impedance is Re + j Im with
//   Re = R0 + sqrt(w w0) L / K,  Im = w L (1 - 1 / K) + sqrt(w w0) L / K,
//   K = w0 L / (w0 L / Q - R0),  w = 2 pi f, w0 = 2 pi F,
// so that at F it is exactly w0 L / Q + j w0 L and at DC the resistance R0
// (Rdc, or for Rdc = 0 a small share of the loss at F). Rdc is not checked
// against w0 L / Q: at equality K is infinite and the branch is R0 + j w L,
// above it K is negative; the formulas stand there as well.
#include <complex>

#include "Simulate/KNoCacheElectModel.h"

class KINDQ_Tamsel : public KNoCacheBranchModel {
public:
    static KParamDef s_ParamDefs[];

    // Throws std::runtime_error "Parameter violates model constraint L>0"
    // (then Q, then F) for the first of L, Q, F that is not positive.
    std::complex<double> ComputeBranchY(const KIndex& point) override;
};
