#include "test_aplac/AplacTestModels.h"

#include <stdexcept>

constinit KParamDef KTestAplacResistor::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, 16, 0, u"RT", u"Element ID"),
    KParamDef(u"RO", IKParamDef::Real, 3, 0, u"1", u"Resistance at TR"),
    KParamDef(u"TC1", IKParamDef::Real, 15, 0, u"0", u"First-order temperature coefficient"),
    KParamDef(u"DTA", IKParamDef::Real, 6, 0, u"0", u"Temperature offset"),
    KParamDef(u"SIMULATION_TEMPERATURE", IKParamDef::Real, 6, 1, u"_TEMP", u"Global Temperature"),
    KParamDef::Terminator(),
};

std::complex<double> KTestAplacResistor::ComputeBranchY(const KIndex& point) {
    const double r = GetRealParam(1, point);
    // An RO of 0 would give an infinite admittance, so evaluation throws instead. TC1, DTA and the
    // temperature are never read, so RO 50 gives 0.02 S at any temperature.
    if (r == 0.0) throw std::runtime_error("RO must not be zero");
    return 1.0 / r;
}

constinit KParamDef KTestAplacPair::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, 16, 0, u"X", u"Element ID"),
    KParamDef(u"R1", IKParamDef::Real, 3, 0, u"10", u"First resistance"),
    KParamDef(u"R2", IKParamDef::Real, 3, 0, u"20", u"Second resistance"),
    KParamDef::Terminator(),
};

KTestAplacPair::KTestAplacPair()
    : KAgregateModel(2, 3, true),
      m_first(u"VA:restemp", &m_firstComponent, 2, 1),
      m_second(u"VA:restemp", &m_firstComponent, 1, 3) {}

void KTestAplacPair::SetComponentParams(const KIndex& point) {
    m_first.SetRealParam(1, point, GetRealParam(1, point));
    m_second.SetRealParam(1, point, GetRealParam(2, point));
    for (KModelComponent* component : {&m_first, &m_second}) {
        component->SetRealParam(2, point, 0.0);
        component->SetRealParam(3, point, 0.0);
        component->SetRealParam(4, point, 300.0);
    }
}
