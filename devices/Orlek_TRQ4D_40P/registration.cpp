// Registration of the Orlek_TRQ4D_40P device plug-in's elements, in the order
// the simulator is to see them.
#include "Orlek_TRQ4D_40P/KOrlek_TRQ4D_40P_A_SDD.h"
#include "Orlek_TRQ4D_40P/KOrlek_TRQ4D_40P_C_SDD.h"
#include "Orlek_TRQ4D_40P/KOrlek_TRQ4D_40P_V0p1_SDD.h"
#include "TableDevice/DeviceRows.h"
#include "usercode/KConcreteEleRecord.h"

using namespace device_rows;

namespace {
// The first two arguments equal the path's terminals and its s_ParamDefs entries before the
// terminator. The registered name drops the _SDD suffix and is the type the combined element's
// rows name after ^.
KConcreteEleRecord<KOrlek_TRQ4D_40P_A_SDD> g_path(4, 3, kNonlinear, u"user\\lumped\\Orlek_TRQ4D_40P_A", kSymbol,
                                                  kDescription, kVendor, kRecordCode, kFlags, 0, 1);
// This is the die that the path's X4^Orlek_TRQ4D_40P_C row names.
KConcreteEleRecord<KOrlek_TRQ4D_40P_C_SDD> g_die(4, 2, kNonlinear, u"user\\lumped\\Orlek_TRQ4D_40P_C", kSymbol,
                                                 kDescription, kVendor, kRecordCode, kFlags, 0, 1);
// Declared last, so it is constructed after the path and die it is built from; it takes six
// terminals and three parameter entries.
KConcreteEleRecord<KOrlek_TRQ4D_40P_V0p1_SDD> g_dualPath(6, 3, kNonlinear, u"user\\lumped\\Orlek_TRQ4D_40P_V0p1",
                                                         kSymbol, kDescription, kVendor, kRecordCode, kFlags, 0, 1);
}  // namespace
