// Cost of the GaN interconnect's core over 1,000 time samples with its
// charges: the plain values (CalcIQ) against the values' first derivatives
// (CalcIQDerivs), with self-heating on and every temperature exponent set so
// that the partials by the thermal node are formed. The ratio of the two is
// the price of the explicit partials.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "GaN_interconnect/K_GaN_interconnect_VA.h"
#include "Math/KReal3DArray.h"
#include "Math/KRealMatrix.h"
#include "support/FakeParameters.h"

namespace {

constexpr int kSamples = 1000;
constexpr int kBranches = 7;

template <class Array, class... Sizes>
typename Array::Table Table(const Array& array, Sizes... sizes) {
    typename Array::Table table = nullptr;
    array.GetData(&table, sizes...);
    return table;
}

struct InterconnectCore {
    InterconnectCore()
        : V(kBranches, kSamples), I(kBranches, kSamples), Q(kBranches, kSamples),
          dI(kBranches, kBranches, kSamples), dQ(kBranches, kBranches, kSamples) {
        const std::map<std::u16string, double> settings = {{u"SWET", 1.0},    {u"STRGSHT", 1.3},
                                                           {u"STRDSHT", -0.6}, {u"STRSSHT", 2.0},
                                                           {u"STRBARSHT", 0.9}, {u"SIMULATION_TEMPERATURE", 300.15}};
        for (KParamDef& row : K_GaN_interconnect_VA::s_ParamDefs) {
            if (row.Type() == IKParamDef::Terminator) break;
            const char16_t* text = nullptr;
            row.GetDefault(&text);
            const auto set = settings.find(row.Name());
            const double value =
                set != settings.end() ? set->second : std::stod(std::string(text, text + std::u16string(text).size()));
            params.Add(row.Name(), IKParamDef::Real, {value});
        }
        core->AddRef();
        core->Initialize(nullptr, &params, nullptr);
        for (int t = 1; t <= kSamples; ++t) {
            V(1, t) = 0.05 * (t % 200);
            for (int b = 2; b <= kBranches; ++b) V(b, t) = -1.0 + 0.002 * t / b;
        }
        core->SetAnalysis(kSamples, 1, 1);
    }
    ~InterconnectCore() { core->Release(); }

    zar::test::FakeParameterList params;
    K_GaN_interconnect_VA* core = new K_GaN_interconnect_VA;
    KRealMatrix V, I, Q;
    KReal3DArray dI, dQ;
};

void BM_GaNInterconnectCalcIQ(benchmark::State& state) {
    InterconnectCore c;
    for (auto _ : state) {
        c.core->CalcIQ(0, Table(c.V, nullptr, nullptr), Table(c.I, nullptr, nullptr), Table(c.Q, nullptr, nullptr));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}

void BM_GaNInterconnectCalcIQDerivs(benchmark::State& state) {
    InterconnectCore c;
    for (auto _ : state) {
        c.core->CalcIQDerivs(0, Table(c.V, nullptr, nullptr), Table(c.dI, nullptr, nullptr, nullptr),
                             Table(c.dQ, nullptr, nullptr, nullptr));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}

}  // namespace

BENCHMARK(BM_GaNInterconnectCalcIQ);
BENCHMARK(BM_GaNInterconnectCalcIQDerivs);
