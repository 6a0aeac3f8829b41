// Registration of the Orlek_GNW7B_10 device plug-in's elements, in the order
// the simulator is to see them.
#include "Orlek_GNW7B_10/KOrlek_GNW7B_10_V1p1_SDD.h"
#include "TableDevice/DeviceRows.h"
#include "usercode/KConcreteEleRecord.h"

using namespace device_rows;

namespace {
KConcreteEleRecord<KOrlek_GNW7B_10_V1p1_SDD> g_device(4, 3, kNonlinear, u"user\\lumped\\Orlek_GNW7B_10_V1p1", kSymbol,
                                                      kDescription, kVendor, kRecordCode, kFlags, 0, 1);
}  // namespace
