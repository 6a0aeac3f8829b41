/*
 * Defines the parameter tables, component placement and per-point parameter transfer for eight
 * test aggregates. Each constructor hands its KModelComponent members &m_firstComponent and their
 * node numbers, with node 0 as ground. Each SetComponentParams except KTestExtMissing's runs for a
 * KIndex point. It reads the aggregate's own parameters by row index, with ID as row 0, and writes
 * them or fixed values into the components' parameters by index. Multipliers are not written as
 * parameters: they go to a component through SetMultiplier.
 */
#include "test_extended/ExtendedAggregates.h"

namespace {
// These values only fill the third KParamDef argument, while kFirst and kSecond below serve as
// component parameter indices 1 and 2.
constexpr int kCapacitance = 1, kInductance = 2, kResistance = 3, kNone = 15, kString = 16;
constexpr int kFirst = 1, kSecond = 2;
// Node array for NPORT_F: terminals 1 and 2, then 0 as the reference; its length 3 is passed
// beside it in KTestExtNport's constructor.
const int kTwoPortNodes[] = {1, 2, 0};

// The 100 ohm resistor of the multiplied aggregates, counted m times.
void SetMultipliedResistor(KModelComponent& res, const KIndex& point, double m) {
    res.SetRealParam(kFirst, point, 100.0);
    res.SetMultiplier(m);
}
}  // namespace

// Rows are read by position, so ID is 0, R 1, C 2 and M 3, as SetComponentParams uses them;
// reordering rows breaks that mapping.
constinit KParamDef KTestExtMultiplied::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, kString, 0, u"X", u"Element ID"),
    KParamDef(u"R", IKParamDef::Real, kResistance, 0, u"50", u"Resistance"),
    KParamDef(u"C", IKParamDef::Real, kCapacitance, 0, u"1e-12", u"Capacitance"),
    KParamDef(u"M", IKParamDef::Real, kNone, 0, u"1", u"Multiplier"),
    KParamDef::Terminator(),
};

KTestExtMultiplied::KTestExtMultiplied()
    : KAgregateNoiseMod(2, 2),
      m_res(u"TEST_RES", &m_firstComponent, 1, 2),
      m_cap(u"TEST_CAP", &m_firstComponent, 2, 0) {}

void KTestExtMultiplied::SetComponentParams(const KIndex& point) {
    // M is read once and applied to both components, so with M = 4 the resistor and the capacitor
    // each count four times while R and C pass through unchanged.
    const double m = GetRealParam(3, point);
    m_res.SetRealParam(1, point, GetRealParam(1, point));
    m_cap.SetRealParam(1, point, GetRealParam(2, point));
    m_res.SetMultiplier(m);
    m_cap.SetMultiplier(m);
}

constinit KParamDef KTestExtNport::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, kString, 0, u"X", u"Element ID"),
    KParamDef(u"FILE", IKParamDef::FileName, kNone, 0, u"", u"Touchstone file of two ports"),
    KParamDef::Terminator(),
};

KTestExtNport::KTestExtNport() : KAgregateNoiseMod(2, 2), m_block(u"NPORT_F", &m_firstComponent, kTwoPortNodes, 3, false) {}

void KTestExtNport::SetComponentParams(const KIndex& point) {
    const char16_t* path = nullptr;
    // GetParam may give null; path then stays null and an empty string is written instead of a
    // null pointer.
    if (IKParameterData* file = GetParam(1, true)) file->GetString(&path);
    // SetStringParam takes no point, unlike the integer and real setters, so the file name is the
    // same at every point.
    m_block.SetIntParam(1, point, 2);
    m_block.SetStringParam(2, path ? path : u"");
    m_block.SetRealParam(8, point, 300.15);
}

constinit KParamDef KTestExtMissing::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, kString, 0, u"X", u"Element ID"),
    KParamDef::Terminator(),
};

// SetComponentParams is empty, so nothing is ever written to this component; only its construction
// with the element name takes place.
KTestExtMissing::KTestExtMissing() : KAgregateNoiseMod(2, 2), m_missing(u"NO_SUCH_ELEMENT", &m_firstComponent, 1, 2) {}

constinit KParamDef KTestExtNLAgg::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, kString, 0, u"X", u"Element ID"),
    KParamDef(u"M", IKParamDef::Real, kNone, 0, u"1", u"Multiplier"),
    KParamDef::Terminator(),
};

// Same resistor as KTestExtPassive but under the nonlinear base; both fill it through
// SetMultipliedResistor, so in the shown code they differ only in base class.
KTestExtNLAgg::KTestExtNLAgg() : KNLAgregateModelEx1(2, 2, 0), m_res(u"RES", &m_firstComponent, 1, 2) {}

void KTestExtNLAgg::SetComponentParams(const KIndex& point) {
    SetMultipliedResistor(m_res, point, GetRealParam(1, point));
}

constinit KParamDef KTestExtPassive::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, kString, 0, u"X", u"Element ID"),
    KParamDef(u"M", IKParamDef::Real, kNone, 0, u"1", u"Multiplier"),
    KParamDef::Terminator(),
};

KTestExtPassive::KTestExtPassive() : KAgregateModel(2, 2, true), m_res(u"RES", &m_firstComponent, 1, 2) {}

void KTestExtPassive::SetComponentParams(const KIndex& point) {
    SetMultipliedResistor(m_res, point, GetRealParam(1, point));
}

constinit KParamDef KTestExtNLNested::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, kString, 0, u"X", u"Element ID"),
    KParamDef(u"M", IKParamDef::Real, kNone, 0, u"1", u"Multiplier"),
    KParamDef(u"MI", IKParamDef::Real, kNone, 0, u"1", u"Multiplier inside"),
    KParamDef::Terminator(),
};

KTestExtNLNested::KTestExtNLNested()
    : KNLAgregateModelEx1(2, 2, 0), m_passive(u"TEST_EXT_PASSIVE", &m_firstComponent, 1, 2) {}

void KTestExtNLNested::SetComponentParams(const KIndex& point) {
    // Two multipliers stack: MI becomes the passive aggregate's own M, which it passes to its
    // resistor, while M multiplies the whole component; with M = 2 and MI = 3 the 100 ohm resistor
    // counts six times.
    m_passive.SetRealParam(1, point, GetRealParam(2, point));
    m_passive.SetMultiplier(GetRealParam(1, point));
}

// Coupling nodes 1 and 2, terminals 3 to 6.
constinit KParamDef KTestAggCoupled::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, kString, 0, u"X", u"Element ID"),
    KParamDef(u"R1", IKParamDef::Real, kResistance, 0, u"0.5", u"First resistance"),
    KParamDef(u"L1", IKParamDef::Real, kInductance, 0, u"2e-9", u"First inductance"),
    KParamDef(u"R2", IKParamDef::Real, kResistance, 0, u"0.3", u"Second resistance"),
    KParamDef(u"L2", IKParamDef::Real, kInductance, 0, u"1e-9", u"Second inductance"),
    KParamDef(u"KC", IKParamDef::Real, kNone, 0, u"0.2", u"Coupling factor"),
    KParamDef(u"M", IKParamDef::Real, kInductance, 0, u"0", u"Mutual inductance"),
    KParamDef::Terminator(),
};

// The coils sit on terminal nodes 3 to 6; each INDRK's fifth argument, 1 or 2, matches the
// coupling nodes on which both K and INDM are placed.
KTestAggCoupled::KTestAggCoupled()
    : KAgregateNoiseMod(4, 6),
      m_first(u"INDRK", &m_firstComponent, 3, 4, 1),
      m_second(u"INDRK", &m_firstComponent, 5, 6, 2),
      m_factor(u"K", &m_firstComponent, 1, 2),
      m_mutual(u"INDM", &m_firstComponent, 1, 2) {}

void KTestAggCoupled::SetComponentParams(const KIndex& point) {
    // K gets KC together with both inductances as its parameters 1 to 3, so a change to L1 or L2
    // must reach both the coil and K; INDM gets only M, whose default 0 leaves K as the only
    // coupling.
    const double l1 = GetRealParam(2, point), l2 = GetRealParam(4, point);
    m_first.SetRealParam(kFirst, point, GetRealParam(1, point));
    m_first.SetRealParam(kSecond, point, l1);
    m_second.SetRealParam(kFirst, point, GetRealParam(3, point));
    m_second.SetRealParam(kSecond, point, l2);
    m_factor.SetRealParam(1, point, GetRealParam(5, point));
    m_factor.SetRealParam(2, point, l1);
    m_factor.SetRealParam(3, point, l2);
    m_mutual.SetRealParam(1, point, GetRealParam(6, point));
}

// Coupling nodes 1 to 4, terminals 5 to 8.
constinit KParamDef KTestAggQuad::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, kString, 0, u"X", u"Element ID"),
    KParamDef::Terminator(),
};

namespace {
constexpr double kQuadR[4] = {0.1, 0.2, 0.15, 0.25};
constexpr double kQuadL[4] = {1e-9, 2e-9, 1.5e-9, 0.8e-9};
// Each row names the two coils, 0-based, that m_couplings[p] joins; the constructor places
// coupling p on these indices plus 1, so both orders must stay in step.
constexpr int kQuadPairs[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
constexpr double kQuadK[6] = {0.3, -0.1, 0.05, 0.2, 0.12, -0.25};
}  // namespace

// Coil i runs from terminal node 5 + i to ground with coupling node i + 1.
KTestAggQuad::KTestAggQuad()
    : KAgregateNoiseMod(4, 8),
      m_coils{{u"INDRK", &m_firstComponent, 5, 0, 1},
              {u"INDRK", &m_firstComponent, 6, 0, 2},
              {u"INDRK", &m_firstComponent, 7, 0, 3},
              {u"INDRK", &m_firstComponent, 8, 0, 4}},
      m_couplings{{u"K", &m_firstComponent, 1, 2}, {u"K", &m_firstComponent, 1, 3}, {u"K", &m_firstComponent, 1, 4},
                  {u"K", &m_firstComponent, 2, 3}, {u"K", &m_firstComponent, 2, 4}, {u"K", &m_firstComponent, 3, 4}} {}

void KTestAggQuad::SetComponentParams(const KIndex& point) {
    for (int i = 0; i < 4; ++i) {
        m_coils[i].SetRealParam(kFirst, point, kQuadR[i]);
        m_coils[i].SetRealParam(kSecond, point, kQuadL[i]);
    }
    // For p = 1 the K on coupling nodes 1 and 3 gets factor -0.1 with the inductances 1 nH and 1.5
    // nH of coils 0 and 2.
    for (int p = 0; p < 6; ++p) {
        m_couplings[p].SetRealParam(1, point, kQuadK[p]);
        m_couplings[p].SetRealParam(2, point, kQuadL[kQuadPairs[p][0]]);
        m_couplings[p].SetRealParam(3, point, kQuadL[kQuadPairs[p][1]]);
    }
}

