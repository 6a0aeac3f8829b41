// Cost of the space-charge-limited resistor's core over 1,000 time samples:
// the plain values (CalcIQ) against the values' first derivatives
// (CalcIQDerivs). The ratio of the two is the price of the explicit partials.
#include <benchmark/benchmark.h>

#include "Math/KReal3DArray.h"
#include "Math/KRealMatrix.h"
#include "sclimr/K_sclimr_VA.h"
#include "support/FakeParameters.h"

namespace {

constexpr int kSamples = 1000;
constexpr int kBranches = 2;

template <class Array, class... Sizes>
typename Array::Table Table(const Array& array, Sizes... sizes) {
    typename Array::Table table = nullptr;
    array.GetData(&table, sizes...);
    return table;
}

// The core with a parameter set that takes every branch of its equations,
// and samples over both current directions and a range of temperature rises.
struct SclimrCore {
    SclimrCore() : V(kBranches, kSamples), I(kBranches, kSamples), Q(kBranches, kSamples),
                   dI(kBranches, kBranches, kSamples), dQ(kBranches, kBranches, kSamples) {
        const double values[] = {2.0, 0.05, 25.0, 1.2, -0.7, 1.0, 0.6, 3.0, 1.7, 300.15};
        int i = 0;
        for (const KParamDef& row : K_sclimr_VA::s_ParamDefs)
            if (row.Type() != IKParamDef::Terminator) params.Add(row.Name(), IKParamDef::Real, {values[i++]});
        core->AddRef();
        core->Initialize(nullptr, &params, nullptr);
        for (int t = 1; t <= kSamples; ++t) {
            V(1, t) = 0.05 * (t % 200);
            V(2, t) = -5.0 + 0.01 * t;
        }
        core->SetAnalysis(kSamples, 0, 1);
    }
    ~SclimrCore() { core->Release(); }

    zar::test::FakeParameterList params;
    K_sclimr_VA* core = new K_sclimr_VA;
    KRealMatrix V, I, Q;
    KReal3DArray dI, dQ;
};

void BM_SclimrCalcIQ(benchmark::State& state) {
    SclimrCore c;
    for (auto _ : state) {
        c.core->CalcIQ(0, Table(c.V, nullptr, nullptr), Table(c.I, nullptr, nullptr), Table(c.Q, nullptr, nullptr));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}

void BM_SclimrCalcIQDerivs(benchmark::State& state) {
    SclimrCore c;
    for (auto _ : state) {
        c.core->CalcIQDerivs(0, Table(c.V, nullptr, nullptr), Table(c.dI, nullptr, nullptr, nullptr),
                             Table(c.dQ, nullptr, nullptr, nullptr));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}

}  // namespace

BENCHMARK(BM_SclimrCalcIQ);
BENCHMARK(BM_SclimrCalcIQDerivs);
