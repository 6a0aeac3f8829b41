/*
 * Implements the self-heating wrapper's simulator hooks. OnSetupTopology records the two
 * OPEN_Ysrc_ switches and wires the core. Each later SetComponentParams reads the module values
 * and switch rows, checks them, refuses a point whose switches differ from the recorded ones, and
 * forwards the values to the core. The static OnSynthParameters fills the switch rows from RTH.
 */
#include "self_heating_ext/Kself_heating_ext_VA.h"

#include <stdexcept>

#include "models/BranchTopology.h"

namespace {
// One node pair per core branch: (1, 0) TintGround, (1, 2) TintText, (2, 0) TextGND.
constexpr int kNodes[] = {1, 0, 1, 2, 2, 0};
constexpr int kBranches[] = {1, 2, 3};
constexpr int kNumbNodes = 2;

// Table rows.
constexpr int kRTH = 1;
constexpr int kFirstSwitch = 11;  // CNTACT14
constexpr int kSwitches = static_cast<int>(std::size(kSelfHeatingSwitches));
// The OPEN_Ysrc_ rows sit at offsets 3 and 5 into kSelfHeatingSwitches, counted from row 11.
constexpr int kOpenTintText = 14;
constexpr int kOpenTextGND = 16;
}  // namespace

constinit decltype(VaWrapperTable(kSelfHeatingRows, kSelfHeatingSwitches)) Kself_heating_ext_VA::s_ParamDefs =
    VaWrapperTable(kSelfHeatingRows, kSelfHeatingSwitches);
const char16_t* const Kself_heating_ext_VA::s_BranchNames[] = {u"TintGround", u"TintText", u"TextGND"};

Kself_heating_ext_VA::Kself_heating_ext_VA()
    : KVaWrapperModel(2, 3, u"_self_heating_ext_VA", kNodes, kBranches, s_ParamDefs.data()) {}

void Kself_heating_ext_VA::SetComponentParams(const KIndex& point) {
    ModuleValues values;
    ReadModuleValues(point, values);
    int switches[kSwitches];
    for (int k = 0; k < kSwitches; ++k) switches[k] = GetIntParam(kFirstSwitch + k, point);
    CheckModuleValues(values);
    // Switch 3 of the array is row 14 and switch 5 is row 16, so these are the two OPEN_Ysrc_
    // switches.
    CheckTopology(switches[kOpenTintText - kFirstSwitch] != 0, switches[kOpenTextGND - kFirstSwitch] != 0);
    ForwardToCore(point, values);
}

void Kself_heating_ext_VA::CheckTopology(bool tintTextOpen, bool textGndOpen) const {
    // Until the topology has been set up there is nothing recorded to compare against, so every
    // point passes.
    if (!m_topologySet) return;
    if (m_tintText != tintTextOpen)
        throw std::runtime_error(
            "Sweep of model parameter caused a change in topology. The condition that changed is "
            "(OPEN_Ysrc_TintText).");
    if (m_textGnd != textGndOpen)
        throw std::runtime_error(
            "Sweep of model parameter caused a change in topology. The condition that changed is "
            "(OPEN_Ysrc_TextGND).");
}

void Kself_heating_ext_VA::OnSetupTopology(int nTerminals, IKEnumParamData* params) {
    SetNumbTerminals(nTerminals);
    const int textGnd = GetListIntParam(kOpenTextGND, params);
    const int tintText = GetListIntParam(kOpenTintText, params);
    m_tintText = tintText != 0;
    m_textGnd = textGnd != 0;
    SetNumbNodes(kNumbNodes);
    m_firstComponent = &m_core;
    m_topologySet = true;
    m_core.SetNodesAndBranches(static_cast<int>(std::size(kNodes)), kNodes, kBranches);
    SetNumbOwnBranches(static_cast<int>(std::size(kBranches)));
}

bool Kself_heating_ext_VA::OnSynthParameters(double* values, void*) {
    if (!values) throw std::invalid_argument("no parameter values");
    // f is 0 only when RTH is exactly zero, so the three CNTACT rows become 1 with the network off
    // and 0 otherwise.
    const int f = values[kRTH] == 0 ? 0 : 1;
    for (int k = 0; k < 3; ++k) values[kFirstSwitch + k] = 1 - f;
    values[kOpenTintText] = IsBranchOpen(0, 0, 0, f, f, 0, 0, 0);
    values[kOpenTextGND] = IsBranchOpen(0, 0, 0, f, f, 0, 0, 0);
    return true;
}

bool Kself_heating_ext_VA::OnSetupDynamicModel(void*, IKDynamicModelInstance* instance) {
    // A null instance throws instead of leaving the node count unset.
    if (!instance) throw std::invalid_argument("no instance to give its node count");
    instance->SetNumbNodes(kNumbNodes);
    return true;
}

void* Kself_heating_ext_VA::OnGetDynamicModelData(void*, void*, void*) { return nullptr; }
