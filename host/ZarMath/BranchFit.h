#pragma once
// Fitting a two-terminal branch, given its admittance y at angular
// frequencies w, by lumped elements in one of two forms:
//   parallel: y = G + jwC + 1/(jwL)      coefficients (G, C, 1/L)
//   series:   z = 1/y = R + jwL + 1/(jwC) coefficients (R, L, 1/C)
// Each form is h = a + j(w b - c / w) with a, b, c >= 0, fitted by linear
// least squares on the relative error |h - fit| / |h|. Every subset of the
// coefficients that the family allows is tried; a subset with a negative
// coefficient, or that the samples cannot determine, is passed over. The
// fit with the smallest error wins; fits within kTieTolerance of it count
// as equal, and then fewer elements win, then the parallel form.
// Samples at frequencies not above zero are not used.
#include <vector>

#include "ZarMath/SampledNetwork.h"

namespace zar::math {

// Which kinds of element a fitted branch may hold.
struct BranchFamily {
    bool resistive = true;
    bool inductive = true;
    bool capacitive = true;
};

enum class BranchForm { Open, Parallel, Series };

struct FittedBranch {
    BranchForm form = BranchForm::Open;
    // Coefficients of the form (see above); 0 means the element is absent.
    double a = 0, b = 0, c = 0;
    // Root mean square of the relative error over the samples used.
    double relativeError = 0;

    int ElementCount() const { return (a > 0) + (b > 0) + (c > 0); }
};

inline constexpr double kTieTolerance = 1e-9;

// The branch must not be open (some admittance sample is not zero). Without
// a sample above zero frequency, or when no allowed subset fits, the result
// is open with relativeError 1.
FittedBranch FitBranch(const std::vector<double>& angularFrequencies, const std::vector<Complex>& admittance,
                       BranchFamily family);

}  // namespace zar::math
