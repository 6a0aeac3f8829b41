// Cost of one evaluation of the GaN core at an on-state bias with every
// mechanism switched on: the value-only path that requests without partials
// take, and the first-derivative instance. The target is a derivative
// evaluation at most twice as costly as a plain one.
#include <benchmark/benchmark.h>

#include "VADaziz/K_VADaziz_VA.h"
#include "support/GaNCoreTableDefaults.h"

namespace {

// BG, NOI2Ground, NOIGround, TINTGND, GS, DS, SB, DB, GD of a device at
// V(GS) = 2, V(DS) = 5, V(SB) = 0 with a 10 K rise.
constexpr double kOnState[10] = {0, -2, 0.01, 0.02, 10, 2, 5, 0, 5, -3};

void Run(benchmark::State& state, bool partials) {
    K_VADaziz_VA model;
    zar::test::SetGaNCoreTableDefaults(model);
    zar::test::SwitchOnEveryGaNCoreMechanism(model);
    KNLVar v[10], i[10], q[10];
    for (auto _ : state) {
        for (int b = 1; b <= 9; ++b) {
            v[b] = KNLVar(kOnState[b], 0, 1);
            SetIndependentVar(v[b], b - 1, partials ? 1 : 0, 9);
        }
        model.DeviceEval(v, i, q);
        benchmark::DoNotOptimize(i);
        benchmark::DoNotOptimize(q);
    }
}

void BM_GaNCorePlainValues(benchmark::State& state) { Run(state, false); }
void BM_GaNCoreFirstDerivatives(benchmark::State& state) { Run(state, true); }

}  // namespace

BENCHMARK(BM_GaNCorePlainValues);
BENCHMARK(BM_GaNCoreFirstDerivatives);
