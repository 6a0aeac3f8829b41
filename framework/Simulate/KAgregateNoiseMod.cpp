/*
 * Extends the aggregate with per-point noise. InitSweep sizes one terminal-square noise matrix per
 * sweep point before the base set-up computes the points. ComputeYMatrix stamps the components'
 * noise beside their admittance and reduces both, and GetNCorMatrix hands out the stored result.
 */
#include "Simulate/KAgregateNoiseMod.h"

#include <optional>
#include <stdexcept>

#include "Simulate/KComponentList.h"

namespace {
constexpr char kOutOfRange[] = "PROGRAM ERROR - Sweep point out of range in the models GetNCorMatrix function";
}

KAgregateNoiseMod::KAgregateNoiseMod(int nTerminals, int nNodes)
    : KAgregateModel(nTerminals, nNodes, true), m_noiseAccumulator(nNodes, nNodes) {
    SetPassiveNoise(false);
}

void KAgregateNoiseMod::InitSweep(int argument) {
    const std::size_t count =
        static_cast<std::size_t>(GetNumbFreqs()) * static_cast<std::size_t>(GetNumbSecondSweep());
    // Reallocated only when the point count changes, so the matrices persist across set-ups of an
    // equal-sized sweep. This must come before the base InitSweep, which calls ComputeYMatrix for
    // every point.
    if (count != m_pointNoise.size()) {
        m_pointNoise.clear();
        for (std::size_t k = 0; k < count; ++k)
            m_pointNoise.push_back(std::make_unique<KCmplxMatrix>(GetNumbTerminals(), GetNumbTerminals()));
    }
    KAgregateModel::InitSweep(argument);
}

std::optional<std::size_t> KAgregateNoiseMod::PointIndex(const KIndex& point) const {
    if (point.row < 0 || point.row >= GetNumbFreqs() || point.col < 0) return std::nullopt;
    const std::size_t index =
        static_cast<std::size_t>(point.row) + static_cast<std::size_t>(GetNumbFreqs()) * point.col;
    if (index >= m_pointNoise.size()) return std::nullopt;
    return index;
}

void KAgregateNoiseMod::ComputeYMatrix(const KIndex& point, KCmplxMatrix& y) {
    if (!m_firstComponent) return;
    const std::optional<std::size_t> index = PointIndex(point);
    if (!index) throw std::runtime_error(kOutOfRange);
    const KCmplxMatrix& full = StampAll(point);
    m_noiseAccumulator.Fill(KComplex{});
    KComponentList::ForEach(m_firstComponent, [&](KModelComponent& c) { c.StampNoise(m_noiseAccumulator, point); });
    // The noise is reduced using the full admittance matrix, which Reduce only reads, so the full
    // matrix is still available for ReduceNoise afterwards.
    Reduce(full, y);
    if (FAILED(full.ReduceNoise(m_noiseAccumulator, *m_pointNoise[*index])))
        throw std::runtime_error(
            "The noise correlation matrix of the aggregate model could not be reduced to its terminals");
}

HRESULT KAgregateNoiseMod::GetNCorMatrix(const KIndex* point, KComplex*** rows, int* size) {
    return RunGuarded(" while computing the noise matrix", [&] {
        const std::optional<std::size_t> index = point ? PointIndex(*point) : std::nullopt;
        if (!index) throw std::runtime_error(kOutOfRange);
        if (ReplayPointFailure(*point)) return E_FAIL;
        return HandOut(*m_pointNoise[*index], rows, size);
    });
}
