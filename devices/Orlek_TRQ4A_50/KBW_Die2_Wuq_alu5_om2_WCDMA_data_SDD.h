#pragma once
// "BW_Die2_Wuq_alu5_om2_WCDMA_data": the bond wires of the packaged device
// as the 18-port Touchstone block "BW_Die2_Wuq_alu5_om2_WCDMA.s18p" beside
// the plug-in, port k on node k (terminal k), the reference on ground.
#include "Simulate/KAgregateNoiseMod.h"
#include "Simulate/KModelComponent.h"

class KBW_Die2_Wuq_alu5_om2_WCDMA_data_SDD final : public KAgregateNoiseMod {
public:
    static KParamDef s_ParamDefs[];
    static constexpr int kPorts = 18;
    static constexpr const char16_t* kDataFile = u"BW_Die2_Wuq_alu5_om2_WCDMA.s18p";

    KBW_Die2_Wuq_alu5_om2_WCDMA_data_SDD();
    void SetComponentParams(const KIndex& point) override;

private:
    KModelComponent m_block;
};
