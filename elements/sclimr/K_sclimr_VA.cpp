/*
 * Builds the sclimr hidden core's parameter table from kSclimrRows at compile time.
 */
#include "sclimr/K_sclimr_VA.h"

constinit decltype(VaCoreTable(kSclimrRows)) K_sclimr_VA::s_ParamDefs = VaCoreTable(kSclimrRows);
