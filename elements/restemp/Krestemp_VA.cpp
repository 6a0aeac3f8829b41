/*
 * Places the restemp core on the wrapper's terminals and builds the wrapper's table.
 */
#include "restemp/Krestemp_VA.h"

namespace {
// Node pairs per core branch: (Dt, ground), then (N2, N1).
constexpr int kNodes[] = {3, 0, 2, 1};
constexpr int kBranches[] = {1, 2};
}  // namespace

constinit decltype(VaWrapperTable(kRestempRows)) Krestemp_VA::s_ParamDefs = VaWrapperTable(kRestempRows);
const char16_t* const Krestemp_VA::s_BranchNames[] = {u"DtGround", u"N2N1"};

Krestemp_VA::Krestemp_VA() : KVaWrapperModel(3, 2, u"_restemp_VA", kNodes, kBranches, s_ParamDefs.data()) {}
