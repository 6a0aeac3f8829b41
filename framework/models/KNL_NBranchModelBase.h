#pragma once
// The base of nonlinear models whose branches each carry a controlling
// voltage, a current and a charge: the simulator's IKNLElectModel_N entry and
// the hooks a model supplies. Branch b is dependent variable b - 1 of the
// derivative values, and hook arrays are indexed by branch from 1.
#include "Math/KCmplx3DArray.h"
#include "Math/KNLVar.h"
#include "Math/KNLVar_N.h"
#include "Math/KReal3DArray.h"
#include "Math/KRealMatrix.h"
#include "Math/KRealVector.h"
#include "Simulate/KNLElectModel.h"
#include "sdk/IKNLElectModel_N.h"

class KNL_NBranchModelBase : public KNLElectModel, public IKNLElectModel_N {
public:
    explicit KNL_NBranchModelBase(int nBranches) : KNLElectModel(1, nBranches, false) {}

    HRESULT QueryInterface(REFIID iid, void** ppvObject) override;
    ULONG AddRef() override { return KElectModel::AddRef(); }
    ULONG Release() override { return KElectModel::Release(); }

    HRESULT GetNumLSNoiseSources(int* count) override;
    HRESULT GetLSNoiseSourceName(int index, const char** name) override;

    // Hooks. DeviceSetup prepares the model (its parameter values) for an
    // operating point; DeviceEval and DeviceEvalN compute every branch current,
    // and every charge when the charge array is given, from the voltages of
    // one time sample.
    virtual void DeviceSetup(int opIndex) = 0;
    virtual int GetNoiseCount() { return 0; }
    // index from 0.
    virtual void GetNoiseSourceName(int index, const char** name);
    // The operating point (I, Q nb x nTime; dI, dQ nb x nb x nTime) of the
    // voltages V; the source's contributions go to perFrequency
    // (nb x nb x nFreq) and perSample (nb x nb x nTime).
    virtual void EvalNoise(int source, KRealMatrix& I, KRealMatrix& Q, KReal3DArray& dI, KReal3DArray& dQ,
                           KRealMatrix& V, KRealVector& frequencies, KCmplx3DArray& perFrequency,
                           KReal3DArray& perSample) = 0;
    // Throws: a model computes derivatives of higher order only when it says so.
    virtual void DeviceEvalN(KNLVar_N* voltages, KNLVar_N* currents, KNLVar_N* charges);
    virtual void DeviceEval(KNLVar* voltages, KNLVar* currents, KNLVar* charges) = 0;
};
