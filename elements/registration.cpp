// Registration of the element library's elements. Every element record is a
// static object of this one unit, so the order in which the simulator sees
// the elements (a hidden core before the visible element that uses it) does
// not depend on the linker. The elements join as their models are written.
#include "GaN_interconnect/KGaN_interconnect_VA.h"
#include "GaN_interconnect/K_GaN_interconnect_VA.h"
#include "VADaziz/KVADaziz_VA.h"
#include "VADaziz/K_VADaziz_VA.h"
#include "parcap/Kparcap_VA.h"
#include "restemp/K_restemp_VA.h"
#include "restemp/Krestemp_VA.h"
#include "sclimr/K_sclimr_VA.h"
#include "sclimr/Ksclimr_VA.h"
#include "self_heating_ext/K_self_heating_ext_VA.h"
#include "self_heating_ext/Kself_heating_ext_VA.h"
#include "usercode/KConcreteEleRecord.h"

namespace {
// The Verilog-A translations: a hidden core (flag 0x4000), then its visible wrapper.
constexpr const char16_t* kSymbol = u"daru@vuvedoz.idu";
constexpr const char16_t* kCoreDescription = u"Describe the element";
constexpr const char16_t* kVaDescription = u"Verilog-A translation";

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
}  // namespace
