/*
 * Builds the base from an unparsed element name with no nodes, then a ParamSet definition and a
 * data parameter over the base's own parameter array.
 */
#include "Simulate/KModelSubstrate.h"

namespace {
constexpr int kUnitElementIdentifier = 16;
constexpr unsigned kParamSetFlags = 0x22;

// Runs in the member initialiser list, after the base constructor has already created its array.
KParamArray* OwnArray(KModelComponent& component) {
    KParamArray* params = nullptr;
    component.GetParamArray(&params);
    return params;
}
}  // namespace

KModelSubstrate::KModelSubstrate(const char16_t* elementName, KModelComponent** head)
    : KModelComponent(elementName, head, -1, -1, -1, -1, -1, -1, -1, -1, false),
      m_paramSetDef(u"ParamSet", IKParamDef::DataModel, kUnitElementIdentifier, kParamSetFlags, u"",
                    u"A set of parameters for a model"),
      m_paramSet(&m_paramSetDef, nullptr, OwnArray(*this), true, true) {}
