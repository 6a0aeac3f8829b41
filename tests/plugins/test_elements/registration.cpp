// The test plug-in's elements, registered in this order while it loads.
#include "test_elements/TestAggregates.h"
#include "test_elements/TestDevices.h"
#include "test_elements/TestLine.h"
#include "test_elements/TestModels.h"
#include "usercode/KConcreteEleRecord.h"

namespace {
// Each record is a namespace-scope object, so it is built during the plug-in's dynamic
// initialisation, in definition order within this file. The second argument equals the number of
// rows before Terminator() in the class's s_ParamDefs for every such table in this document: 3
// here (ID, R, T), 2 for the capacitor and the inductor, 1 for the core, 3 for the synthesized
// element, 5 for the polynomial branches and 6 for the line.
KConcreteEleRecord<KTestResistor> g_resistor(2, 3, 3, u"user\\lumped\\TEST_RES", u"res@test.syf", u"Test resistor",
                                             u"ZAR", 2, 0x804, 0, 0);
KConcreteEleRecord<KTestCapacitor> g_capacitor(2, 2, 3, u"user\\lumped\\TEST_CAP", u"cap@test.syf", u"Test capacitor",
                                               u"ZAR", 2, 0x804, 0, 0);
KConcreteEleRecord<KTestInductor> g_inductor(2, 2, 3, u"user\\lumped\\TEST_IND", u"ind@test.syf", u"Test inductor",
                                             u"ZAR", 2, 0x804, 0, 0);
// The records whose names begin with an underscore all pass flags 0x4000. Their argument after the
// flags matches the class's branch-name count: 3 here (Vgs, Vds, Vth), 1 for the diode junction
// and 2 for the self-heating core. TEST_NLPOLY and TEST_NLCURRENT also pass 2 with their two
// names.
KConcreteEleRecord<KTestCore> g_core(3, 1, 6, u"user\\lumped\\_TEST_CORE", u"core@test.syf",
                                     u"Verilog-A translation", u"ZAR", 1, 0x4000, 3, 0);
// This record is the only one with a trailing string and with flags 0x20804. It follows g_core,
// whose path ends in the _TEST_CORE that KTestSynth::s_OpPoints names as Core^_TEST_CORE.
KConcreteEleRecord<KTestSynth> g_synth(3, 3, 6, u"user\\lumped\\TEST_SYNTH", u"synth@test.syf",
                                       u"Per-instance nodes", u"ZAR", 1, 0x20804, 0, 1, u"SYNTH");
// TEST_NULL and TEST_THROWS pass a count of 0. Neither class declares s_ParamDefs of its own, and
// KTestThrows's constructor always throws std::runtime_error.
KConcreteEleRecord<KTestNull> g_null(2, 0, 3, u"user\\lumped\\TEST_NULL", u"null@test.syf", u"Null model",
                                     u"ZAR", 2, 0x804, 0, 0);
KConcreteEleRecord<KTestThrows> g_throws(2, 0, 3, u"user\\lumped\\TEST_THROWS", u"throws@test.syf",
                                         u"Failing model", u"ZAR", 2, 0x804, 0, 0);
// The nonlinear records pass 6 and 1 where the linear ones, TEST_LINE and the linear aggregates
// included, pass 3 and 2.
KConcreteEleRecord<KTestNLPoly> g_nlPoly(3, 5, 6, u"user\\lumped\\TEST_NLPOLY", u"nlpoly@test.syf",
                                         u"Two polynomial branches", u"ZAR", 1, 0x804, 2, 0);
KConcreteEleRecord<KTestNLCurrent> g_nlCurrent(3, 3, 6, u"user\\lumped\\TEST_NLCURRENT", u"nlcurrent@test.syf",
                                               u"One polynomial current", u"ZAR", 1, 0x804, 2, 0);
KConcreteEleRecord<KTestAggRC> g_aggRC(2, 3, 3, u"user\\lumped\\TEST_AGG_RC", u"agg@test.syf", u"Series RC aggregate",
                                      u"ZAR", 2, 0x804, 0, 0);
KConcreteEleRecord<KTestAggNet> g_aggNet(2, 4, 3, u"user\\lumped\\TEST_AGG_NET", u"agg@test.syf",
                                         u"Ladder aggregate with component noise", u"ZAR", 2, 0x804, 0, 0);
KConcreteEleRecord<KTestAggGyrator> g_aggGyrator(2, 3, 3, u"user\\lumped\\TEST_AGG_GYR", u"agg@test.syf",
                                                 u"Gyrator pair aggregate", u"ZAR", 2, 0x804, 0, 0);
KConcreteEleRecord<KTestAggNested> g_aggNested(2, 3, 3, u"user\\lumped\\TEST_AGG_NESTED", u"agg@test.syf",
                                               u"Nested aggregates", u"ZAR", 2, 0x804, 0, 0);
KConcreteEleRecord<KTestAggMissing> g_aggMissing(2, 1, 3, u"user\\lumped\\TEST_AGG_MISSING", u"agg@test.syf",
                                                 u"Aggregate with an unknown component", u"ZAR", 2, 0x804, 0, 0);
KConcreteEleRecord<KTestNLAggInner> g_nlAggInner(2, 4, 6, u"user\\lumped\\TEST_NLAGG_INNER", u"agg@test.syf",
                                                 u"Nonlinear aggregate of a polynomial core", u"ZAR", 1, 0x804, 0, 0);
KConcreteEleRecord<KTestNLAgg> g_nlAgg(2, 7, 6, u"user\\lumped\\TEST_NLAGG", u"agg@test.syf",
                                       u"Nested nonlinear aggregates", u"ZAR", 1, 0x804, 0, 0);
// The diode junction is registered before TEST_DIODE, and TEST_DIODE before the divider, pair and
// nest aggregates, which TestDevices.h describes as holding diodes.
KConcreteEleRecord<KTestDiodeCore> g_diodeCore(2, 11, 6, u"user\\lumped\\_TEST_DIODE_CORE", u"diode@test.syf",
                                              u"Diode junction", u"ZAR", 1, 0x4000, 1, 0);
KConcreteEleRecord<KTestDiode> g_diode(2, 12, 6, u"user\\lumped\\TEST_DIODE", u"diode@test.syf",
                                       u"Junction diode with series resistance", u"ZAR", 1, 0x804, 0, 0);
KConcreteEleRecord<KTestDiodeDivider> g_diodeDivider(2, 7, 6, u"user\\lumped\\TEST_DIODE_DIV", u"agg@test.syf",
                                                     u"Diode in a resistor divider", u"ZAR", 1, 0x804, 0, 0);
KConcreteEleRecord<KTestDiodePair> g_diodePair(2, 5, 6, u"user\\lumped\\TEST_DIODE_PAIR", u"agg@test.syf",
                                               u"Two diodes and three resistors", u"ZAR", 1, 0x804, 0, 0);
KConcreteEleRecord<KTestDiodeNest> g_diodeNest(2, 2, 6, u"user\\lumped\\TEST_DIODE_NEST", u"agg@test.syf",
                                               u"Diode pair nested with a diode", u"ZAR", 1, 0x804, 0, 0);
// The floating pair's three components are KNLModelComponent junctions; none is a linear element.
KConcreteEleRecord<KTestFloatingPair> g_floatingPair(2, 3, 6, u"user\\lumped\\TEST_FLOATING_PAIR", u"agg@test.syf",
                                                     u"Junctions that hold their middle by leakage only", u"ZAR", 1,
                                                     0x804, 0, 0);
// _TEST_HOTRES_CORE precedes TEST_HOTRES, whose m_core is the two-branch core and whose third
// terminal is the thermal node.
KConcreteEleRecord<KTestHotResistorCore> g_hotCore(4, 3, 6, u"user\\lumped\\_TEST_HOTRES_CORE", u"hot@test.syf",
                                                   u"Self-heating resistor", u"ZAR", 1, 0x4000, 2, 0);
KConcreteEleRecord<KTestHotResistor> g_hot(3, 4, 6, u"user\\lumped\\TEST_HOTRES", u"hot@test.syf",
                                           u"Resistor heated through a thermal node", u"ZAR", 1, 0x804, 0, 0);
// The six rows match KTestLine's ID, LEN, R, L, C and G.
KConcreteEleRecord<KTestLine> g_line(2, 6, 3, u"user\\lumped\\TEST_LINE", u"line@test.syf",
                                     u"Transmission line written by the line writers", u"ZAR", 2, 0x804, 0, 0);
KConcreteEleRecord<KTestAggCoil> g_aggCoil(2, 3, 3, u"user\\lumped\\TEST_AGG_COIL", u"agg@test.syf",
                                           u"Inductor and resistor in series", u"ZAR", 2, 0x804, 0, 0);
KConcreteEleRecord<KTestAggLadder> g_aggLadder(2, 4, 3, u"user\\lumped\\TEST_AGG_LADDER", u"agg@test.syf",
                                               u"Ladder with ideal shorts at DC", u"ZAR", 2, 0x804, 0, 0);
// TEST_DIODE_LADDER comes last, after TEST_AGG_LADDER and TEST_AGG_RC, which TestDevices.h names
// among its components.
KConcreteEleRecord<KTestDiodeLadder> g_diodeLadder(2, 2, 6, u"user\\lumped\\TEST_DIODE_LADDER", u"agg@test.syf",
                                                   u"Diode behind a ladder with ideal shorts", u"ZAR", 1, 0x804, 0,
                                                   0);
}  // namespace
