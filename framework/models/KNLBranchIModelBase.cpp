/*
 * Drives a branch-current model over the simulator's time samples. Each public call runs inside
 * RunGuarded and calls DeviceSetup for opIndex. For every sample t it builds one Var per branch
 * from V[j + 1][t], marks it as an independent variable, evaluates the model and stores the
 * current or its derivatives into the caller's arrays. Samples and branches are indexed from 1.
 * CalcNoise first fills the held buffer m_noiseCurrent through CalcBranchCurrent, then passes it
 * to EvalNoise.
 */
#include "models/KNLBranchIModelBase.h"

#include <cmath>

#include "utility/ReportAssertion.h"
#include "utility/RuntimeProfile.h"

namespace {
constexpr char kUnit[] = "nl_b_mod";

constexpr int kSetupZone = 22;
constexpr int kEvalZone = 16;
constexpr int kDerivsZone = 17;

// Reports, without stopping, a current that depends on more variables than there are branches.
template <class Var>
void CheckDepVarCount(const Var& ib, int nb) {
    if (GetMaxDepVar(ib) > nb) ReportAssertion("GetMaxDepVar(ib)<=nb", kUnit, __LINE__, "CF");
}

// out[offset + (k - 1) * nb + b][t] = k-th derivative of ib with respect to
// branch b, for k = 1..maxDiff; a derivative of 1e200 or more in magnitude is
// stored and reported.
template <class Var>
void StoreDerivatives(double** out, int offset, const Var& ib, int t, int nb, int maxDiff, const char* check) {
    // Layout with nb = 2, maxDiff = 2 and offset 0: rows 1 and 2 hold the first derivatives by
    // branch 1 and 2, and rows 3 and 4 hold the second derivatives.
    for (int k = 1; k <= maxDiff; ++k)
        for (int b = 1; b <= nb; ++b) {
            const double d = ib.GetDiffValue(b - 1, k);
            // !(x < 1e200) also catches NaN, which fails every comparison; the value is stored
            // either way.
            if (!(std::fabs(d) < 1e200)) ReportAssertion(check, kUnit, __LINE__, "CF");
            out[offset + (k - 1) * nb + b][t] = d;
        }
}
}  // namespace

template <class Var, class Store>
HRESULT KNLBranchIModelBase::RunSamples(int opIndex, double** V, int seed, int zone, const char* zoneName,
                                        Store store) {
    CheckBranchCapacity();
    if (!HasArray(V)) return E_POINTER;
    {
        KProfileZone setup(kSetupZone, "Device_Setup");
        DeviceSetup(opIndex);
    }
    const int nb = BranchCount();
    const int nTime = TimePointCount();
    KProfileZone evaluation(zone, zoneName);
    // nb must not exceed MAX_DEP_VAR, since this array holds that many entries.
    Var voltages[MAX_DEP_VAR];
    // Defined before the model writes it: a current the model leaves
    // unwritten reads as the undefined marker, not as stack garbage.
    Var ib;
    // SetUndefined runs once, before the first sample only; later samples start from the previous
    // sample's ib.
    SetUndefined(ib);
    for (int t = 1; t <= nTime; ++t) {
        SetSampleIndex(t);
        for (int j = 0; j < nb; ++j) {
            voltages[j] = Var(V[j + 1][t], 0, 1);
            // seed carries the derivative order asked for: 0 for the plain current, 1 for first
            // derivatives, and maxDiff on the higher-order path.
            SetIndependentVar(voltages[j], j, seed, nb);
        }
        Evaluate(ib, voltages);
        store(t, ib);
    }
    return S_OK;
}

HRESULT KNLBranchIModelBase::CalcBranchCurrent(int opIndex, double** V, double* I) {
    return RunGuarded(" while computing the branch current", [&]() -> HRESULT {
        if (!HasArray(I)) return E_POINTER;
        const int nb = BranchCount();
        // Seed 0 asks for values only, so the store checks that ib carries no derivatives.
        return RunSamples<KNLVar>(opIndex, V, 0, kEvalZone, "Device_Eval", [&](int t, const KNLVar& ib) {
            if (GetMaxOrder(ib) != 0) ReportAssertion("GetMaxOrder(ib)==0", kUnit, __LINE__, "CF");
            CheckDepVarCount(ib, nb);
            I[t] = ib.GetValue();
        });
    });
}

HRESULT KNLBranchIModelBase::CalcBranchCurrentDerivs(int opIndex, double** V, double** dI) {
    return RunGuarded(" while computing the current derivatives", [&]() -> HRESULT {
        if (!HasArray(dI)) return E_POINTER;
        const int nb = BranchCount();
        return RunSamples<KNLVar>(opIndex, V, 1, kDerivsZone, "Device_Eval_DvDt", [&](int t, const KNLVar& ib) {
            CheckDepVarCount(ib, nb);
            // Row b of dI receives the derivative by branch b for sample t; row 0 is not written.
            StoreDerivatives(dI, 0, ib, t, nb, 1, "fabs(ib.GetDiffValue(b,1)) <1e200");
        });
    });
}

HRESULT KNLBranchIModelBase::CalcBranchCurrentDerivsN(int opIndex, int maxDiff, double** V, double** columns) {
    return RunGuarded(" while computing the current derivatives", [&]() -> HRESULT {
        // An order outside 0..3 would address columns the simulator did not size.
        if (maxDiff < 0 || maxDiff > 3) {
            ReportAssertion("maxDiff>=0 && maxDiff<=3", kUnit, __LINE__, "PF");
            return E_INVALIDARG;
        }
        if (!HasArray(columns)) return E_POINTER;
        const int nb = BranchCount();
        const auto store = [&](int t, const auto& ib) {
            CheckDepVarCount(ib, nb);
            columns[1][t] = ib.GetValue();
            // Row 1 holds the current, and derivatives start at row 2 because offset is 1. For
            // example, nb = 3 and maxDiff = 2 use rows 1 to 7.
            StoreDerivatives(columns, 1, ib, t, nb, maxDiff, "fabs(ib.GetDiffValue(b,i)) <1e200");
        };
        // Orders 2 and 3 evaluate with KNLVar_N, and orders 0 and 1 with KNLVar; the generic store
        // lambda serves both.
        if (maxDiff >= 2) return RunSamples<KNLVar_N>(opIndex, V, maxDiff, kDerivsZone, "Device_Eval_DvDt", store);
        return RunSamples<KNLVar>(opIndex, V, maxDiff, kDerivsZone, "Device_Eval_DvDt", store);
    });
}

HRESULT KNLBranchIModelBase::GetNumNoiseSources(int* count) {
    return RunGuarded(" in the large signal noise", [&]() -> HRESULT {
        if (!KCHECK(count, "CF", kUnit)) return E_POINTER;
        *count = GetNoiseCount();
        return S_OK;
    });
}

HRESULT KNLBranchIModelBase::CalcNoise(int source, int opIndex, double** V, int nFreq, double* frequencies,
                                       double* perFrequency, double* perSample) {
    return RunGuarded(" while computing the large signal noise", [&]() -> HRESULT {
        // A frequency count of zero is accepted; only a negative count is refused.
        if (nFreq < 0) return E_INVALIDARG;
        if (!HasArray(V)) return E_POINTER;
        {
            KProfileZone setup(kSetupZone, "Device_Setup");
            DeviceSetup(opIndex);
        }
        const int nTime = TimePointCount();
        const int nb = BranchCount();
        KRealVector perFrequencyView(perFrequency, nFreq);
        KRealVector perSampleView(perSample, nTime);
        KRealVector frequencyView(frequencies, nFreq);
        KRealMatrix voltageView(V, nb, nTime);
        m_noiseCurrent.Resize(nTime);
        double* current = nullptr;
        m_noiseCurrent.GetData(&current, nullptr);

        KProfileZone evaluation(kEvalZone, "Device_Eval");
        // CalcBranchCurrent calls DeviceSetup again inside its own RunGuarded. Any result other
        // than S_OK, S_FALSE included, becomes E_FAIL.
        if (CalcBranchCurrent(opIndex, V, current) != S_OK) return E_FAIL;
        EvalNoise(source, m_noiseCurrent, voltageView, frequencyView, perFrequencyView, perSampleView);
        return S_OK;
    });
}

// Every source gets an empty name, and name must not be null.
void KNLBranchIModelBase::GetNoiseSourceName(int, const char** name) { *name = ""; }
