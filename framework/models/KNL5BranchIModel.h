#pragma once
// A one-current model whose current depends on five branch voltages, which
// its hooks take one by one.
#include "models/KNLBranchIModelBase.h"

class KNL5BranchIModel : public KNLBranchIModelBase {
public:
    explicit KNL5BranchIModel(int nBranches = 5) : KNLBranchIModelBase(nBranches) {}

    void DeviceEvalN(KNLVar_N& ib, const KNLVar_N* voltages) override;
    void DeviceEval(KNLVar& ib, const KNLVar* voltages) override;

    // Throws: a model computes derivatives of higher order only when it says so.
    virtual void DeviceEval5N(KNLVar_N& ib, KNLVar_N v1, KNLVar_N v2, KNLVar_N v3, KNLVar_N v4, KNLVar_N v5);
    virtual void DeviceEval5(KNLVar& ib, KNLVar v1, KNLVar v2, KNLVar v3, KNLVar v4, KNLVar v5) = 0;
};
