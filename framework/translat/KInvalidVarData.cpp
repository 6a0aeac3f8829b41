#include "translat/KInvalidVarData.h"

namespace {
// Constant-initialised: no initialiser of the module can see it unbuilt.
constinit const KInvalidVarData g_invalidVarData;
}  // namespace

const KInvalidVarData& KInvalidVarData::Shared() { return g_invalidVarData; }
