// Registration of the element library's elements. Every element record is a
// static object of this one unit, so the order in which the simulator sees
// the elements (a hidden core before the visible element that uses it) does
// not depend on the linker. The elements join as their models are written.
#include "CONDT/KINoiseCondModel.h"
#include "INDQ_Orlek/INDQ_Orlek.h"
#include "INDQ_Tamsel/KINDQ_Tamsel.h"
#include "VADaziz/K_VADaziz_VA.h"
#include "VADaziz/KVADaziz_VA.h"
#include "Vosk_SDD5P1/KVosk_SDD5P1.h"
#include "Vosk_SDD5P1/KVosk_SDD5P1_I.h"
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

// The GaN core: the hidden nine-branch core, then the visible element that
// places it.
KConcreteEleRecord<K_VADaziz_VA> g_VADazizCore(18, 131, 6, u"user\\lumped\\_VADaziz_VA", u"daru@vuvedoz.idu",
                                               u"Describe the element", u"ZAR", 1, 0x4000, 0, 0);
KConcreteEleRecord<KVADaziz_VA> g_VADaziz(5, 156, 6, u"user\\lumped\\VA:VADaziz", u"daru@vuvedoz.idu",
                                          u"Verilog-A translation", u"ZAR", 1, 0x20804, 9, 1);

KConcreteEleRecord<KVosk_SDD5P1_I> g_sddCore(10, 8, 6, u"user\\lumped\\_Vosk_SDD5P1", u"daru@vuvedoz.idu",
                                             u"Describe the element", u"ZAR", 3, 0, 0, 0);
KConcreteEleRecord<KVosk_SDD5P1> g_sdd(10, 9, 6, u"Orlek_Ampvault\\Vosk_SDD5P1", u"SDD5P@Orlek_Ampvault.syf",
                                       u"Verilog-A translation", u"ZAR", 3, 0x800, 5, 1);
}  // namespace
