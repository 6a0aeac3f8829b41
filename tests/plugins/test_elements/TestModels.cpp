#include "test_elements/TestModels.h"

#include <stdexcept>

constinit KParamDef KTestResistor::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, 16, 0, u"X", u"Element ID"),
    KParamDef(u"R", IKParamDef::Real, 3, 0, u"5.000000e+001", u"Resistance"),
    KParamDef(u"T", IKParamDef::Real, 6, 1, u"_TEMP", u"Global Temperature"),
    KParamDef::Terminator(),
};

std::complex<double> KTestResistor::ComputeBranchY(const KIndex& point) {
    const double r = GetRealParam(1, point);
    if (r == 0.0) throw std::runtime_error("R must not be zero");
    return 1.0 / r;
}

constinit KParamDef KTestCore::s_ParamDefs[] = {
    KParamDef(u"VTO", IKParamDef::Real, 15, 0, u"-(1.000000e+000)", u"Description\nVTO<=0.000000e+000"),
    KParamDef::Terminator(),
};
const char16_t* const KTestCore::s_BranchNames[] = {u"Vgs", u"Vds", u"Vth"};
const KOpPoint KTestCore::s_OpPoints[] = {KOpPoint()};

constinit KParamDef KTestSynth::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, 16, 0, u"X", u"Element ID"),
    KParamDef(u"NODES", IKParamDef::Integer, 15, 0, u"3", u"Description"),
    KParamDef(u"CNTACT_1", IKParamDef::Integer, 15, IKParamDef::SynthesizedSwitch, u"1", u"Description"),
    KParamDef::Terminator(),
};
const KOpPoint KTestSynth::s_OpPoints[] = {KOpPoint::Static(u"Core^_TEST_CORE"), KOpPoint()};

bool KTestSynth::OnSynthParameters(double* values, void*) {
    if (!values) throw std::runtime_error("no parameter values");
    values[2] = values[1] > 2 ? 1.0 : 0.0;  // the contact exists for three nodes or more
    return values[1] > 0;
}

bool KTestSynth::OnSetupDynamicModel(void*, IKDynamicModelInstance* instance) {
    return instance && instance->SetNumbNodes(3) == S_OK;
}

void* KTestSynth::OnGetDynamicModelData(void*, void*, void*) { return nullptr; }

KTestThrows::KTestThrows() { throw std::runtime_error("construction failed"); }
