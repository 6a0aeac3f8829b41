/*
 * Wraps one LdmosDieCard row as a four-terminal die with no nodes beyond its terminals.
 */
#include "Orlek_TRQ4C_40P/KOrlek_TRQ4CL_40P_C.h"

#include "TableDevice/DeviceRows.h"
#include "TableDevice/LdmosDieCard.h"

using namespace device_rows;

constinit KParamDef KOrlek_TRQ4CL_40P_C::s_ParamDefs[] = {Id(), SimulationTemperature(), KParamDef::Terminator()};

const KOpPoint KOrlek_TRQ4CL_40P_C::s_OpPoints[] = {KOpPoint::Static(u"VEZUVOR010"), KOpPoint()};

namespace {
constexpr KDeviceRow kRows[] = {LdmosDieCard(61, 0.000327)};
}  // namespace

// Four terminals, node count 4 and one own parameter, SimulationTemperature.
const KDeviceDescription KOrlek_TRQ4CL_40P_C::s_Description{4, 4, 1, kRows};
