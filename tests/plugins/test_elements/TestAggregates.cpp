/*
 * Each aggregate declares its parameter table, wires its components to node numbers in the
 * constructor, and in SetComponentParams copies or scales its own values onto those components for
 * one sweep point. A component is built from an element name, the shared m_firstComponent and its
 * nodes, with 0 for ground. The base-class arguments match the terminal and node counts, as (2, 3)
 * for two terminals among three nodes. Some components name another test aggregate, which then
 * reads values by that aggregate's own indexes. Index 1 of GetRealParam is the first row after ID.
 */
#include "test_elements/TestAggregates.h"

namespace {
// Quantity kinds passed as the third KParamDef argument; kString marks the ID row.
constexpr int kCapacitance = 1, kInductance = 2, kResistance = 3, kConductance = 4, kString = 16;

// Index 1 of every built-in two-terminal element (and of the test resistor and
// capacitor) is its first value, 2 its second.
constexpr int kFirst = 1, kSecond = 2;
}  // namespace

constinit KParamDef KTestAggRC::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, kString, 0, u"X", u"Element ID"),
    KParamDef(u"R", IKParamDef::Real, kResistance, 0, u"50", u"Resistance"),
    KParamDef(u"C", IKParamDef::Real, kCapacitance, 0, u"1e-12", u"Capacitance"),
    KParamDef::Terminator(),
};

KTestAggRC::KTestAggRC()
    : KAgregateModel(2, 3, true),
      m_res(u"TEST_RES", &m_firstComponent, 1, 3),
      m_cap(u"TEST_CAP", &m_firstComponent, 2, 1) {}

// R, index 1, becomes TEST_RES's value and C, index 2, becomes TEST_CAP's, so the defaults give 50
// ohm in series with 1 pF.
void KTestAggRC::SetComponentParams(const KIndex& point) {
    m_res.SetRealParam(kFirst, point, GetRealParam(1, point));
    m_cap.SetRealParam(kFirst, point, GetRealParam(2, point));
}

// Internal nodes 1 to 3, terminals 4 and 5:
//   4 -SRL(R, L)- 1 -RES(R)- 2 -IND(L)- 3 -SRC(R/2, C)- 5
//   CAP(C) from 1 and from 3 to ground, RES(10 R) from 2 to ground.
constinit KParamDef KTestAggNet::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, kString, 0, u"X", u"Element ID"),
    KParamDef(u"R", IKParamDef::Real, kResistance, 0, u"10", u"Resistance"),
    KParamDef(u"L", IKParamDef::Real, kInductance, 0, u"2e-9", u"Inductance"),
    KParamDef(u"C", IKParamDef::Real, kCapacitance, 0, u"1e-12", u"Capacitance"),
    KParamDef::Terminator(),
};

KTestAggNet::KTestAggNet()
    : KAgregateNoiseMod(2, 5),
      m_input(u"SRL", &m_firstComponent, 4, 1),
      m_shunt1(u"CAP", &m_firstComponent, 1, 0),
      m_series(u"RES", &m_firstComponent, 1, 2),
      m_coil(u"IND", &m_firstComponent, 2, 3),
      m_shunt2(u"CAP", &m_firstComponent, 3, 0),
      m_output(u"SRC", &m_firstComponent, 3, 5),
      m_leak(u"RES", &m_firstComponent, 2, 0) {}

// With the defaults R 10, L 2e-9, C 1e-12: SRL gets 10 ohm and 2 nH, RES 10 ohm, IND 2 nH, both
// CAPs 1 pF, SRC 5 ohm and 1 pF, and the leak to ground 100 ohm.
void KTestAggNet::SetComponentParams(const KIndex& point) {
    const double r = GetRealParam(1, point), l = GetRealParam(2, point), c = GetRealParam(3, point);
    m_input.SetRealParam(kFirst, point, r);
    m_input.SetRealParam(kSecond, point, l);
    m_shunt1.SetRealParam(kFirst, point, c);
    m_series.SetRealParam(kFirst, point, r);
    m_coil.SetRealParam(kFirst, point, l);
    m_shunt2.SetRealParam(kFirst, point, c);
    m_output.SetRealParam(kFirst, point, r / 2);
    m_output.SetRealParam(kSecond, point, c);
    m_leak.SetRealParam(kFirst, point, 10 * r);
}

// Internal node 1, terminals 2 and 3.
constinit KParamDef KTestAggGyrator::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, kString, 0, u"X", u"Element ID"),
    KParamDef(u"R", IKParamDef::Real, kResistance, 0, u"50", u"Gyration resistance"),
    KParamDef(u"C", IKParamDef::Real, kCapacitance, 0, u"1e-12", u"Capacitance"),
    KParamDef::Terminator(),
};

KTestAggGyrator::KTestAggGyrator()
    : KAgregateModel(2, 3, true),
      m_first(u"GYR8R", &m_firstComponent, 2, 0, 1, 0),
      m_cap(u"CAP", &m_firstComponent, 1, 0),
      m_second(u"GYR8R", &m_firstComponent, 1, 0, 3, 0) {}

void KTestAggGyrator::SetComponentParams(const KIndex& point) {
    m_first.SetRealParam(kFirst, point, GetRealParam(1, point));
    m_cap.SetRealParam(kFirst, point, GetRealParam(2, point));
    m_second.SetRealParam(kFirst, point, GetRealParam(1, point));
}

// Internal node 1, terminals 2 and 3: 2 -TEST_AGG_RC- 1 -TEST_AGG_RC- 3, TEST_RES from 1 to ground.
constinit KParamDef KTestAggNested::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, kString, 0, u"X", u"Element ID"),
    KParamDef(u"R", IKParamDef::Real, kResistance, 0, u"50", u"Resistance"),
    KParamDef(u"C", IKParamDef::Real, kCapacitance, 0, u"1e-12", u"Capacitance"),
    KParamDef::Terminator(),
};

// TEST_AGG_RC is the aggregate above, so indexes 1 and 2 on m_left and m_right are its own R and
// C, not a built-in element's first and second values.
KTestAggNested::KTestAggNested()
    : KAgregateModel(2, 3, true),
      m_left(u"TEST_AGG_RC", &m_firstComponent, 2, 1),
      m_shunt(u"TEST_RES", &m_firstComponent, 1, 0),
      m_right(u"TEST_AGG_RC", &m_firstComponent, 1, 3) {}

// With the defaults each RC half is 50 ohm with 1 pF, and the shunt at node 1 is 2 × 50 = 100 ohm.
void KTestAggNested::SetComponentParams(const KIndex& point) {
    for (KModelComponent* rc : {&m_left, &m_right}) {
        rc->SetRealParam(1, point, GetRealParam(1, point));
        rc->SetRealParam(2, point, GetRealParam(2, point));
    }
    m_shunt.SetRealParam(kFirst, point, 2 * GetRealParam(1, point));
}

constinit KParamDef KTestAggCoil::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, kString, 0, u"X", u"Element ID"),
    KParamDef(u"L", IKParamDef::Real, kInductance, 0, u"3e-9", u"Inductance"),
    KParamDef(u"R", IKParamDef::Real, kResistance, 0, u"5", u"Resistance"),
    KParamDef::Terminator(),
};

KTestAggCoil::KTestAggCoil()
    : KAgregateModel(2, 3, true), m_coil(u"IND", &m_firstComponent, 2, 1), m_res(u"RES", &m_firstComponent, 1, 3) {}

// Here L is index 1 and R index 2, the reverse of TEST_AGG_RC's order; the defaults give 3 nH and
// 5 ohm.
void KTestAggCoil::SetComponentParams(const KIndex& point) {
    m_coil.SetRealParam(kFirst, point, GetRealParam(1, point));
    m_res.SetRealParam(kFirst, point, GetRealParam(2, point));
}

constinit KParamDef KTestAggLadder::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, kString, 0, u"X", u"Element ID"),
    KParamDef(u"L", IKParamDef::Real, kInductance, 0, u"1e-9", u"Inductance"),
    KParamDef(u"R", IKParamDef::Real, kResistance, 0, u"20", u"Resistance"),
    KParamDef(u"C", IKParamDef::Real, kCapacitance, 0, u"1e-12", u"Capacitance"),
    KParamDef::Terminator(),
};

KTestAggLadder::KTestAggLadder()
    : KAgregateModel(2, 4, true),
      m_lead(u"SRL", &m_firstComponent, 3, 1),
      m_coil(u"IND", &m_firstComponent, 1, 2),
      m_res(u"RES", &m_firstComponent, 1, 2),
      m_tail(u"TEST_AGG_COIL", &m_firstComponent, 2, 4),
      m_cap(u"CAP", &m_firstComponent, 2, 0) {}

// With the defaults L 1e-9 and R 20: SRL is 0 ohm and 1 nH, IND is 2 nH beside RES 20 ohm, the
// tail is 3 nH and 5 ohm, and CAP is 1 pF. At DC the SRL and IND are shorts and the CAP is open,
// so only the tail's R / 4 = 5 ohm remains.
void KTestAggLadder::SetComponentParams(const KIndex& point) {
    const double l = GetRealParam(1, point), r = GetRealParam(2, point);
    m_lead.SetRealParam(kFirst, point, 0.0);
    m_lead.SetRealParam(kSecond, point, l);
    m_coil.SetRealParam(kFirst, point, 2 * l);
    m_res.SetRealParam(kFirst, point, r);
    m_tail.SetRealParam(1, point, 3 * l);
    m_tail.SetRealParam(2, point, r / 4);
    m_cap.SetRealParam(kFirst, point, GetRealParam(3, point));
}

constinit KParamDef KTestAggMissing::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, kString, 0, u"X", u"Element ID"),
    KParamDef::Terminator(),
};

// Two nodes and two terminals leave no internal node, so RES and the missing element both join the
// terminals directly. Only the resistor is given a value, a fixed 50 ohm.
KTestAggMissing::KTestAggMissing()
    : KAgregateModel(2, 2, true),
      m_res(u"RES", &m_firstComponent, 1, 2),
      m_missing(u"NO_SUCH_ELEMENT", &m_firstComponent, 1, 2) {}

void KTestAggMissing::SetComponentParams(const KIndex& point) { m_res.SetRealParam(kFirst, point, 50.0); }

constinit KParamDef KTestNLAggInner::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, kString, 0, u"X", u"Element ID"),
    KParamDef(u"G", IKParamDef::Real, kConductance, 0, u"0.02", u"Small-signal conductance of each branch"),
    KParamDef(u"C", IKParamDef::Real, kCapacitance, 0, u"1e-12", u"Charge coefficient"),
    KParamDef(u"R", IKParamDef::Real, kResistance, 0, u"100", u"Resistance to ground"),
    KParamDef::Terminator(),
};

// Each _VSAMP's last argument is the branch number the header gives its voltage: 1 for V(1, 3) and
// 2 for V(3, 2).
KTestNLAggInner::KTestNLAggInner()
    : KNLAgregateModelEx1(2, 3, 0),
      m_sampleA(u"_VSAMP", &m_firstComponent, 1, 3, 1),
      m_sampleB(u"_VSAMP", &m_firstComponent, 3, 2, 2),
      m_core(u"TEST_NLPOLY", &m_firstComponent, 1, 3, 1, 2),
      m_leak(u"RES", &m_firstComponent, 3, 0) {}

void KTestNLAggInner::SetComponentParams(const KIndex& point) {
    // TEST_NLPOLY: 1 G, 2 K3, 3 A, 4 C.
    m_core.SetRealParam(1, point, GetRealParam(1, point));
    // K3 and A are fixed at 2 and 3, so only G and C reach the core from outside. The defaults
    // give G 0.02 S, C 1 pF and a 100 ohm leak.
    m_core.SetRealParam(2, point, 2.0);
    m_core.SetRealParam(3, point, 3.0);
    m_core.SetRealParam(4, point, GetRealParam(2, point));
    m_leak.SetRealParam(kFirst, point, GetRealParam(3, point));
}

constinit KParamDef KTestNLAgg::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, kString, 0, u"X", u"Element ID"),
    KParamDef(u"G", IKParamDef::Real, kConductance, 0, u"0.02", u"Conductance of the inner branches"),
    KParamDef(u"C", IKParamDef::Real, kCapacitance, 0, u"1e-12", u"Charge coefficient of the inner branches"),
    KParamDef(u"R", IKParamDef::Real, kResistance, 0, u"100", u"Inner resistance to ground"),
    KParamDef(u"CP", IKParamDef::Real, kCapacitance, 0, u"2e-12", u"Shunt capacitance"),
    KParamDef(u"RL", IKParamDef::Real, kResistance, 0, u"30", u"Shunt coil resistance"),
    KParamDef(u"LL", IKParamDef::Real, kInductance, 0, u"2e-9", u"Shunt coil inductance"),
    KParamDef::Terminator(),
};
// One static operating point, named exactly as m_sensor is, followed by a default-constructed
// KOpPoint that closes the array.
const KOpPoint KTestNLAgg::s_OpPoints[] = {KOpPoint::Static(u"S1^ISENSE"), KOpPoint()};

// The part before ^ names the instance, S1 being the header's sensor. The two inner aggregates use
// one element under the names A and B.
KTestNLAgg::KTestNLAgg()
    : KNLAgregateModelEx1(2, 5, 0),
      m_sensor(u"S1^ISENSE", &m_firstComponent, 1, 3, 5),
      m_first(u"A^TEST_NLAGG_INNER", &m_firstComponent, 3, 4),
      m_second(u"B^TEST_NLAGG_INNER", &m_firstComponent, 4, 2),
      m_cap(u"CAP", &m_firstComponent, 4, 0),
      m_coil(u"SRL", &m_firstComponent, 4, 0) {}

// Indexes 1 to 3 (G, C, R) follow TEST_NLAGG_INNER's own order, so both inner aggregates get them
// unchanged. CP goes to the CAP, and RL and LL to the SRL's first and second values: 2 pF, 30 ohm
// and 2 nH with the defaults.
void KTestNLAgg::SetComponentParams(const KIndex& point) {
    for (KModelComponent* inner : {&m_first, &m_second})
        for (int i = 1; i <= 3; ++i) inner->SetRealParam(i, point, GetRealParam(i, point));
    m_cap.SetRealParam(kFirst, point, GetRealParam(4, point));
    m_coil.SetRealParam(kFirst, point, GetRealParam(5, point));
    m_coil.SetRealParam(kSecond, point, GetRealParam(6, point));
}
