#pragma once
// What the simulator asks of an element before it creates an instance's
// model, when the element's record offers it:
// - the parameter synthesis (IKSynthParameters), run on the instance's
//   values at every sweep point, which writes the hidden switch rows (flags
//   IKParamDef::SynthesizedSwitch); the rows keep what it wrote per point,
//   so that a model sees its switches change along a sweep;
// - the node count of an element whose record carries the per-instance node
//   count flag, which its dynamic model (IKSetupDynamicModel) announces, or,
//   for a built-in element that sizes itself from its own parameters
//   (NPORT_F), its initialised model states.
#include <stdexcept>

#include "simulator/HostParameterList.h"

struct IKElectModel;
struct IKElementRecord;

namespace zar::host {

struct DynamicElementError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// False when the record offers no synthesis. A synthesis that answers
// S_FALSE at a point leaves the switches of that point as they were. Throws
// DynamicElementError when the synthesis fails.
bool SynthesizeSwitches(IKElementRecord* record, HostParameterList& parameters, int points);

// The dynamic model's node count for an element with the per-instance node
// count flag, else the record's. Throws DynamicElementError when the dynamic
// model fails or announces no valid count.
int InstanceNodeCount(IKElementRecord* record);

// The node count of the instance whose model was created and initialised
// with count from InstanceNodeCount: for an element with the per-instance
// node count flag and no dynamic model, the count its model states at
// sweep point 0 (IKCircuitStamp::GetNumbTerminals); else, and where the
// model states none (its values are refused: the analyses report that when
// they ask for its matrices), count.
int InitialisedNodeCount(IKElementRecord* record, IKElectModel* model, int count);

}  // namespace zar::host
