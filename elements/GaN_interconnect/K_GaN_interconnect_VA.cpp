/*
 * The core's parameter table, built at compile time from the shared rows.
 */
#include "GaN_interconnect/K_GaN_interconnect_VA.h"

constinit decltype(VaCoreTable(kGaNInterconnectRows)) K_GaN_interconnect_VA::s_ParamDefs =
    VaCoreTable(kGaNInterconnectRows);
