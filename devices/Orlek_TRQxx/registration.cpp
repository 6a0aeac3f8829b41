// Registration of the Orlek_TRQxx device plug-in's elements, in the order the
// simulator is to see them.
#include "Orlek_TRQxx/KBPad_C_SDD.h"
#include "Orlek_TRQxx/KLRes_Stat_C_SDD.h"
#include "Orlek_TRQxx/KOrlek_TRQ4B_10P_V0p1_SDD.h"
#include "TableDevice/DeviceRows.h"
#include "usercode/KConcreteEleRecord.h"

using namespace device_rows;

namespace {
// The two linear elements come first. This one has five parameter entries, no branch names and a
// final 0, as does the other element without s_OpPoints.
KConcreteEleRecord<KBPad_C_SDD> g_pad(2, 5, kLinear, u"user\\lumped\\BPad_C", kSymbol, kDescription, kVendor,
                                      kRecordCode, kFlags, 0, 0);
// Nine parameter entries, ending with M.
KConcreteEleRecord<KLRes_Stat_C_SDD> g_resistor(3, 9, kLinear, u"user\\lumped\\LRes_Stat_C", kSymbol, kDescription,
                                                kVendor, kRecordCode, kFlags, 0, 0);
// Nonlinear, with four entries and 17 branch names, the length of s_BranchNames.
KConcreteEleRecord<KOrlek_TRQ4B_10P_V0p1_SDD> g_device(15, 4, kNonlinear, u"user\\lumped\\Orlek_TRQ4B_10P_V0p1",
                                                       kSymbol, kDescription, kVendor, kRecordCode, kFlags, 17, 1);
}  // namespace
