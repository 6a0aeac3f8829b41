// The APLAC test plug-in: the APLAC transform first, as the element library
// registers it, then its elements.
#include "test_aplac/AplacTestModels.h"
#include "translat/KAplacTransformRegistration.h"
#include "usercode/KConcreteEleRecord.h"

namespace {
KAplacTransformRegistration g_aplacTransform;
KConcreteEleRecord<KTestAplacResistor> g_restemp(2, 5, 3, u"user\\lumped\\VA:restemp", u"res@test.syf",
                                                 u"Stand-in temperature resistor", u"ZAR", 2, 0x804, 0, 0);
KConcreteEleRecord<KTestAplacPair> g_pair(2, 3, 3, u"user\\lumped\\TEST_APLAC_PAIR", u"agg@test.syf",
                                          u"Two stand-in temperature resistors in series", u"ZAR", 2, 0x804, 0, 0);
}  // namespace
