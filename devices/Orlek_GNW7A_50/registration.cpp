// Registration of the Orlek_GNW7A_50 device plug-in's elements, in the order
// the simulator is to see them.
#include "Orlek_GNW7A_50/KOrlek_GNW7A_50_V0p13_SDD.h"
#include "TableDevice/DeviceRows.h"
#include "usercode/KConcreteEleRecord.h"

using namespace device_rows;

namespace {
KConcreteEleRecord<KOrlek_GNW7A_50_V0p13_SDD> g_device(4, 3, kNonlinear, u"user\\lumped\\Orlek_GNW7A_50_V0p13", kSymbol,
                                                       kDescription, kVendor, kRecordCode, kFlags, 0, 1);
}  // namespace
