// The elements of the test plug-in of the device plug-ins' framework build.
#include "test_extended/ExtendedAggregates.h"
#include "usercode/KConcreteEleRecord.h"

namespace {
// The first argument equals each aggregate's terminal count, its base's first argument. The second
// equals the number of rows in its s_ParamDefs before the terminator, ID included: ID, R, C and M
// make 4 here.
KConcreteEleRecord<KTestExtMultiplied> g_multiplied(2, 4, 3, u"user\\lumped\\TEST_EXT_MULT", u"ext@test.syf",
                                                    u"Components with a multiplier", u"ZAR", 2, 0x804, 0, 0);
KConcreteEleRecord<KTestExtNport> g_nport(2, 2, 3, u"user\\lumped\\TEST_EXT_NPORT", u"ext@test.syf",
                                          u"Touchstone block on a node array", u"ZAR", 2, 0x804, 0, 0);
KConcreteEleRecord<KTestExtMissing> g_missing(2, 1, 3, u"user\\lumped\\TEST_EXT_MISSING", u"ext@test.syf",
                                              u"Aggregate with an unknown component", u"ZAR", 2, 0x804, 0, 0);
// In this file only the two KNLAgregateModelEx1 aggregates get 6 as the third argument and 1 where
// the others have 2.
KConcreteEleRecord<KTestExtNLAgg> g_nlAgg(2, 2, 6, u"user\\lumped\\TEST_EXT_NLAGG", u"ext@test.syf",
                                          u"Nonlinear aggregate", u"ZAR", 1, 0x804, 0, 0);
KConcreteEleRecord<KTestAggCoupled> g_aggCoupled(4, 7, 3, u"user\\lumped\\TEST_AGG_COUPLED", u"agg@test.syf",
                                                 u"Two coupled inductors", u"ZAR", 2, 0x804, 0, 0);
KConcreteEleRecord<KTestAggQuad> g_aggQuad(4, 1, 3, u"user\\lumped\\TEST_AGG_QUAD", u"agg@test.syf",
                                           u"Four inductors, every pair coupled", u"ZAR", 2, 0x804, 0, 0);
// The path's last segment, TEST_EXT_PASSIVE, is the element name KTestExtNLNested's m_passive is
// built with.
KConcreteEleRecord<KTestExtPassive> g_passive(2, 2, 3, u"user\\lumped\\TEST_EXT_PASSIVE", u"ext@test.syf",
                                            u"Passive aggregate with a multiplier", u"ZAR", 2, 0x804, 0, 0);
KConcreteEleRecord<KTestExtNLNested> g_nlNested(2, 3, 6, u"user\\lumped\\TEST_EXT_NLNESTED", u"ext@test.syf",
                                                u"Nonlinear aggregate holding a passive one", u"ZAR", 1, 0x804, 0, 0);
}  // namespace
