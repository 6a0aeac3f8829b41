#include "models/KNL5BranchIModel.h"

// The drivers' voltage arrays hold ten values, so the first five are there
// whatever the branch count.
void KNL5BranchIModel::DeviceEvalN(KNLVar_N& ib, const KNLVar_N* v) { DeviceEval5N(ib, v[0], v[1], v[2], v[3], v[4]); }

void KNL5BranchIModel::DeviceEval(KNLVar& ib, const KNLVar* v) { DeviceEval5(ib, v[0], v[1], v[2], v[3], v[4]); }

void KNL5BranchIModel::DeviceEval5N(KNLVar_N&, KNLVar_N, KNLVar_N, KNLVar_N, KNLVar_N, KNLVar_N) {
    ThrowNoHigherOrder();
}
