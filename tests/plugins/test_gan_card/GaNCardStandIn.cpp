#include "test_gan_card/GaNCardStandIn.h"

namespace {
constexpr int kTemperature = 6, kNone = 15, kString = 16;
}  // namespace

constinit KParamDef KGaNCardStandIn::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, kString, 0, u"X", u"Element ID"),
    KParamDef(u"NCELL", IKParamDef::Real, kNone, 0, u"1", u""),
    KParamDef(u"TSUB", IKParamDef::Real, kNone, 0, u"0.0001", u""),
    KParamDef(u"SWRTHEXT", IKParamDef::Real, kNone, 0, u"0", u""),
    KParamDef(u"SWDIO", IKParamDef::Real, kNone, 0, u"1", u""),
    KParamDef(u"DTA", IKParamDef::Real, kNone, 0, u"0", u""),
    KParamDef(u"SIMULATION_TEMP", IKParamDef::Real, kTemperature, 1, u"_TEMP", u"Description"),
    KParamDef::Terminator(),
};

// Five terminals and no internal node: the terminals are nodes 1 to 5.
KGaNCardStandIn::KGaNCardStandIn()
    : KAgregateModel(5, 5, true),
      m_drainSource(u"RES", &m_firstComponent, 1, 3),
      m_gateSource(u"RES", &m_firstComponent, 2, 3),
      m_thermalGround(u"RES", &m_firstComponent, 4, 0) {}

// Each resistor's parameter 1 gets a public class constant, so a check outside the plug-in can
// read the same three values.
void KGaNCardStandIn::SetComponentParams(const KIndex& point) {
    m_drainSource.SetRealParam(1, point, kDrainSource);
    m_gateSource.SetRealParam(1, point, kGateSource);
    m_thermalGround.SetRealParam(1, point, kThermalGround);
}
