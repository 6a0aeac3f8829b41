#pragma once
// Lookups in the simulator's factory records: the netlist item transformers
// and the default parameter values of target simulators. No references are
// taken on what is found.
#include "sdk/IKFactoryRecord.h"
#include "sdk/IKItemTransformer.h"
#include "sdk/ISimulatorDefaultValues.h"

// The item-transformer registry, or null.
IKFactory<IKItemTransformer>* GetItemTransformerFactory();

// The transformer registered under name (narrow, widened through the thread's
// ANSI code page), or null. The registry is fetched on the first call and
// kept for the process, also when there is none.
IKItemTransformer* FindItemTransformer(const char* name);

// True when the simulator offers default values under name; *values is then
// the caller's object (released through its Release). Unknown names leave
// *values untouched. The registry is fetched until it is found.
bool GetSimulatorDefaultValuesW(const char16_t* name, ISimulatorDefaultValues** values);
// The same with a narrow name, widened through the thread's ANSI code page.
bool GetSimulatorDefaultValues(const char* name, ISimulatorDefaultValues** values);
