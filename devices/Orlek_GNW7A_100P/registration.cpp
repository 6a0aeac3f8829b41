// Registration of the Orlek_GNW7A_100P device plug-in's elements, in the order
// the simulator is to see them.
#include "Orlek_GNW7A_100P/KOrlek_GNW7A_100P_V1p0.h"
#include "Orlek_GNW7A_100P/KOrlek_GNW7A_50_V0p13_PP.h"
#include "TableDevice/DeviceRows.h"
#include "usercode/KConcreteEleRecord.h"

using namespace device_rows;

namespace {
KConcreteEleRecord<KOrlek_GNW7A_50_V0p13_PP> g_path(4, 3, kNonlinear, u"user\\lumped\\Orlek_GNW7A_50_V0p13_PP", kSymbol,
                                                    kDescription, kVendor, kRecordCode, kFlags, 0, 1);
KConcreteEleRecord<KOrlek_GNW7A_100P_V1p0> g_dualPath(6, 3, kNonlinear, u"user\\lumped\\Orlek_GNW7A_100P_V1p0", kSymbol,
                                                      kDescription, kVendor, kRecordCode, kFlags, 0, 1);
}  // namespace
