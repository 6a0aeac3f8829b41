// Registration of the Orlek_TRQ4E_160 device plug-in's elements, in the order
// the simulator is to see them.
#include "Orlek_TRQ4E_160/KDrel_KRV6_QD4410_P58_209c324_RFLDM_gateresistor_v2_SDD.h"
#include "Orlek_TRQ4E_160/KOrlek_TRQ4E_160_V1p1_SDD.h"
#include "TableDevice/DeviceRows.h"
#include "usercode/KConcreteEleRecord.h"

using namespace device_rows;

namespace {
KConcreteEleRecord<KOrlek_TRQ4E_160_V1p1_SDD> g_device(3, 2, kNonlinear, u"user\\lumped\\Orlek_TRQ4E_160_V1p1",
                                                       kSymbol, kDescription, kVendor, kRecordCode, kFlags, 0, 1);
KConcreteEleRecord<KDrel_KRV6_QD4410_P58_209c324_RFLDM_gateresistor_v2_SDD> g_die(
    3, 2, kNonlinear, u"user\\lumped\\Drel_KRV6_QD4410_P58_209c324_RFLDM_gateresistor_v2", kSymbol, kDescription,
    kVendor, kRecordCode, kFlags, 0, 1);
}  // namespace
