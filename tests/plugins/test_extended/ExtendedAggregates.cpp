#include "test_extended/ExtendedAggregates.h"

namespace {
constexpr int kCapacitance = 1, kResistance = 3, kNone = 15, kString = 16;
const int kTwoPortNodes[] = {1, 2, 0};
}  // namespace

constinit KParamDef KTestExtMultiplied::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, kString, 0, u"X", u"Element ID"),
    KParamDef(u"R", IKParamDef::Real, kResistance, 0, u"50", u"Resistance"),
    KParamDef(u"C", IKParamDef::Real, kCapacitance, 0, u"1e-12", u"Capacitance"),
    KParamDef(u"M", IKParamDef::Real, kNone, 0, u"1", u"Multiplier"),
    KParamDef::Terminator(),
};

KTestExtMultiplied::KTestExtMultiplied()
    : KAgregateNoiseMod(2, 2), m_res(u"RES", &m_firstComponent, 1, 2), m_cap(u"CAP", &m_firstComponent, 2, 0) {}

void KTestExtMultiplied::SetComponentParams(const KIndex& point) {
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
    if (IKParameterData* file = GetParam(1, true)) file->GetString(&path);
    m_block.SetIntParam(1, point, 2);
    m_block.SetStringParam(2, path ? path : u"");
    m_block.SetRealParam(8, point, 300.15);
}

constinit KParamDef KTestExtMissing::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, kString, 0, u"X", u"Element ID"),
    KParamDef::Terminator(),
};

KTestExtMissing::KTestExtMissing() : KAgregateNoiseMod(2, 2), m_missing(u"NO_SUCH_ELEMENT", &m_firstComponent, 1, 2) {}

constinit KParamDef KTestExtNLAgg::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, kString, 0, u"X", u"Element ID"),
    KParamDef::Terminator(),
};

KTestExtNLAgg::KTestExtNLAgg() : KNLAgregateModelEx1(2, 2, 0), m_res(u"RES", &m_firstComponent, 1, 2) {}

void KTestExtNLAgg::SetComponentParams(const KIndex& point) { m_res.SetRealParam(1, point, 100.0); }
