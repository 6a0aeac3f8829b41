// Registration of the Orlek_GNW7A_200P device plug-in's elements, in the order
// the simulator is to see them.
#include "Orlek_GNW7A_200P/KOrlek_GNW7A_100_V0p6_pp.h"
#include "Orlek_GNW7A_200P/KOrlek_GNW7A_200P_V0p1.h"
#include "TableDevice/DeviceRows.h"
#include "usercode/KConcreteEleRecord.h"

using namespace device_rows;

namespace {
KConcreteEleRecord<KOrlek_GNW7A_100_V0p6_pp> g_path(4, 3, kNonlinear, u"user\\lumped\\Orlek_GNW7A_100_V0p6_pp", kSymbol,
                                                    kDescription, kVendor, kRecordCode, kFlags, 0, 1);
KConcreteEleRecord<KOrlek_GNW7A_200P_V0p1> g_dualPath(6, 3, kNonlinear, u"user\\lumped\\Orlek_GNW7A_200P_V0p1", kSymbol,
                                                      kDescription, kVendor, kRecordCode, kFlags, 0, 1);
}  // namespace
