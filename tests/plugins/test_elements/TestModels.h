#pragma once
// Small model classes whose records exercise every path of registration and
// instance creation.
#include "Simulate/KElectModel.h"
#include "Simulate/KNoCacheElectModel.h"
#include "sdk/IKSynthParameters.h"

// A linear two-node resistor R with thermal noise at the temperature T.
class KTestResistor : public KNoCacheBranchModel {
public:
    static KParamDef s_ParamDefs[];
    std::complex<double> ComputeBranchY(const KIndex& point) override;
    int GetTempParamIndex() override { return 2; }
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
