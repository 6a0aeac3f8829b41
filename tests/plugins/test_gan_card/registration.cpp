// The stand-in card, registered under the GaN card's element name: load it
// in place of the element library.
#include "test_gan_card/GaNCardStandIn.h"
#include "usercode/KConcreteEleRecord.h"

namespace {
KConcreteEleRecord<KGaNCardStandIn> g_card(5, 7, 3, u"user\\lumped\\Orlek_GNW9A_V03", u"card@test.syf",
                                           u"Linear stand-in of the GaN card", u"ZAR", 1, 0x804, 0, 1);
}  // namespace
