// Registration of the element library's elements. Every element record is a
// static object of this one unit, so the order in which the simulator sees
// the elements (a hidden core before the visible element that uses it) does
// not depend on the linker. The elements join as their models are written.

#include "GaN_interconnect/K_GaN_interconnect_VA.h"
#include "usercode/KConcreteEleRecord.h"

namespace {
KConcreteEleRecord<K_GaN_interconnect_VA> g_GaN_interconnect_core(
    14, 30, 6, u"user\\lumped\\_GaN_interconnect_VA", u"daru@vuvedoz.idu", u"Describe the element", u"ZAR", 1,
    0x4000, 0, 0);
}  // namespace
