/*
 * Fills the core table at compile time from the shared restemp rows.
 */
#include "restemp/K_restemp_VA.h"

constinit decltype(VaCoreTable(kRestempRows)) K_restemp_VA::s_ParamDefs = VaCoreTable(kRestempRows);
