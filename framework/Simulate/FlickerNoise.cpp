/*
 * For one branch, computes each sample's modulation relative to the samples' mean magnitude and a
 * power-law noise spectrum scaled by that mean.
 */
#include "Simulate/FlickerNoise.h"

#include <cmath>

#include "utility/ReportAssertion.h"

double ModFuncMeanAbs(const KRealVector& a) {
    const int n = a.GetCount();
    if (n <= 0) {
        ReportAssertion("a.GetSize()>0", "ag_model", __LINE__, "CF");
        return 0.0;
    }
    double sum = 0.0;
    for (int t = 1; t <= n; ++t) sum += std::fabs(a(t));
    return sum / n;
}

void ComputeFlickerNoiseRow(int r, const KRealVector& a, double e, const KRealVector& f, KCmplx3DArray& S,
                            KReal3DArray& M) {
    const double m = ModFuncMeanAbs(a);
    for (int t = 1; t <= a.GetCount(); ++t) M(r, r, t) = std::fabs(m) > 0 ? std::sqrt(std::fabs(a(t)) / m) : 1.0;
    const double s = m / 1.6015656e-20;
    for (int k = 1; k <= f.GetCount(); ++k) {
        // Frequencies below 1e-6 are raised to 1e-6, so f = 0 with e = -1 gives 1e6 instead of an
        // infinite value.
        const double v = f(k) >= 1e-6 ? f(k) : 1e-6;
        S(r, r, k) = KComplex{s * std::pow(v, e), 0.0};
    }
}
