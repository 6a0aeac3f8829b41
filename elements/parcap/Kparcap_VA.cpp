/*
 * Defines the parcap table and writes its capacitance, C times MULT, to the single CAP component.
 */
#include "parcap/Kparcap_VA.h"

#include "Schematc/Units.h"
#include "Simulate/KConstraintChecker.h"

constinit KParamDef Kparcap_VA::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, PU_String, 0, u"X", u"Element ID"),
    KParamDef(u"C", IKParamDef::Real, PU_None, 0, u"1.000000e-018", u"Description\nC>=0.000000e+000"),
    KParamDef(u"MULT", IKParamDef::Real, PU_None, 0, u"1.000000e+000", u"Description\nMULT>0.000000e+000"),
    KParamDef::Terminator(),
};

Kparcap_VA::Kparcap_VA() : KAgregateNoiseMod(2, 2), m_cap(u"CAP", &m_firstComponent, 1, 2) {}

void Kparcap_VA::SetComponentParams(const KIndex& point) {
    const double values[] = {GetRealParam(1, point), GetRealParam(2, point)};
    // Rows from 1 line up with the values, C then MULT, and the check runs before the write. For
    // example, C 1e-18 with MULT 2 gives 2e-18.
    KConstraintChecker::CheckRows(s_ParamDefs + 1, values, 2);
    // Parameter 1 of CAP is its capacitance.
    m_cap.SetRealParam(1, point, values[0] * values[1]);
}
