#pragma once
// The base of nonlinear models with one controlled branch current that
// depends on up to ten branch voltages: the single-branch entries of
// IKNLElectModel2 and the large-signal noise of IKNLElectNoiseModel over the
// model's hooks (layouts in sdk/IKNLElectModel.h). Every evaluation runs in
// the zones of the simulator's run-time profiler. Voltage j of the hooks'
// arrays (from 0) is the voltage of branch j + 1.
#include "Math/KNLVar.h"
#include "Math/KNLVar_N.h"
#include "Math/KRealMatrix.h"
#include "Math/KRealVector.h"
#include "Simulate/KNLElectModel.h"

class KNLBranchIModelBase : public KNLElectModel {
public:
    explicit KNLBranchIModelBase(int nBranches) : KNLElectModel(1, nBranches, false) {}

    HRESULT CalcBranchCurrent(int opIndex, double** V, double* I) override;
    HRESULT CalcBranchCurrentDerivs(int opIndex, double** V, double** dI) override;
    HRESULT CalcBranchCurrentDerivsN(int opIndex, int maxDiff, double** V, double** columns) override;
    HRESULT GetNumNoiseSources(int* count) override;
    HRESULT CalcNoise(int source, int opIndex, double** V, int nFreq, double* frequencies, double* perFrequency,
                      double* perSample) override;

    // Hooks. DeviceEval and DeviceEvalN assign the current ib completely
    // (value and derivatives) from the voltages of one time sample;
    // DeviceSetup prepares the model (its parameter values) for an operating
    // point.
    virtual void GetNoiseSourceName(int index, const char** name);
    virtual void DeviceEvalN(KNLVar_N& ib, const KNLVar_N* voltages) = 0;
    virtual void DeviceEval(KNLVar& ib, const KNLVar* voltages) = 0;
    virtual void DeviceSetup(int opIndex) = 0;
    virtual int GetNoiseCount() { return 0; }
    // The current I (nTime) of the voltages V (nb x nTime); the source's
    // contributions go to perFrequency (nFreq) and perSample (nTime).
    virtual void EvalNoise(int, KRealVector&, KRealMatrix&, KRealVector&, KRealVector&, KRealVector&) {}

private:
    // The loop over the time samples: DeviceSetup in its zone, then in the
    // zone given the seeded voltages, the model's evaluation and
    // store(t, ib) for each sample. seed is passed to SetIndependentVar.
    template <class Var, class Store>
    HRESULT RunSamples(int opIndex, double** V, int seed, int zone, const char* zoneName, Store store);
    void Evaluate(KNLVar& ib, const KNLVar* v) { DeviceEval(ib, v); }
    void Evaluate(KNLVar_N& ib, const KNLVar_N* v) { DeviceEvalN(ib, v); }

    // The current of the noise evaluation, kept per model.
    KRealVector m_noiseCurrent;
};
