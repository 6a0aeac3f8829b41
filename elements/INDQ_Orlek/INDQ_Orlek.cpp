/*
 * Builds a series R-L and a four-stage R-L ladder from L, Q, F and Rdc. At each point
 * SetComponentParams derives the ladder's resistance Rx and inductance Lx and scales every ladder
 * element from them by a fixed factor. The SRL carries Rdc and the rest of the inductance.
 */
#include "INDQ_Orlek/INDQ_Orlek.h"

namespace {
constexpr int kNoUnit = 15, kIdUnit = 16;
// The built-in elements' values: RES 1 ohm, IND 1 henry, SRL 1 ohm and 2 henry.
constexpr int kFirst = 1, kSecond = 2;
}  // namespace

// Rows 1 to 4 are L, Q, F and Rdc, the indices that SetComponentParams reads.
constinit KParamDef INDQ_Orlek::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, kIdUnit, 0, u"X", u"Element ID"),
    KParamDef(u"L", IKParamDef::Real, kNoUnit, 0, u"1e-9", u""),
    KParamDef(u"Q", IKParamDef::Real, kNoUnit, 0, u"10", u""),
    KParamDef(u"F", IKParamDef::Real, kNoUnit, 0, u"1e9", u""),
    KParamDef(u"Rdc", IKParamDef::Real, kNoUnit, 0, u"1", u""),
    KParamDef::Terminator(),
};

INDQ_Orlek::INDQ_Orlek()
    : KAgregateModel(2, 6, true),
      m_l1(u"IND", &m_firstComponent, 4, 3),
      m_series(u"SRL", &m_firstComponent, 5, 4),
      m_l2(u"IND", &m_firstComponent, 3, 2),
      m_l3(u"IND", &m_firstComponent, 2, 1),
      m_l4(u"IND", &m_firstComponent, 1, 6),
      m_r1(u"RES", &m_firstComponent, 4, 3),
      m_r2(u"RES", &m_firstComponent, 4, 2),
      m_r3(u"RES", &m_firstComponent, 4, 1),
      m_r4(u"RES", &m_firstComponent, 4, 6) {}

void INDQ_Orlek::SetComponentParams(const KIndex& point) {
    const double L = GetRealParam(1, point);
    const double Q = GetRealParam(2, point);
    const double F = GetRealParam(3, point);
    const double Rdc = GetRealParam(4, point);

    // w0 = 2 pi F in rad/s.
    const double w0 = F * 6.283185307179586;
    // Rx is the resistance at F that Q demands beyond Rdc. For L = 1e-9, Q = 10, F = 1e9 and Rdc =
    // 0.1: w0 L / Q = 0.6283, so Rx = 0.5283.
    const double Rx = w0 * L / Q - Rdc;
    // With the same numbers, Lx = 0.5283 / 6.2832e9 = 8.41e-11 H, so Lx has the reactance Rx at F.
    const double Lx = Rx / w0;

    m_l1.SetRealParam(kFirst, point, 8.42921 * Lx);
    m_series.SetRealParam(kFirst, point, Rdc);
    // The SRL takes the inductance the ladder does not scale, here 1e-9 - 8.41e-11 = 9.16e-10 H.
    m_series.SetRealParam(kSecond, point, L - Lx);
    m_l2.SetRealParam(kFirst, point, 3.06501 * Lx);
    m_l3.SetRealParam(kFirst, point, 1.08987 * Lx);
    m_l4.SetRealParam(kFirst, point, 0.395321 * Lx);
    m_r1.SetRealParam(kFirst, point, 0.352474 * Rx);
    m_r2.SetRealParam(kFirst, point, 1.085 * Rx);
    m_r3.SetRealParam(kFirst, point, 2.95174 * Rx);
    m_r4.SetRealParam(kFirst, point, 14.224 * Rx);
}
