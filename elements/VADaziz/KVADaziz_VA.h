#pragma once
// The visible GaN core element VA:VADaziz: terminals 1 D, 2 G, 3 S, 4 B and
// 5 T (thermal node), with the hidden core _VADaziz_VA on them and on two
// internal noise nodes 6 (branch NOI2Ground) and 7 (branch NOIGround), each
// tied to ground by a noiseless one-siemens CONDT. It checks SWET, guards the
// topology against swept OPEN_Ysrc_ switches and writes the 131 model
// parameters to the core unchanged; the hidden switch rows are read but not
// passed on.
#include "Simulate/KModelComponent.h"
#include "Simulate/KNLAgregateModel.h"
#include "Simulate/KNLModelComponent.h"
#include "sdk/IKSynthParameters.h"

class KVADaziz_VA final : public KNLAgregateModel {
public:
    static KParamDef s_ParamDefs[];
    static const char16_t* const s_BranchNames[];
    static constexpr bool kHasSynthParameters = true;

    KVADaziz_VA();

    void SetComponentParams(const KIndex& point) override;
    void OnSetupTopology(int nTerminals, IKEnumParamData* params) override;

    // Every instance has all six switchable branches.
    static bool OnSynthParameters(double* values, void* context);
    // The instance has the element's five nodes.
    static bool OnSetupDynamicModel(void* context, IKDynamicModelInstance* instance);
    // No dynamic-model data exists.
    static void* OnGetDynamicModelData(void* first, void* second, void* third);

    // The six switchable branches, in the order the topology is compared.
    static constexpr int kSwitchableBranches = 6;

private:
    KModelComponent m_noise2;  // node 6 to ground
    KModelComponent m_noise;   // node 7 to ground
    KNLModelComponent m_core;

    // Set by OnSetupTopology: whether each OPEN_Ysrc_ switch (TINTGND, GS,
    // DS, SB, DB, GD) was on.
    bool m_topologySet = false;
    bool m_open[kSwitchableBranches] = {};
};
