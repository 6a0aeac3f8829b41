/*
 * Drives an N-branch model over a series of time samples. RunSamples seeds each branch voltage,
 * calls the model's evaluation and hands every sample to a store step. The public entries differ
 * in the seed order and in what they copy out: values, first partials, or value-and-derivative
 * columns. The large-signal noise entry fills per-model arrays through CalcIQ and CalcIQDerivs and
 * caches them by operating-point index and voltages, so later sources skip the evaluation.
 */
#include "models/KNL_NBranchModel.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "utility/ReportAssertion.h"

namespace {
constexpr char kUnit[] = "nl_nb_mod";

// nb + 1 values constructed as (0, no derivatives, one dependent variable).
template <class Var>
std::unique_ptr<Var[]> BranchArray(int nBranches) {
    // max keeps a negative count from wrapping to a huge size_t; element 0 is the unused slot of
    // the one-based indexing.
    return std::make_unique<Var[]>(static_cast<std::size_t>(std::max(nBranches, 0)) + 1);
}

// Column 1 the value; column 1 + (k - 1) * nb + j the k-th derivative with
// respect to branch j, for every branch b.
template <class Var>
void StoreColumns(double*** out, const Var* x, int t, int nb, int maxDiff) {
    // A null output array means the caller wants none of these columns; DerivsN relies on this
    // when Qcol is absent.
    if (!out) return;
    for (int b = 1; b <= nb; ++b) {
        out[b][1][t] = x[b].GetValue();
        // Example with nb = 2, maxDiff = 2: column 1 is the value, columns 2 and 3 the first
        // partials by branches 1 and 2, columns 4 and 5 the second ones; GetDiffValue takes the
        // branch from 0.
        for (int k = 1; k <= maxDiff; ++k)
            for (int j = 1; j <= nb; ++j) out[b][1 + (k - 1) * nb + j][t] = x[b].GetDiffValue(j - 1, k);
    }
}
}  // namespace

KNL_NBranchModel::KNL_NBranchModel(int nBranches) : KNL_NBranchModelBase(nBranches) {
    // Each branch is one dependent variable of the derivative types, so more branches than
    // MAX_DEP_VAR could not all be seeded.
    KCHECK_TEXT(nBranches <= MAX_DEP_VAR, "nBranches <= MAX_DEP_VAR", "CF", kUnit);
    m_voltages = BranchArray<KNLVar>(nBranches);
    m_currents = BranchArray<KNLVar>(nBranches);
    m_charges = BranchArray<KNLVar>(nBranches);
}

void KNL_NBranchModel::AllocateVarNArrays(bool charges) {
    if (!m_voltagesN) m_voltagesN = BranchArray<KNLVar_N>(BranchCount());
    if (!m_currentsN) m_currentsN = BranchArray<KNLVar_N>(BranchCount());
    if (charges && !m_chargesN) m_chargesN = BranchArray<KNLVar_N>(BranchCount());
}

template <class Var, class Store>
HRESULT KNL_NBranchModel::RunSamples(int opIndex, double** V, int seed, Var* voltages, Var* currents, Var* charges,
                                     Store store) {
    CheckBranchCapacity();
    if (!HasArray(V)) return E_POINTER;
    DeviceSetup(opIndex);
    const int nb = BranchCount();
    const int nTime = TimePointCount();
    for (int t = 1; t <= nTime; ++t) {
        SetSampleIndex(t);
        for (int b = 1; b <= nb; ++b) {
            // Each voltage is rebuilt from its sample value before seeding, so partials of the
            // previous sample do not carry over; branch b becomes dependent variable b - 1.
            voltages[b] = Var(V[b][t], 0, 1);
            SetIndependentVar(voltages[b], b - 1, seed, nb);
        }
        // Outputs are marked undefined only before the first sample and are not reset afterwards,
        // so an output the model leaves unwritten at a later sample keeps its value from the
        // previous sample.
        if (t == 1) {
            for (int b = 1; b <= nb; ++b) {
                SetUndefined(currents[b]);
                if (charges) SetUndefined(charges[b]);
            }
        }
        Evaluate(voltages, currents, charges);
        store(t);
    }
    return S_OK;
}

HRESULT KNL_NBranchModel::CalcIQ(int opIndex, double** V, double** I, double** Q) {
    return RunGuarded(" while computing the branch currents and charges", [&] {
        KNLVar* const currents = m_currents.get();
        KNLVar* const charges = Q ? m_charges.get() : nullptr;
        return RunSamples(opIndex, V, 0, m_voltages.get(), currents, charges, [&](int t) {
            for (int b = 1; b <= BranchCount(); ++b) {
                if (I) I[b][t] = currents[b].GetValue();
                if (Q) Q[b][t] = charges[b].GetValue();
            }
        });
    });
}

HRESULT KNL_NBranchModel::CalcIQDerivs(int opIndex, double** V, double*** dI, double*** dQ) {
    return RunGuarded(" while computing the current and charge derivatives", [&]() -> HRESULT {
        const int nb = BranchCount();
        KNLVar* const currents = m_currents.get();
        KNLVar* const charges = dQ ? m_charges.get() : nullptr;
        // Per output branch: the partials that appeared at any sample.
        std::array<std::uint32_t, MAX_DEP_VAR + 1> seenI{}, seenQ{};
        // seen collects, per output branch, the mask GetMaxOrder reports, ORed over all samples; a
        // null out skips both the copy and the mask, which is then never read.
        const auto store = [nb](double*** out, const KNLVar* x, std::uint32_t* seen, int t, const char* check) {
            if (!out) return;
            for (int bi = 1; bi <= nb; ++bi) {
                seen[bi] |= static_cast<std::uint32_t>(GetMaxOrder(x[bi]));
                double** const row = out[bi];
                // d - d is 0 for every finite d and NaN otherwise: one test
                // per output instead of one per partial.
                double probe = 0.0;
                for (int b = 1; b <= nb; ++b) {
                    const double d = x[bi].GetDiffValue(b - 1, 1);
                    probe += d - d;
                    row[b][t] = d;
                }
                // On a nonzero probe each non-finite partial is reported once per sample, while
                // the values already stored stay as they are.
                if (probe == 0.0) continue;
                for (int b = 1; b <= nb; ++b)
                    if (!std::isfinite(x[bi].GetDiffValue(b - 1, 1))) ReportAssertion(check, kUnit, __LINE__, "CF");
            }
        };
        const HRESULT hr = RunSamples(opIndex, V, 1, m_voltages.get(), currents, charges, [&](int t) {
            store(dI, currents, seenI.data(), t, "_finite( currents[bi].GetDiffValue(b-1,1) )");
            store(dQ, charges, seenQ.data(), t, "_finite( charges[bi].GetDiffValue(b-1,1) )");
        });
        // A derivative absent over the whole series is marked in the first
        // sample; without samples there is nothing to mark.
        if (hr != S_OK || TimePointCount() < 1) return hr;
        // Bit j - 1 stands for branch j. Example with nb = 2: if seenI[1] is 1 after all samples,
        // output 1 never had a partial by branch 2, so dI[1][2][1] becomes DBL_MAX while later
        // samples keep what the copy wrote.
        for (int b = 1; b <= nb; ++b)
            for (int j = 1; j <= nb; ++j) {
                const std::uint32_t bit = 1u << (j - 1);
                if (dI && !(seenI[b] & bit)) dI[b][j][1] = DBL_MAX;
                if (dQ && !(seenQ[b] & bit)) dQ[b][j][1] = DBL_MAX;
            }
        return S_OK;
    });
}

template <class Var>
HRESULT KNL_NBranchModel::DerivsN(int opIndex, int maxDiff, double** V, double*** Icol, double*** Qcol,
                                  Var* voltages, Var* currents, Var* charges) {
    // Without Qcol the model gets no charge array, and StoreColumns skips the null Qcol.
    return RunSamples(opIndex, V, maxDiff, voltages, currents, Qcol ? charges : nullptr, [&](int t) {
        StoreColumns(Icol, currents, t, BranchCount(), maxDiff);
        StoreColumns(Qcol, charges, t, BranchCount(), maxDiff);
    });
}

HRESULT KNL_NBranchModel::CalcIQDerivsN(int opIndex, int maxDiff, double** V, double*** Icol, double*** Qcol) {
    return RunGuarded(" while computing the current and charge derivatives", [&]() -> HRESULT {
        // An order outside 0..3 would address columns the simulator did not size.
        if (maxDiff < 0 || maxDiff > 3) {
            ReportAssertion("maxDiff>=0 && maxDiff<=3", kUnit, __LINE__, "PF");
            return E_INVALIDARG;
        }
        // Orders 0 and 1 fit the first-order KNLVar arrays; only orders 2 and 3 need KNLVar_N and
        // the model's own DeviceEvalN, since the base version throws.
        if (maxDiff <= 1)
            return DerivsN(opIndex, maxDiff, V, Icol, Qcol, m_voltages.get(), m_currents.get(), m_charges.get());
        AllocateVarNArrays(Qcol != nullptr);
        return DerivsN(opIndex, maxDiff, V, Icol, Qcol, m_voltagesN.get(), m_currentsN.get(), m_chargesN.get());
    });
}

bool KNL_NBranchModel::NoiseOperatingPointHolds(int opIndex, double** V) const {
    const int nb = BranchCount();
    const int nTime = TimePointCount();
    // The cache holds only after a successful fill for the same index and the same sample count;
    // then every sample must match exactly, so a NaN voltage, which never compares equal, forces a
    // new evaluation.
    if (!m_noiseValid || opIndex != m_noiseOpIndex || m_noiseV.size() != std::size_t(nb) * std::size_t(nTime))
        return false;
    for (int b = 1; b <= nb; ++b)
        if (!std::equal(V[b] + 1, V[b] + 1 + nTime, m_noiseV.begin() + std::ptrdiff_t(b - 1) * nTime)) return false;
    return true;
}

void KNL_NBranchModel::RememberNoiseOperatingPoint(int opIndex, double** V) {
    const int nb = BranchCount();
    const int nTime = TimePointCount();
    m_noiseV.clear();
    // Stored branch by branch: with nTime = 3, branch 1's samples 1..3 land at 0..2 and branch 2's
    // at 3..5, the offset (b - 1) * nTime that NoiseOperatingPointHolds compares.
    for (int b = 1; b <= nb; ++b) m_noiseV.insert(m_noiseV.end(), V[b] + 1, V[b] + 1 + nTime);
    m_noiseOpIndex = opIndex;
    m_noiseValid = true;
}

HRESULT KNL_NBranchModel::CalcLSNoise(int source, int opIndex, double** V, int nFreq, double* frequencies,
                                      KComplex*** perFrequency, double*** perSample) {
    return RunGuarded(" while computing the large signal noise", [&]() -> HRESULT {
        CheckBranchCapacity();
        if (nFreq < 0) return E_INVALIDARG;
        if (!HasArray(V)) return E_POINTER;
        // DeviceSetup runs here as well as inside CalcIQ and CalcIQDerivs, so the model is
        // prepared for this operating point even when the cached evaluation is reused.
        DeviceSetup(opIndex);
        const int nTime = TimePointCount();
        const int nb = BranchCount();
        KCmplx3DArray perFrequencyView(perFrequency, nb, nb, nFreq);
        KReal3DArray perSampleView(perSample, nb, nb, nTime);
        KRealVector frequencyView(frequencies, nFreq);
        KRealMatrix voltageView(V, nb, nTime);

        // The simulator starts each operating point with source 1; any other
        // source reuses that evaluation while it holds these voltages.
        if (source == 1 || !NoiseOperatingPointHolds(opIndex, V)) {
            // Invalidated before recomputing, so a failure below leaves no stale evaluation for
            // the next source to reuse.
            m_noiseValid = false;
            m_noiseI.Resize(nb, nTime);
            m_noiseQ.Resize(nb, nTime);
            m_noiseDI.Resize(nb, nb, nTime);
            m_noiseDQ.Resize(nb, nb, nTime);
            double** I = nullptr;
            double** Q = nullptr;
            double*** dI = nullptr;
            double*** dQ = nullptr;
            m_noiseI.GetData(&I, nullptr, nullptr);
            m_noiseQ.GetData(&Q, nullptr, nullptr);
            m_noiseDI.GetData(&dI, nullptr, nullptr, nullptr);
            m_noiseDQ.GetData(&dQ, nullptr, nullptr, nullptr);
            // A failure of either pass becomes E_FAIL, and the operating point is then not
            // remembered.
            if (CalcIQ(opIndex, V, I, Q) != S_OK || CalcIQDerivs(opIndex, V, dI, dQ) != S_OK) return E_FAIL;
            RememberNoiseOperatingPoint(opIndex, V);
        }
        // EvalNoise gets the per-model arrays, whether just computed or kept from an earlier
        // source.
        EvalNoise(source, m_noiseI, m_noiseQ, m_noiseDI, m_noiseDQ, voltageView, frequencyView, perFrequencyView,
                  perSampleView);
        return S_OK;
    });
}
