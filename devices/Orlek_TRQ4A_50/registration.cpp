// Registration of the Orlek_TRQ4A_50 device plug-in's elements, in the order
// the simulator is to see them: the die, the bond pad, the bond wires, the
// packaged device.
#include "Orlek_TRQ4A_50/KBB1_DWuq_sym_lossy_RFLDMOS1_SDD.h"
#include "Orlek_TRQ4A_50/KBW_Die2_Wuq_alu5_om2_WCDMA_data_SDD.h"
#include "Orlek_TRQ4A_50/KOrlek_TRQ4A_50_V0p6_SDD.h"
#include "Orlek_TRQ4A_50/Kbondpad_tovrik4_SDD.h"
#include "TableDevice/DeviceRows.h"
#include "usercode/KConcreteEleRecord.h"

using namespace device_rows;

namespace {
// 8 terminals and 5 parameter definitions (Id through the temperature), matching s_Description and
// s_ParamDefs. The 3 matches the three s_BranchNames entries, which only this element declares.
KConcreteEleRecord<KBB1_DWuq_sym_lossy_RFLDMOS1_SDD> g_die(8, 5, kNonlinear,
                                                           u"user\\lumped\\BB1_DWuq_sym_lossy_RFLDMOS1", kSymbol,
                                                           u"ADS translation", kVendor, kRecordCode, kFlags, 3, 1);
// A linear element with 2 terminals and 4 parameter definitions (Id, w, l, temperature); both
// trailing values are 0, as for the bond wires.
KConcreteEleRecord<Kbondpad_tovrik4_SDD> g_pad(2, 4, kLinear, u"user\\lumped\\bondpad_tovrik4", kSymbol,
                                               u"ADS_Translation", kVendor, kRecordCode, kFlags, 0, 0);
// The 18 terminals equal kPorts, the ports of the Touchstone block; the 2 counts Id and the
// temperature.
KConcreteEleRecord<KBW_Die2_Wuq_alu5_om2_WCDMA_data_SDD> g_wires(18, 2, kLinear,
                                                                 u"user\\lumped\\BW_Die2_Wuq_alu5_om2_WCDMA_data",
                                                                 kSymbol, kDescription, kVendor, kRecordCode, kFlags,
                                                                 0, 0);
// 7 terminals and 3 parameter definitions, matching the description. It is registered after the
// die and the bond wires that its rows name.
KConcreteEleRecord<KOrlek_TRQ4A_50_V0p6_SDD> g_device(7, 3, kNonlinear, u"user\\lumped\\Orlek_TRQ4A_50_V0p6", kSymbol,
                                                      kDescription, kVendor, kRecordCode, kFlags, 0, 1);
}  // namespace
