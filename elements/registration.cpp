// Registration of the element library's elements. Every element record is a
// static object of this one unit, so the order in which the simulator sees
// the elements (a hidden core before the visible element that uses it) does
// not depend on the linker. The elements join as their models are written.

#include "VADaziz/K_VADaziz_VA.h"
#include "VADaziz/KVADaziz_VA.h"
#include "usercode/KConcreteEleRecord.h"

namespace {
// The GaN core: the hidden nine-branch core, then the visible element that
// places it.
KConcreteEleRecord<K_VADaziz_VA> g_VADazizCore(18, 131, 6, u"user\\lumped\\_VADaziz_VA", u"daru@vuvedoz.idu",
                                               u"Describe the element", u"ZAR", 1, 0x4000, 0, 0);
KConcreteEleRecord<KVADaziz_VA> g_VADaziz(5, 156, 6, u"user\\lumped\\VA:VADaziz", u"daru@vuvedoz.idu",
                                          u"Verilog-A translation", u"ZAR", 1, 0x20804, 9, 1);
}  // namespace
