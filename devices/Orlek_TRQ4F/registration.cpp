// Registration of the Orlek_TRQ4F device plug-in's elements, in the order the
// simulator is to see them.
#include "Orlek_TRQ4F/KOrlek_TRQ4F_C2_SDD.h"
#include "Orlek_TRQ4F/KOrlek_TRQ4F_V0p4_SDD.h"
#include "TableDevice/DeviceRows.h"
#include "usercode/KConcreteEleRecord.h"

using namespace device_rows;

namespace {
KConcreteEleRecord<KOrlek_TRQ4F_C2_SDD> g_die(4, 2, kNonlinear, u"user\\lumped\\Orlek_TRQ4F_C2", kSymbol, kDescription,
                                              kVendor, kRecordCode, kFlags, 0, 1);
KConcreteEleRecord<KOrlek_TRQ4F_V0p4_SDD> g_path(4, 3, kNonlinear, u"user\\lumped\\Orlek_TRQ4F_V0p4", kSymbol,
                                                 kDescription, kVendor, kRecordCode, kFlags, 0, 1);
}  // namespace
