/*
 * Defines the sclimr wrapper's tables; kNodes holds one node pair per core branch, (3, 0) Dt to
 * ground and (2, 1) N to P.
 */
#include "sclimr/Ksclimr_VA.h"

namespace {
constexpr int kNodes[] = {3, 0, 2, 1};
constexpr int kBranches[] = {1, 2};
}  // namespace

constinit decltype(VaWrapperTable(kSclimrRows)) Ksclimr_VA::s_ParamDefs = VaWrapperTable(kSclimrRows);
const char16_t* const Ksclimr_VA::s_BranchNames[] = {u"DtGround", u"NP"};

Ksclimr_VA::Ksclimr_VA() : KVaWrapperModel(3, 2, u"_sclimr_VA", kNodes, kBranches, s_ParamDefs.data()) {}
