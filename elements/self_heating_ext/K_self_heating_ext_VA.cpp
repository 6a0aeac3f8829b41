/*
 * Builds the self-heating hidden core's parameter table from kSelfHeatingRows at compile time.
 */
#include "self_heating_ext/K_self_heating_ext_VA.h"

constinit decltype(VaCoreTable(kSelfHeatingRows)) K_self_heating_ext_VA::s_ParamDefs = VaCoreTable(kSelfHeatingRows);
