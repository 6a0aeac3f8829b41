#pragma once
// The model of the visible GaN core element VA:VADaziz: its parameter table,
// branch names and the synthesis of its hidden switch parameters. The model
// that places the core on the element's terminals is not part of this build
// yet: initializing an instance reports so and fails.
#include "Simulate/KElectModel.h"
#include "sdk/IKSynthParameters.h"

class KVADaziz_VA final : public KElectModel {
public:
    static KParamDef s_ParamDefs[];
    static const char16_t* const s_BranchNames[];
    static constexpr bool kHasSynthParameters = true;

    // Every instance has all six switchable branches.
    static bool OnSynthParameters(double* values, void* context);
    // The instance has the element's five nodes.
    static bool OnSetupDynamicModel(void* context, IKDynamicModelInstance* instance);
    // No dynamic-model data exists.
    static void* OnGetDynamicModelData(void* first, void* second, void* third);

    HRESULT Initialize(IKSweep* sweep, IKEnumParamData* params, IKElectModInterface* element) override;
};
