// Cost of the space-charge-limited resistor's core over 1,000 time samples:
// the plain values against the values' first derivatives.
#include "NBranchCoreSamples.h"
#include "sclimr/K_sclimr_VA.h"

namespace {

// A parameter set that takes every branch of the equations, and samples over
// both current directions and a range of temperature rises.
struct SclimrCore : NBranchCoreSamples<K_sclimr_VA> {
    SclimrCore()
        : NBranchCoreSamples(2, {2.0, 0.05, 25.0, 1.2, -0.7, 1.0, 0.6, 3.0, 1.7, 300.15},
                             [](int b, int t) { return b == 1 ? 0.05 * (t % 200) : -5.0 + 0.01 * t; }) {}
};

}  // namespace

BENCHMARK_TEMPLATE(BM_CoreCalcIQ, SclimrCore)->Name("BM_SclimrCalcIQ");
BENCHMARK_TEMPLATE(BM_CoreCalcIQDerivs, SclimrCore)->Name("BM_SclimrCalcIQDerivs");
