// Cost of one evaluation of a typical five-voltage model current: on plain
// doubles, with first derivatives (KNLVar) and with pure derivatives up to
// third order (KNLVar_N), each beside Boost's autodiff computing the same
// derivatives by one forward pass per voltage.
#include <benchmark/benchmark.h>

#include <array>
#include <boost/math/differentiation/autodiff.hpp>
#include <cmath>

#include "Math/KNLVar.h"
#include "Math/KNLVar_N.h"

namespace {

namespace bad = boost::math::differentiation;
constexpr int kVoltages = 5;
using Voltages = std::array<double, kVoltages>;

// A smoothed square-law channel current with mobility reduction, saturation,
// channel-length modulation and a small gate leakage: gs, ds, sb, thermal, gd.
template <class T>
T ModelCurrent(const std::array<T, kVoltages>& v) {
    using std::pow;
    using std::sqrt;
    const T vov = v[0] - v[2] * 0.3 - 0.7;
    const T veff = (vov + sqrt(vov * vov + 0.04)) * 0.5;
    const T mobility = 1.0 / (veff * 0.25 + v[3] * 0.002 + 1.0);
    const T vdsat = veff / (veff * 0.1 + 1.0);
    const T vdse = v[1] / pow(pow(v[1] / vdsat, 4.0) + 1.0, 0.25);
    const T ids = 0.05 * mobility * veff * vdse * (v[1] * 0.02 + 1.0);
    const T igd = v[4] * 1e-3 / (v[4] * v[4] + 1.0);
    return ids + igd;
}

Voltages Bias(benchmark::State&) {
    Voltages v = {1.2, 3.5, 0.1, 0.4, -2.0};
    benchmark::DoNotOptimize(v.data());
    return v;
}

void BM_PlainDouble(benchmark::State& state) {
    const Voltages v = Bias(state);
    for (auto _ : state) {
        std::array<double, kVoltages> x = v;
        benchmark::DoNotOptimize(x.data());
        benchmark::DoNotOptimize(ModelCurrent(x));
    }
}

void BM_FirstDerivatives_KNLVar(benchmark::State& state) {
    const Voltages v = Bias(state);
    for (auto _ : state) {
        std::array<KNLVar, kVoltages> x;
        for (int j = 0; j < kVoltages; ++j) {
            x[j] = KNLVar(v[j], 0, 1);
            SetIndependentVar(x[j], j, 1, kVoltages);
        }
        benchmark::DoNotOptimize(ModelCurrent(x));
    }
}

// One forward pass per voltage, each carrying the derivatives of one.
template <int Order>
void BoostPasses(benchmark::State& state) {
    using F = bad::autodiff_fvar<double, Order>;
    const Voltages v = Bias(state);
    for (auto _ : state) {
        for (int seeded = 0; seeded < kVoltages; ++seeded) {
            std::array<F, kVoltages> x;
            for (int j = 0; j < kVoltages; ++j) x[j] = j == seeded ? bad::make_fvar<double, Order>(v[j]) : F(v[j]);
            benchmark::DoNotOptimize(ModelCurrent(x));
        }
    }
}

void BM_FirstDerivatives_Boost(benchmark::State& state) { BoostPasses<1>(state); }

void BM_ThirdOrder_KNLVar_N(benchmark::State& state) {
    const Voltages v = Bias(state);
    for (auto _ : state) {
        std::array<KNLVar_N, kVoltages> x;
        for (int j = 0; j < kVoltages; ++j) {
            x[j] = KNLVar_N(v[j], 0, 1);
            SetIndependentVar(x[j], j, 3, kVoltages);
        }
        benchmark::DoNotOptimize(ModelCurrent(x));
    }
}

void BM_ThirdOrder_Boost(benchmark::State& state) { BoostPasses<3>(state); }

}  // namespace

BENCHMARK(BM_PlainDouble);
BENCHMARK(BM_FirstDerivatives_KNLVar);
BENCHMARK(BM_FirstDerivatives_Boost);
BENCHMARK(BM_ThirdOrder_KNLVar_N);
BENCHMARK(BM_ThirdOrder_Boost);

