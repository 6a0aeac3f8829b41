#pragma once
// Small model classes whose records exercise every path of registration and
// instance creation.
#include "Simulate/FlickerNoise.h"
#include "Simulate/KElectModel.h"
#include "Simulate/KNoCacheElectModel.h"
#include "models/KNLBranchIModelBase.h"
#include "models/KNL_NBranchModel.h"
#include "sdk/IKSynthParameters.h"

// A linear two-node resistor R with thermal noise at the temperature T.
class KTestResistor : public KNoCacheBranchModel {
public:
    static KParamDef s_ParamDefs[];
    std::complex<double> ComputeBranchY(const KIndex& point) override;
    int GetTempParamIndex() override { return 2; }
};

// A linear two-node capacitor C: the admittance of the simulator's CAP, for
// the extraction map, which names no element of the product.
class KTestCapacitor : public KNoCacheBranchModel {
public:
    static KParamDef s_ParamDefs[];
    std::complex<double> ComputeBranchY(const KIndex& point) override;
};

// A linear two-node inductor L: the admittance of the simulator's IND above
// 0 Hz, for the extraction map.
class KTestInductor : public KNoCacheBranchModel {
public:
    static KParamDef s_ParamDefs[];
    std::complex<double> ComputeBranchY(const KIndex& point) override;
};

// A hidden nonlinear core with branch names and no ID row.
class KTestCore : public KElectModel {
public:
    static KParamDef s_ParamDefs[];
    static const char16_t* const s_BranchNames[];
    static const KOpPoint s_OpPoints[];
};

// An element with a per-instance node count: synthesized switch parameters
// and a dynamic-model object.
class KTestSynth : public KElectModel {
public:
    static KParamDef s_ParamDefs[];
    static const KOpPoint s_OpPoints[];
    static constexpr bool kHasSynthParameters = true;
    static bool OnSynthParameters(double* values, void* context);
    static bool OnSetupDynamicModel(void* context, IKDynamicModelInstance* instance);
    static void* OnGetDynamicModelData(void* first, void* second, void* third);
};

// A model that declares itself null: the record answers S_FALSE.
class KTestNull : public KElectModel {
public:
    int IsNullModel() override { return 1; }
};

// A model whose construction fails: the record answers E_FAIL.
class KTestThrows : public KElectModel {
public:
    KTestThrows();
};

// Two nonlinear branches with polynomial currents and charges, so that
// derivatives of every order are exact: I1 = G V1 + K3 V1^3,
// I2 = A V1 V2 + G V2, Q1 = C V1^2, Q2 = C V2. One large-signal noise source,
// shot noise 2 q |I| of each branch, normalised to 4kT0 as the framework's
// models report it.
class KTestNLPoly : public KNL_NBranchModel2 {
public:
    static KParamDef s_ParamDefs[];
    static const char16_t* const s_BranchNames[];
    void DeviceSetup(int opIndex) override;
    void DeviceEval(KNLVar* v, KNLVar* i, KNLVar* q) override { Equations(v, i, q); }
    void DeviceEvalN(KNLVar_N* v, KNLVar_N* i, KNLVar_N* q) override { Equations(v, i, q); }
    int GetNoiseCount() override { return 1; }
    void GetNoiseSourceName(int, const char** name) override { *name = "shot"; }
    void EvalNoise(int source, KRealMatrix& I, KRealMatrix& Q, KReal3DArray& dI, KReal3DArray& dQ, KRealMatrix& V,
                   KRealVector& frequencies, KCmplx3DArray& perFrequency, KReal3DArray& perSample) override;

private:
    template <class T>
    void Equations(const T* v, T* i, T* q) const;
    double m_g = 0, m_k3 = 0, m_a = 0, m_c = 0;
};

// One controlled current of two branch voltages, polynomial so that its
// derivatives of every order are exact: I = G V1 V2 + K3 V2^3. One noise
// source, shot noise 2 q |I| at the samples' mean, normalised to 4kT0.
class KTestNLCurrent : public KNLBranchIModelBase {
public:
    static KParamDef s_ParamDefs[];
    static const char16_t* const s_BranchNames[];
    KTestNLCurrent() : KNLBranchIModelBase(2) {}
    void DeviceSetup(int opIndex) override;
    void DeviceEval(KNLVar& ib, const KNLVar* v) override { ib = Current(v); }
    void DeviceEvalN(KNLVar_N& ib, const KNLVar_N* v) override { ib = Current(v); }
    int GetNoiseCount() override { return 1; }
    void EvalNoise(int source, KRealVector& I, KRealMatrix& V, KRealVector& frequencies, KRealVector& perFrequency,
                   KRealVector& perSample) override;

private:
    template <class T>
    T Current(const T* v) const;
    double m_g = 0, m_k3 = 0;
};
