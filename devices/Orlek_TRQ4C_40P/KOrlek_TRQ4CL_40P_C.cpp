#include "Orlek_TRQ4C_40P/KOrlek_TRQ4CL_40P_C.h"

#include "TableDevice/DeviceRows.h"

using namespace device_rows;
using namespace device_writes;

constinit KParamDef KOrlek_TRQ4CL_40P_C::s_ParamDefs[] = {Id(), SimulationTemperature(), KParamDef::Terminator()};

const KOpPoint KOrlek_TRQ4CL_40P_C::s_OpPoints[] = {KOpPoint::Static(u"VEZUVOR010"), KOpPoint()};

namespace {
constexpr int T = 1;
// Orlek_TRQ9A: NCELL, LGF, PCELL, DTA, RTHSW, INCGATEBARCAP, INCGATEBARIND,
// INCDRAINBARCAP, INCDRAINBARIND, SIMULATION_TEMP.
constexpr KDeviceRow kRows[] = {
    {u"^Orlek_TRQ9A", {1, 2, 3, 4, 4},
     {Const(1, 61), Const(2, 0.000327), Const(3, 4.8e-05), Const(4, 0), Const(5, 1), Const(6, 1), Const(7, 0),
      Const(8, 1), Const(9, 0), Own(10, T)}},
};
}  // namespace

const KDeviceDescription KOrlek_TRQ4CL_40P_C::s_Description{4, 4, 1, kRows};
