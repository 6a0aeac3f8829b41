// Registration of the element library's elements. Every element record is a
// static object of this one unit, so the order in which the simulator sees
// the elements (a hidden core before the visible element that uses it) does
// not depend on the linker. The elements join as their models are written.
#include "translat/KAplacTransformRegistration.h"

namespace {
// The netlist transform first, before any element record.
KAplacTransformRegistration g_aplacTransform;
}  // namespace
