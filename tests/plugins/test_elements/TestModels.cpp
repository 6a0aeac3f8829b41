/*
 * Defines the parameter tables and evaluation code of the test models. The resistor, capacitor and
 * inductor each return one branch admittance per sweep point. The synthesized element answers its
 * callbacks statically. The polynomial models first copy their parameters into members in
 * DeviceSetup. Their templated equations then read those members, so setup for an operating point
 * has to run before DeviceEval or DeviceEvalN. The same template serves both KNLVar and KNLVar_N.
 * Noise is built from shot densities 2 q |I| per time sample.
 */
#include "test_elements/TestModels.h"

#include <cmath>
#include <stdexcept>

// Rows count from ID at 0, so R is row 1 and T is row 2, which matches GetTempParamIndex().
constinit KParamDef KTestResistor::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, 16, 0, u"X", u"Element ID"),
    KParamDef(u"R", IKParamDef::Real, 3, 0, u"5.000000e+001", u"Resistance"),
    KParamDef(u"T", IKParamDef::Real, 6, 1, u"_TEMP", u"Global Temperature"),
    KParamDef::Terminator(),
};

std::complex<double> KTestResistor::ComputeBranchY(const KIndex& point) {
    const double r = GetRealParam(1, point);
    // A zero R throws instead of returning an infinite conductance.
    if (r == 0.0) throw std::runtime_error("R must not be zero");
    return 1.0 / r;
}

namespace {
constexpr double kTwoPi = 6.283185307179586;
}  // namespace

constinit KParamDef KTestCapacitor::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, 16, 0, u"X", u"Element ID"),
    KParamDef(u"C", IKParamDef::Real, 1, 0, u"1e-12", u"Capacitance"),
    KParamDef::Terminator(),
};

std::complex<double> KTestCapacitor::ComputeBranchY(const KIndex& point) {
    // Y = j 2 pi f C, which is 0 at 0 Hz. For example, 1 pF at 1 GHz gives 6.283e-3 S.
    return {0.0, kTwoPi * GetFrequency(point) * GetRealParam(1, point)};
}

constinit KParamDef KTestInductor::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, 16, 0, u"X", u"Element ID"),
    KParamDef(u"L", IKParamDef::Real, 2, 0, u"1e-9", u"Inductance"),
    KParamDef::Terminator(),
};

std::complex<double> KTestInductor::ComputeBranchY(const KIndex& point) {
    const double x = kTwoPi * GetFrequency(point) * GetRealParam(1, point);
    // A short at 0 Hz (or of no inductance) has no admittance.
    if (x == 0.0) throw std::runtime_error("the inductor has no admittance at 0 Hz or with L = 0");
    // Y = 1/(j x) = -j/x. For example, 1 nH at 1 GHz gives x of about 6.283 and Y of about -0.159j
    // S.
    return {0.0, -1.0 / x};
}

// The table has no ID row, so VTO is row 0. s_BranchNames has three entries and s_OpPoints a
// single default KOpPoint.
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
    // values[1] is NODES and values[2] is CNTACT_1. NODES = 3 writes 1.0, and NODES = 2 writes
    // 0.0.
    values[2] = values[1] > 2 ? 1.0 : 0.0;  // the contact exists for three nodes or more
    // values[2] is written even when NODES <= 0 makes the call return false.
    return values[1] > 0;
}

bool KTestSynth::OnSetupDynamicModel(void*, IKDynamicModelInstance* instance) {
    // A null instance gives false. Otherwise the node count is always 3, whatever NODES holds, and
    // the result is true only on S_OK.
    return instance && instance->SetNumbNodes(3) == S_OK;
}

void* KTestSynth::OnGetDynamicModelData(void*, void*, void*) { return nullptr; }

KTestThrows::KTestThrows() { throw std::runtime_error("construction failed"); }

namespace {
constexpr double kElementaryCharge = 1.602176634e-19;
}  // namespace

constinit KParamDef KTestNLPoly::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, 16, 0, u"X", u"Element ID"),
    KParamDef(u"G", IKParamDef::Real, 4, 0, u"0.5", u"Linear conductance"),
    KParamDef(u"K3", IKParamDef::Real, 15, 0, u"2", u"Cubic coefficient of branch 1"),
    KParamDef(u"A", IKParamDef::Real, 15, 0, u"3", u"Coupling coefficient of branch 2"),
    KParamDef(u"C", IKParamDef::Real, 5, 0, u"1e-12", u"Charge coefficient"),
    KParamDef::Terminator(),
};
const char16_t* const KTestNLPoly::s_BranchNames[] = {u"GS", u"DS"};

void KTestNLPoly::DeviceSetup(int opIndex) {
    // Rows 1 to 4 are G, K3, A and C, read at the operating point's sweep point.
    const KIndex point = SweepPointOf(opIndex);
    m_g = GetRealParam(1, point);
    m_k3 = GetRealParam(2, point);
    m_a = GetRealParam(3, point);
    m_c = GetRealParam(4, point);
}

template <class T>
void KTestNLPoly::Equations(const T* v, T* i, T* q) const {
    // Branches are addressed as [1] and [2]. For example, with the defaults G 0.5 and K3 2 at V1 =
    // 1, I1 = 0.5 + 2 = 2.5.
    i[1] = m_g * v[1] + m_k3 * (v[1] * v[1] * v[1]);
    i[2] = m_a * (v[1] * v[2]) + m_g * v[2];
    // When q is null only the currents are written.
    if (q) {
        q[1] = m_c * (v[1] * v[1]);
        q[2] = m_c * v[2];
    }
}

// Each branch's density 2 q |I| (A^2/Hz) through the framework's noise row:
// normalised to 4kT0, with the per-sample modulation.
void KTestNLPoly::EvalNoise(int, KRealMatrix& I, KRealMatrix&, KReal3DArray&, KReal3DArray&, KRealMatrix&,
                            KRealVector& frequencies, KCmplx3DArray& perFrequency, KReal3DArray& perSample) {
    const auto [nb, nTime] = I.GetExtents();
    for (int b = 1; b <= nb; ++b) {
        KRealVector shot(nTime);
        // For example, 1 mA gives 2 * 1.602e-19 * 1e-3, about 3.2e-22 A^2/Hz.
        for (int t = 1; t <= nTime; ++t) shot(t) = 2 * kElementaryCharge * std::fabs(I(b, t));
        // Writes row b of perFrequency and perSample from that branch's samples.
        ComputeFlickerNoiseRow(b, shot, 0.0, frequencies, perFrequency, perSample);
    }
}

constinit KParamDef KTestNLCurrent::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, 16, 0, u"X", u"Element ID"),
    KParamDef(u"G", IKParamDef::Real, 15, 0, u"0.25", u"Coefficient of V1 V2"),
    KParamDef(u"K3", IKParamDef::Real, 15, 0, u"2", u"Cubic coefficient of V2"),
    KParamDef::Terminator(),
};
const char16_t* const KTestNLCurrent::s_BranchNames[] = {u"CTRL", u"OUT"};

void KTestNLCurrent::DeviceSetup(int opIndex) {
    const KIndex point = SweepPointOf(opIndex);
    m_g = GetRealParam(1, point);
    m_k3 = GetRealParam(2, point);
}

template <class T>
T KTestNLCurrent::Current(const T* v) const {
    // Here branches are addressed as v[0] and v[1]. For example, G 0.25, K3 2, V1 = 2 and V2 = 1
    // give 0.5 + 2 = 2.5.
    return m_g * (v[0] * v[1]) + m_k3 * (v[1] * v[1] * v[1]);
}

// The spectrum at the samples' mean density 2 q |I|, normalised to 4kT0 as
// the framework's noise row does, and each sample's modulation.
void KTestNLCurrent::EvalNoise(int, KRealVector& I, KRealMatrix&, KRealVector&, KRealVector& perFrequency,
                               KRealVector& perSample) {
    KRealVector shot(I.GetCount());
    for (int t = 1; t <= I.GetCount(); ++t) shot(t) = 2 * kElementaryCharge * std::fabs(I(t));
    const double mean = ModFuncMeanAbs(shot);
    // Every frequency gets the same value, so the spectrum is flat at the scaled mean.
    for (int f = 1; f <= perFrequency.GetCount(); ++f) perFrequency(f) = mean / 1.6015656e-20;
    // A sample at twice the mean gets sqrt(2), about 1.414. Equal samples all get 1, and a zero
    // mean gives 1 everywhere in place of a division by zero.
    for (int t = 1; t <= perSample.GetCount(); ++t) perSample(t) = mean > 0 ? std::sqrt(shot(t) / mean) : 1.0;
}
