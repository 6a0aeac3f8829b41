// Registration of the Orlek_TRQ4C_40P device plug-in's elements, in the order
// the simulator is to see them.
#include "Orlek_TRQ4C_40P/KOrlek_TRQ4CL_40P_A1.h"
#include "Orlek_TRQ4C_40P/KOrlek_TRQ4CL_40P_C.h"
#include "Orlek_TRQ4C_40P/KOrlek_TRQ4C_40P_V0p1.h"
#include "TableDevice/DeviceRows.h"
#include "usercode/KConcreteEleRecord.h"

using namespace device_rows;

namespace {
// C++ constructs these records in declaration order within this file, which is the order the file
// comment relies on; here the six-terminal combined element comes first.
KConcreteEleRecord<KOrlek_TRQ4C_40P_V0p1> g_dualPath(6, 3, kNonlinear, u"user\\lumped\\Orlek_TRQ4C_40P_V0p1", kSymbol,
                                                     kDescription, kVendor, kRecordCode, kFlags, 0, 1);
// 4 equals the path's terminals, and 3 equals its s_ParamDefs entries before the terminator: Id,
// ZthEnable and SimulationTemperature.
KConcreteEleRecord<KOrlek_TRQ4CL_40P_A1> g_path(4, 3, kNonlinear, u"user\\lumped\\Orlek_TRQ4CL_40P_A1", kSymbol,
                                                kDescription, kVendor, kRecordCode, kFlags, 0, 1);
// The die has two entries, Id and SimulationTemperature.
KConcreteEleRecord<KOrlek_TRQ4CL_40P_C> g_die(4, 2, kNonlinear, u"user\\lumped\\Orlek_TRQ4CL_40P_C", kSymbol,
                                              kDescription, kVendor, kRecordCode, kFlags, 0, 1);
}  // namespace
