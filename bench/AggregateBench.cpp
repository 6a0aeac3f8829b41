// The admittance matrix of a linear aggregate at one frequency point: 50
// two-terminal components (the simulator's resistors and capacitors) stamped
// over 40 nodes and reduced to 8 terminals. Compare with BM_ReducePorts/40/8,
// the bare reduction of a network of the same size.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Simulate/KAgregateModel.h"
#include "Simulate/KParamArray.h"
#include "sdk/IKSweep.h"

namespace {

constexpr int kNodes = 40;
constexpr int kTerminals = 8;

// A ladder like the bare benchmark's: a resistor between neighbouring nodes
// and a capacitor to ground from every third node, 50 components in all.
class KLadder : public KAgregateModel {
public:
    KLadder() : KAgregateModel(kTerminals, kNodes, false) {
        for (int i = 1; i < kNodes; ++i) Add(u"RES", i, i + 1, 10.0 + i);
        for (int i = 1; i <= kNodes && m_components.size() < 50; i += 3) Add(u"CAP", i, 0, 1e-13 * i);
    }
    ~KLadder() override { m_components.clear(); }
    void SetComponentParams(const KIndex& point) override {
        for (std::size_t k = 0; k < m_components.size(); ++k) m_components[k]->SetRealParam(1, point, m_values[k]);
    }
    std::size_t Count() const { return m_components.size(); }

private:
    void Add(const char16_t* element, int a, int b, double value) {
        m_components.push_back(std::make_unique<KModelComponent>(element, &m_firstComponent, a, b));
        m_values.push_back(value);
    }
    std::vector<std::unique_ptr<KModelComponent>> m_components;
    std::vector<double> m_values;
};

class OnePointSweep final : public IKSweep {
public:
    HRESULT QueryInterface(REFIID, void** ppv) override {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT GetNumbFreqs(int* count) override {
        *count = 1;
        return S_OK;
    }
    HRESULT GetFrequency(const KIndex*, double* frequency) override {
        *frequency = 1e9;
        return S_OK;
    }
};

void BM_AggregateYMatrix(benchmark::State& state) {
    auto* model = new KLadder;
    model->AddRef();
    OnePointSweep sweep;
    KParamArray params;
    if (model->Count() != 50 || model->Initialize(&sweep, &params, nullptr) != S_OK)
        state.SkipWithError("the aggregate did not initialise");
    const KIndex point{0, 0};
    for (auto _ : state) {
        KComplex** rows = nullptr;
        int size = 0;
        if (model->GetYMatrix(&point, &rows, &size) != S_OK || size != kTerminals)
            state.SkipWithError("no admittance matrix");
        benchmark::DoNotOptimize(rows[1][1]);
    }
    model->Release();
}

}  // namespace

BENCHMARK(BM_AggregateYMatrix);
