// Registration of the element library's elements. Every element record is a
// static object of this one unit, so the order in which the simulator sees
// the elements (a hidden core before the visible element that uses it) does
// not depend on the linker. The elements join as their models are written.
#include "INDQ_Orlek/INDQ_Orlek.h"
#include "INDQ_Tamsel/KINDQ_Tamsel.h"
#include "Vosk_SDD5P1/KVosk_SDD5P1.h"
#include "Vosk_SDD5P1/KVosk_SDD5P1_I.h"
#include "translat/KAplacTransformRegistration.h"
#include "usercode/KConcreteEleRecord.h"

namespace {
// The netlist transform first, before any element record.
KAplacTransformRegistration g_aplacTransform;

KConcreteEleRecord<INDQ_Orlek> g_indqOrlek(2, 5, 3, u"Orlek_Ampvault\\INDQ_Orlek", u"daru@vuvedoz.idu",
                                           u"Inductor Q Model for Orlek LDMOS", u"ZAR", 1, 0x800, 0, 0);
KConcreteEleRecord<KINDQ_Tamsel> g_indqTamsel(2, 5, 3, u"Orlek_Ampvault\\INDQ_Tamsel", u"daru@vuvedoz.idu",
                                              u"Inductor Q Model for Tamsel LDMOS", u"ZAR", 1, 0x800, 0, 0);

KConcreteEleRecord<KVosk_SDD5P1_I> g_sddCore(10, 8, 6, u"user\\lumped\\_Vosk_SDD5P1", u"daru@vuvedoz.idu",
                                             u"Describe the element", u"ZAR", 3, 0, 0, 0);
KConcreteEleRecord<KVosk_SDD5P1> g_sdd(10, 9, 6, u"Orlek_Ampvault\\Vosk_SDD5P1", u"SDD5P@Orlek_Ampvault.syf",
                                       u"Verilog-A translation", u"ZAR", 3, 0x800, 5, 1);
}  // namespace
