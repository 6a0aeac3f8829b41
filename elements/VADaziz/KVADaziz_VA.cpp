#include "KVADaziz_VA.h"

#include <stdexcept>

#include "models/BranchTopology.h"

const char16_t* const KVADaziz_VA::s_BranchNames[] = {u"BG", u"NOI2Ground", u"NOIGround", u"TINTGND", u"GS",
                                                      u"DS", u"SB",         u"DB",        u"GD"};

bool KVADaziz_VA::OnSynthParameters(double* values, void*) {
    if (!values) throw std::invalid_argument("no parameter values to synthesize");
    for (int row = 132; row <= 143; ++row) values[row] = 0.0;  // CNTACT0 .. CNTACT11
    // The OPEN_Ysrc_ rows of TINTGND, GS, DS, SB, DB and GD; their PROBE_Ysrc_
    // rows in between keep their values.
    for (int row = 144; row <= 154; row += 2) values[row] = IsBranchOpen(0, 0, 0, 1, 1, 0, 0, 0);
    return true;
}

bool KVADaziz_VA::OnSetupDynamicModel(void*, IKDynamicModelInstance* instance) {
    if (instance) instance->SetNumbNodes(5);
    return true;
}

void* KVADaziz_VA::OnGetDynamicModelData(void*, void*, void*) { return nullptr; }

HRESULT KVADaziz_VA::Initialize(IKSweep* sweep, IKEnumParamData* params, IKElectModInterface* element) {
    KElectModel::Initialize(sweep, params, element);
    ReportError(u"VA:VADaziz cannot be simulated yet: the model that places its core _VADaziz_VA on the "
                u"terminals is not part of this build");
    return E_FAIL;
}
