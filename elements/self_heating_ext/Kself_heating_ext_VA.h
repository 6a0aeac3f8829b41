#pragma once
// "VA:self_heating_ext": the self-heating network, terminals 1 Tint and 2 Text,
// around the hidden core "_self_heating_ext_VA": core branch 1 on (Tint,
// ground) "TintGround", 2 on (Tint, Text) "TintText", 3 on (Text, ground)
// "TextGND".
//
// Beyond the pattern the element has hidden switch rows for the simulator:
// its parameter synthesis writes CNTACT14..16 and the two OPEN_Ysrc_ rows
// from RTH (all 1 when RTH = 0, the thermal branches then marked open, else
// 0), its dynamic model announces 2 nodes per instance, and its topology
// hook records the two OPEN_Ysrc_ switches; from then on a sweep point whose
// switches differ from the recorded ones is refused. The network's shape is
// the same whatever the switches say.
#include "VerilogA/KVaWrapperModel.h"
#include "sdk/IKSynthParameters.h"
#include "self_heating_ext/SelfHeatingModule.h"

class Kself_heating_ext_VA final : public KVaWrapperModel<std::size(kSelfHeatingRows) + 1> {
public:
    static decltype(VaWrapperTable(kSelfHeatingRows, kSelfHeatingSwitches)) s_ParamDefs;
    static const char16_t* const s_BranchNames[];
    static constexpr bool kHasSynthParameters = true;

    Kself_heating_ext_VA();

    void SetComponentParams(const KIndex& point) override;
    void OnSetupTopology(int nTerminals, IKEnumParamData* params) override;

    // values: the instance's parameter values by table row.
    static bool OnSynthParameters(double* values, void* context);
    static bool OnSetupDynamicModel(void* context, IKDynamicModelInstance* instance);
    static void* OnGetDynamicModelData(void* first, void* second, void* third);

private:
    // Throws when a switch differs from the one recorded at the topology's set-up.
    void CheckTopology(bool tintTextOpen, bool textGndOpen) const;

    bool m_topologySet = false;
    bool m_tintText = false;
    bool m_textGnd = false;
};
