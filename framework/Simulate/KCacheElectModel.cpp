#include "Simulate/KCacheElectModel.h"

#include <stdexcept>

#include "utility/ReportAssertion.h"

namespace {
constexpr char kUnit[] = "model2";
}

KCacheElectModel::KCacheElectModel(int numbTerminals, bool bCache, bool bDiskCacheYParams)
    : m_bCache(bCache), m_bDiskCacheYParams(bDiskCacheYParams), m_numbTerminals(numbTerminals) {
    KCHECK(!bDiskCacheYParams || (bDiskCacheYParams && bCache), "CF", kUnit);
}

void KCacheElectModel::SetNumbTerminals(int n) {
    KCHECK(n > 0, "PF", kUnit);
    m_numbTerminals = n;
}

void KCacheElectModel::InitSweep(int) {
    if (!m_bCache) {
        if (m_matrices.empty()) m_matrices.push_back(std::make_unique<KCmplxMatrix>(m_numbTerminals, m_numbTerminals));
        return;
    }
    IKElectModInterface* element = GetHostElement();
    bool isDirty = element && element->IsDirty() == S_OK;
    const bool shouldCache = element && element->ShouldCache() == S_OK;
    const int nFreq = GetNumbFreqs();
    const std::size_t n = static_cast<std::size_t>(nFreq) * static_cast<std::size_t>(GetNumbSecondSweep());
    if (m_matrices.size() != n) {
        KCHECK(!shouldCache || isDirty, "CF", kUnit);
        m_matrices.clear();
        for (std::size_t k = 0; k < n; ++k)
            m_matrices.push_back(std::make_unique<KCmplxMatrix>(m_numbTerminals, m_numbTerminals));
        isDirty = true;
    }
    if (!isDirty && shouldCache) return;
    for (int row = 0; row < nFreq; ++row)
        for (int col = 0; col < GetNumbSecondSweep(); ++col) {
            const std::size_t index = static_cast<std::size_t>(row) + static_cast<std::size_t>(nFreq) * col;
            if (!KCHECK(index < n, "CF", kUnit)) continue;
            ComputeYMatrix(KIndex{row, col}, *m_matrices[index]);
        }
}

bool KCacheElectModel::ReadCache(KCacheKey&) { return false; }

bool KCacheElectModel::WriteCache(KCacheKey&) { return false; }

HRESULT KCacheElectModel::GetYMatrix(const KIndex* point, KComplex*** rows, int* size) {
    return RunGuarded(" while computing the model matrix", [&] {
        if (!m_bCache) {
            // Asked before the sweep was set up: make the one matrix now.
            if (m_matrices.empty())
                m_matrices.push_back(std::make_unique<KCmplxMatrix>(m_numbTerminals, m_numbTerminals));
            ComputeYMatrix(*point, *m_matrices.front());
            return HandOut(*m_matrices.front(), rows, size);
        }
        const long long index = static_cast<long long>(GetNumbFreqs()) * point->col + point->row;
        if (index < 0 || index >= static_cast<long long>(m_matrices.size()) || point->row < 0 ||
            point->row >= GetNumbFreqs())
            throw std::runtime_error("PROGRAM ERROR - Sweep point out of range in the models GetYMatrix function");
        return HandOut(*m_matrices[static_cast<std::size_t>(index)], rows, size);
    });
}
