#pragma once
// An element that only the APLAC engine evaluates: a shell model of NODES
// terminals (an all-zero admittance, the shell query answering yes) whose
// record carries the per-instance node count. Each instance has the
// element's NODES nodes, and there is no dynamic-model data. The element
// class adds its parameter table and the synthesis of its hidden switches.
#include <stdexcept>

#include "Simulate/KShellModel.h"
#include "sdk/IKSynthParameters.h"

template <int NODES>
class KShellElement : public KShellModel {
public:
    static constexpr bool kHasSynthParameters = true;
    static constexpr int kNumbNodes = NODES;

    KShellElement() : KShellModel(NODES) {}

    static bool OnSetupDynamicModel(void*, IKDynamicModelInstance* instance) {
        if (!instance) throw std::invalid_argument("no instance to give its node count");
        instance->SetNumbNodes(NODES);
        return true;
    }
    static void* OnGetDynamicModelData(void*, void*, void*) { return nullptr; }
};

// The switches of the LDMOS shells: rows first .. first + 7 (CNTACT0..7) are
// 0, and each OPEN_Ysrc_ row takes IsBranchOpen of its branch's constant
// inputs (s4, s5; the others 0), which leaves every branch present. The
// PROBE_Ysrc_ rows keep their values.
struct KLdmosOpenRow {
    int row;
    int s4, s5;
};
void SynthesizeLdmosSwitches(double* values, int firstCntact, const KLdmosOpenRow (&open)[6]);
