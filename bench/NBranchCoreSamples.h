#pragma once
// A hidden N-branch core over 1,000 time samples, as the simulator drives
// it: the plain values (CalcIQ) against the values' first derivatives
// (CalcIQDerivs), charges included. The ratio of the two is the price of the
// explicit partials.
#include <benchmark/benchmark.h>

#include <vector>

#include "Math/KReal3DArray.h"
#include "Math/KRealMatrix.h"
#include "support/FakeParameters.h"

template <class Array, class... Sizes>
typename Array::Table BenchTable(const Array& array, Sizes... sizes) {
    typename Array::Table table = nullptr;
    array.GetData(&table, sizes...);
    return table;
}

template <class Core>
struct NBranchCoreSamples {
    static constexpr int kSamples = 1000;

    // values: one per row of the core's table; voltage(b, t): branch b at sample t.
    template <class Voltage>
    NBranchCoreSamples(int branches, const std::vector<double>& values, Voltage voltage)
        : V(branches, kSamples), I(branches, kSamples), Q(branches, kSamples), dI(branches, branches, kSamples),
          dQ(branches, branches, kSamples) {
        std::size_t i = 0;
        for (const KParamDef& row : Core::s_ParamDefs)
            if (row.Type() != IKParamDef::Terminator) params.Add(row.Name(), IKParamDef::Real, {values.at(i++)});
        core->AddRef();
        core->Initialize(nullptr, &params, nullptr);
        for (int b = 1; b <= branches; ++b)
            for (int t = 1; t <= kSamples; ++t) V(b, t) = voltage(b, t);
        core->SetAnalysis(kSamples, 0, 1);
    }
    ~NBranchCoreSamples() { core->Release(); }
    NBranchCoreSamples(const NBranchCoreSamples&) = delete;
    NBranchCoreSamples& operator=(const NBranchCoreSamples&) = delete;

    zar::test::FakeParameterList params;
    Core* core = new Core;
    KRealMatrix V, I, Q;
    KReal3DArray dI, dQ;
};

template <class Samples>
void BM_CoreCalcIQ(benchmark::State& state) {
    Samples c;
    for (auto _ : state) {
        c.core->CalcIQ(0, BenchTable(c.V, nullptr, nullptr), BenchTable(c.I, nullptr, nullptr),
                       BenchTable(c.Q, nullptr, nullptr));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * Samples::kSamples);
}

template <class Samples>
void BM_CoreCalcIQDerivs(benchmark::State& state) {
    Samples c;
    for (auto _ : state) {
        c.core->CalcIQDerivs(0, BenchTable(c.V, nullptr, nullptr), BenchTable(c.dI, nullptr, nullptr, nullptr),
                             BenchTable(c.dQ, nullptr, nullptr, nullptr));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * Samples::kSamples);
}
