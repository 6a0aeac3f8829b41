// Registration of the element library's elements. Every element record is a
// static object of this one unit, so the order in which the simulator sees
// the elements (a hidden core before the visible element that uses it) does
// not depend on the linker. The elements join as their models are written.
#include "CONDT/KINoiseCondModel.h"
#include "DUVUVAV602/KDUVUVAV602_VA.h"
#include "GaN_interconnect/KGaN_interconnect_VA.h"
#include "GaN_interconnect/K_GaN_interconnect_VA.h"
#include "INDQ_Orlek/INDQ_Orlek.h"
#include "INDQ_Tamsel/KINDQ_Tamsel.h"
#include "Orlek_GNW9A_V03/KOrlek_GNW9A_V03.h"
#include "Orlek_RFHFET303/KOrlek_RFHFET303_VA.h"
#include "Orlek_TRQ9A/KOrlek_TRQ9A.h"
#include "Orlek_TRQ9B/KOrlek_TRQ9B_SDD.h"
#include "VADaziz/KVADaziz_VA.h"
#include "VADaziz/K_VADaziz_VA.h"
#include "VEZUVOR010/KVEZUVOR010_VA.h"
#include "Vosk_SDD5P1/KVosk_SDD5P1.h"
#include "Vosk_SDD5P1/KVosk_SDD5P1_I.h"
#include "ldiode/Kldiode_VA.h"
#include "parcap/Kparcap_VA.h"
#include "restemp/K_restemp_VA.h"
#include "restemp/Krestemp_VA.h"
#include "sclimr/K_sclimr_VA.h"
#include "sclimr/Ksclimr_VA.h"
#include "self_heating_ext/K_self_heating_ext_VA.h"
#include "self_heating_ext/Kself_heating_ext_VA.h"
#include "translat/KAplacTransformRegistration.h"
#include "usercode/KConcreteEleRecord.h"

namespace {
// The netlist transform first, before any element record.
KAplacTransformRegistration g_aplacTransform;

KConcreteEleRecord<KINoiseCondModel> g_condt(2, 3, 3, u"Lumped Element\\Resistor\\CONDT", u"daru@vuvedoz.idu",
                                            u"Conductance with noise temperature (Closed Form)", u"ZAR", 2, 0x804, 0,
                                            0);

KConcreteEleRecord<INDQ_Orlek> g_indqOrlek(2, 5, 3, u"Orlek_Ampvault\\INDQ_Orlek", u"daru@vuvedoz.idu",
                                           u"Inductor Q Model for Orlek LDMOS", u"ZAR", 1, 0x800, 0, 0);
KConcreteEleRecord<KINDQ_Tamsel> g_indqTamsel(2, 5, 3, u"Orlek_Ampvault\\INDQ_Tamsel", u"daru@vuvedoz.idu",
                                              u"Inductor Q Model for Tamsel LDMOS", u"ZAR", 1, 0x800, 0, 0);

// The Verilog-A translations: a hidden core (flag 0x4000), then its visible wrapper.
constexpr const char16_t* kSymbol = u"daru@vuvedoz.idu";
constexpr const char16_t* kCoreDescription = u"Describe the element";
constexpr const char16_t* kVaDescription = u"Verilog-A translation";
// The symbol of the LDMOS models and of the composite GaN transistor.
constexpr const char16_t* kLdmosSymbol = u"Orlek_rfldmos_3e2t@Orlek_Ampvault.syf";

// The transistor parameter cards, each on one general transistor model.
KConcreteEleRecord<KOrlek_TRQ9A> g_TRQ9A(5, 11, 6, u"user\\lumped\\Orlek_TRQ9A", kSymbol, kCoreDescription, u"ZAR", 1,
                                        0x804, 0, 1);
KConcreteEleRecord<KOrlek_TRQ9B_SDD> g_TRQ9B(5, 16, 6, u"user\\lumped\\Orlek_TRQ9B", u"Orlek_rfldmos_3e2t",
                                            kVaDescription, u"ZAR", 2, 0x804, 0, 1);
KConcreteEleRecord<KOrlek_GNW9A_V03> g_GNW9A(5, 7, 6, u"user\\lumped\\Orlek_GNW9A_V03", kSymbol, kCoreDescription,
                                            u"ZAR", 1, 0x804, 0, 1);

// The GaN interconnect: the hidden seven-branch core, then the visible
// element of gyrators around it.
KConcreteEleRecord<K_GaN_interconnect_VA> g_GaNInterconnectCore(14, 30, 6, u"user\\lumped\\_GaN_interconnect_VA",
                                                                kSymbol, kCoreDescription, u"ZAR", 1, 0x4000, 0, 0);
KConcreteEleRecord<KGaN_interconnect_VA> g_GaNInterconnect(7, 31, 6, u"user\\lumped\\VA:GaN_interconnect", kSymbol,
                                                           kVaDescription, u"ZAR", 1, 0x804, 7, 1);
// The GaN core: the hidden nine-branch core, then the visible element that
// places it.
KConcreteEleRecord<K_VADaziz_VA> g_VADazizCore(18, 131, 6, u"user\\lumped\\_VADaziz_VA", kSymbol, kCoreDescription,
                                               u"ZAR", 1, 0x4000, 0, 0);
KConcreteEleRecord<KVADaziz_VA> g_VADaziz(5, 156, 6, u"user\\lumped\\VA:VADaziz", kSymbol, kVaDescription, u"ZAR", 1,
                                          0x20804, 9, 1);
// The diode that only the APLAC engine evaluates: a shell here.
KConcreteEleRecord<Kldiode_VA> g_ldiode(3, 17, 6, u"user\\lumped\\VA:ldiode", kSymbol, kVaDescription, u"ZAR", 1,
                                        0x20804, 0, 1);
// The composite GaN transistors.
KConcreteEleRecord<KOrlek_RFHFET303_VA> g_RFHFET303(5, 115, 6, u"user\\lumped\\Orlek_RFHFET303", kLdmosSymbol,
                                                    kVaDescription, u"ZAR", 2, 0x804, 36, 1);
KConcreteEleRecord<KOrlek_RFHFET303en_VA> g_RFHFET303en(6, 115, 6, u"user\\lumped\\Orlek_RFHFET303en", kSymbol,
                                                        kVaDescription, u"ZAR", 2, 0x804, 40, 1);
KConcreteEleRecord<Kparcap_VA> g_parcap(2, 3, 3, u"user\\lumped\\VA:parcap", kSymbol, kVaDescription, u"ZAR", 1, 0x804,
                                        0, 0);
KConcreteEleRecord<K_restemp_VA> g_restempCore(4, 7, 6, u"user\\lumped\\_restemp_VA", kSymbol, kCoreDescription,
                                               u"ZAR", 1, 0x4000, 0, 0);
KConcreteEleRecord<Krestemp_VA> g_restemp(3, 8, 6, u"user\\lumped\\VA:restemp", kSymbol, kVaDescription, u"ZAR", 1,
                                          0x804, 2, 1);
KConcreteEleRecord<K_sclimr_VA> g_sclimrCore(4, 10, 6, u"user\\lumped\\_sclimr_VA", kSymbol, kCoreDescription, u"ZAR",
                                             1, 0x4000, 0, 0);
KConcreteEleRecord<Ksclimr_VA> g_sclimr(3, 11, 6, u"user\\lumped\\VA:sclimr", kSymbol, kVaDescription, u"ZAR", 1,
                                        0x804, 2, 1);
KConcreteEleRecord<K_self_heating_ext_VA> g_selfHeatingCore(6, 10, 6, u"user\\lumped\\_self_heating_ext_VA", kSymbol,
                                                            kCoreDescription, u"ZAR", 1, 0x4000, 0, 0);
KConcreteEleRecord<Kself_heating_ext_VA> g_selfHeating(2, 18, 6, u"user\\lumped\\VA:self_heating_ext", kSymbol,
                                                       kVaDescription, u"ZAR", 1, 0x20804, 3, 1);
KConcreteEleRecord<KVosk_SDD5P1_I> g_sddCore(10, 8, 6, u"user\\lumped\\_Vosk_SDD5P1", u"daru@vuvedoz.idu",
                                             u"Describe the element", u"ZAR", 3, 0, 0, 0);
KConcreteEleRecord<KVosk_SDD5P1> g_sdd(10, 9, 6, u"Orlek_Ampvault\\Vosk_SDD5P1", u"SDD5P@Orlek_Ampvault.syf",
                                       u"Verilog-A translation", u"ZAR", 3, 0x800, 5, 1);
// The LDMOS transistor models that only the APLAC engine evaluates: shells here.
KConcreteEleRecord<KVEZUVOR010_VA> g_VEZUVOR010(5, 144, 6, u"user\\lumped\\VEZUVOR010", kLdmosSymbol, kVaDescription,
                                                u"ZAR", 2, 0x20804, 0, 1);
KConcreteEleRecord<KDUVUVAV602_VA> g_DUVUVAV602(5, 184, 6, u"user\\lumped\\DUVUVAV602", kLdmosSymbol, kVaDescription,
                                                u"ZAR", 2, 0x20804, 0, 1);
}  // namespace
