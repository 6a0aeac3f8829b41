/*
 * Computes and stores the admittance matrix of every sweep point at set-up, optionally through a
 * disk cache keyed on the model's parameters, and serves GetYMatrix from the stored matrices.
 * Points at 0 Hz are computed with their messages held. A failure keeps those messages per point
 * for ReplayPointFailure to repeat, while a success passes them on at once. Without caching, each
 * request computes into a single matrix. Points are indexed as row + nFreq x col throughout.
 */
#include "Simulate/KCacheElectModel.h"

#include <algorithm>
#include <stdexcept>

#include "Simulate/KCacheKey.h"
#include "sdk/IKDataCacheManager.h"
#include "utility/ReportAssertion.h"

namespace {
constexpr char kUnit[] = "model2";
}

KCacheElectModel::KCacheElectModel(int numbTerminals, bool bCache, bool bDiskCacheYParams)
    : m_bCache(bCache), m_bDiskCacheYParams(bDiskCacheYParams), m_numbTerminals(numbTerminals) {
    KCHECK_TEXT(!bDiskCacheYParams || (bDiskCacheYParams && bCache),
                "!bDiskCacheYParams || (bDiskCacheYParams && bCache)", "CF", kUnit);
}

void KCacheElectModel::SetNumbTerminals(int n) {
    KCHECK_TEXT(n > 0, "numbTerminals > 0", "PF", kUnit);
    m_numbTerminals = n;
}

void KCacheElectModel::InitSweep(int) {
    if (!m_bCache) {
        // Without caching only the single request matrix is kept, and nothing is computed here.
        if (m_matrices.empty()) m_matrices.push_back(std::make_unique<KCmplxMatrix>(m_numbTerminals, m_numbTerminals));
        return;
    }
    IKElectModInterface* element = GetHostElement();
    bool isDirty = element && element->IsDirty() == S_OK;
    const bool shouldCache = element && element->ShouldCache() == S_OK;
    const int nFreq = GetNumbFreqs();
    const std::size_t n = static_cast<std::size_t>(nFreq) * static_cast<std::size_t>(GetNumbSecondSweep());
    if (m_matrices.size() != n) {
        // A changed point count is expected only when caching is off at the host or the element is
        // dirty.
        KCHECK_TEXT(!shouldCache || isDirty, "!shouldCache || isDirty", "CF", kUnit);
        m_matrices.clear();
        for (std::size_t k = 0; k < n; ++k)
            m_matrices.push_back(std::make_unique<KCmplxMatrix>(m_numbTerminals, m_numbTerminals));
        isDirty = true;
    }
    // A clean, cacheable element reuses the matrices from the previous set-up.
    if (!isDirty && shouldCache) return;
    // Failures are reset before every recompute, so a point that now succeeds no longer replays.
    m_failures.assign(n, std::nullopt);
    // A cache version of 0 or less gives an empty key text.
    const std::string keyText = GetCacheVersion() > 0 ? GetCacheKeyName() : std::string();
    if (m_bDiskCacheYParams) {
        KCacheKey key(keyText.c_str());
        // A hit fills every matrix and ends the set-up with no failures. An entry that cannot be
        // read is removed and the points are computed.
        if (AddParamsToKey(&key, true) && key.OpenEntry() == 0) {
            if (ReadCache(key)) return;
            key.RemoveEntry();
        }
    }
    for (int row = 0; row < nFreq; ++row)
        for (int col = 0; col < GetNumbSecondSweep(); ++col) {
            // For example, with 4 frequencies, point (2, 1) is index 2 + 4 x 1 = 6.
            const std::size_t index = static_cast<std::size_t>(row) + static_cast<std::size_t>(nFreq) * col;
            if (!KCHECK_TEXT(index < n, "index<N", "CF", kUnit)) continue;
            ComputePoint(KIndex{row, col}, index);
        }
    // A set with a failed point is no cache entry.
    const bool complete = std::none_of(m_failures.begin(), m_failures.end(), [](const auto& f) { return f.has_value(); });
    // Only a complete set is written, and only when CreateEntry answers 1.
    if (m_bDiskCacheYParams && complete) {
        KCacheKey key(keyText.c_str());
        if (AddParamsToKey(&key, true) && key.CreateEntry() == 1) WriteCache(key);
    }
}

void KCacheElectModel::ComputePoint(const KIndex& point, std::size_t index) {
    // At any frequency other than 0 Hz, exceptions propagate to the caller of the set-up.
    if (GetFrequency(point) != 0.0) {
        ComputeYMatrix(point, *m_matrices[index]);
        return;
    }
    std::vector<HeldMessage> held;
    // m_held redirects ReportWarning and ReportError into this local list. It is reset on every
    // exit path because it points to a local vector.
    m_held = &held;
    bool failed = false;
    try {
        ComputeYMatrix(point, *m_matrices[index]);
    } catch (const std::exception&) {
        // Its text as a failed request reports it, kept with the rest.
        ReportCaughtException(" while computing the model matrix");
        failed = true;
    } catch (...) {
        // Fatal errors stay failures of the set-up.
        m_held = nullptr;
        PassOn(held);
        throw;
    }
    m_held = nullptr;
    if (failed)
        m_failures[index] = std::move(held);
    else
        PassOn(held);
}

void KCacheElectModel::PassOn(const std::vector<HeldMessage>& held) {
    for (const HeldMessage& m : held) {
        if (m.error)
            KElectModel::ReportError(m.text.c_str());
        else
            KElectModel::ReportWarning(m.text.c_str());
    }
}

bool KCacheElectModel::ReplayPointFailure(const KIndex& point) {
    // Uses the same index as the stored matrices; a point outside them has no failure.
    const long long index = static_cast<long long>(GetNumbFreqs()) * point.col + point.row;
    if (index < 0 || index >= static_cast<long long>(m_failures.size())) return false;
    const auto& failure = m_failures[static_cast<std::size_t>(index)];
    if (!failure) return false;
    // Through the host element, so that an aggregate holding this model
    // reports them as its own (and holds them while it computes 0 Hz).
    if (IKElectModInterface* element = GetHostElement())
        for (const HeldMessage& m : *failure) {
            if (m.error)
                element->Error(m.text.c_str(), false);
            else
                element->Warning(m.text.c_str());
        }
    // True even without a host element, so the request still answers E_FAIL.
    return true;
}

void KCacheElectModel::ReportWarning(const char16_t* text) {
    if (m_held)
        m_held->push_back({false, text ? text : u""});
    else
        KElectModel::ReportWarning(text);
}

void KCacheElectModel::ReportError(const char16_t* text) {
    if (m_held)
        m_held->push_back({true, text ? text : u""});
    else
        KElectModel::ReportError(text);
}

template <class Transfer>
bool KCacheElectModel::TransferCells(KCacheKey& key, Transfer&& transfer) {
    IKDataCacheStream* stream = key.GetData();
    if (!stream) return false;
    const int nFreq = GetNumbFreqs();
    const std::size_t n = m_matrices.size();
    for (int row = 0; row < nFreq; ++row)
        for (int col = 0; col < GetNumbSecondSweep(); ++col) {
            const std::size_t index = static_cast<std::size_t>(row) + static_cast<std::size_t>(nFreq) * col;
            if (!KCHECK_TEXT(index < n, "index < N", "CF", kUnit)) return false;
            KCmplxMatrix& m = *m_matrices[index];
            // Cells are 1-based. Each is transferred as two doubles, real then imaginary, 16 bytes
            // per cell.
            for (int c = 1; c <= m.GetNumbCols(); ++c)
                for (int r = 1; r <= m.GetNumbRows(); ++r)
                    if (!transfer(stream, m(r, c))) return false;
        }
    return true;
}

bool KCacheElectModel::ReadCache(KCacheKey& key) {
    // A short or failed read is no hit: the caller removes the entry and computes.
    return TransferCells(key, [](IKDataCacheStream* stream, KComplex& cell) {
        double parts[2];
        if (stream->Read(parts, sizeof parts, nullptr) != S_OK) return false;
        cell = {parts[0], parts[1]};
        return true;
    });
}

bool KCacheElectModel::WriteCache(KCacheKey& key) {
    return TransferCells(key, [](IKDataCacheStream* stream, KComplex& cell) {
        const double parts[2] = {cell.re, cell.im};
        return stream->Write(parts, sizeof parts, nullptr) == S_OK;
    });
}

HRESULT KCacheElectModel::GetYMatrix(const KIndex* point, KComplex*** rows, int* size) {
    return RunGuarded(" while computing the model matrix", [&] {
        if (!m_bCache) {
            // Asked before the sweep was set up: make the one matrix now.
            if (m_matrices.empty())
                m_matrices.push_back(std::make_unique<KCmplxMatrix>(m_numbTerminals, m_numbTerminals));
            ComputeYMatrix(*point, *m_matrices.front());
            return HandOut(*m_matrices.front(), rows, size);
        }
        // The row check is needed besides the index check. With 4 frequencies and 8 stored
        // matrices, row 5 col 0 is index 5, which is inside the store yet not a valid point.
        const long long index = static_cast<long long>(GetNumbFreqs()) * point->col + point->row;
        if (index < 0 || index >= static_cast<long long>(m_matrices.size()) || point->row < 0 ||
            point->row >= GetNumbFreqs())
            throw std::runtime_error("PROGRAM ERROR - Sweep point out of range in the models GetYMatrix function");
        if (ReplayPointFailure(*point)) return E_FAIL;
        return HandOut(*m_matrices[static_cast<std::size_t>(index)], rows, size);
    });
}
