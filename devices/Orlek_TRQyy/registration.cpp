// Registration of the Orlek_TRQyy device plug-in's elements, in the order
// the simulator is to see them.
#include "Orlek_TRQyy/KOrlek_GNW7A_100_V0p6_SDD.h"
#include "TableDevice/DeviceRows.h"
#include "usercode/KConcreteEleRecord.h"

using namespace device_rows;

namespace {
KConcreteEleRecord<KOrlek_GNW7A_100_V0p6_SDD> g_device(4, 3, kNonlinear, u"user\\lumped\\Orlek_GNW7A_100_V0p6", kSymbol,
                                                       kDescription, kVendor, kRecordCode, kFlags, 0, 1);
}  // namespace
