#include "GaNCoreOutputs.h"

namespace {

using namespace gan_core_detail;

// Each half of the evaluation inlines everything it calls (flatten) and is
// compiled twice, for processors with AVX2 (x86-64-v3), whose registers hold
// the channel's four partials at once, and for any x86-64; the loader picks
// one. Both copies round every operation alike (the build contracts no
// multiply-add and the library calls are the same), so the results do not
// depend on the processor. Measured on the derivative benchmark: the AVX2
// copies run about 7 % faster, and flattening each half is faster than
// flattening the whole evaluation into one function.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define GAN_CORE_HALF __attribute__((flatten, target_clones("arch=x86-64-v3", "default")))
#else
#define GAN_CORE_HALF [[gnu::flatten]]
#endif

// The equations from the bias conditioning to the noise-node coefficients.
GAN_CORE_HALF void RunChannelEquations(K_VADaziz_VA_Imp& p, const GaNCoreQuantities<ThermalDual>& q,
                                       const ChannelDual* v, GaNCoreEquationState<ChannelDual>& s) {
    RunGaNCoreEquations(p, q, v, s);
}

// The junctions, the branch outputs on five lanes and the noise sources.
GAN_CORE_HALF void RunOutputs(K_VADaziz_VA_Imp& p, const GaNCoreQuantities<ThermalDual>& q,
                              const GaNCoreEquationState<ChannelDual>& s, const double* values,
                              GaNCoreBranchDual* currents, GaNCoreBranchDual* charges) {
    // The channel's lanes are the first output lanes.
    GaNCoreDeviceOutputs<OutputDual> d = DeviceOutputsOf<OutputDual>(q, s);

    const GaNJunctionQuantities& j = p.junction;
    const GaNJunctionComponents components(j);
    const JunctionDual vbsj = JunctionDual::Variable(s.bias.VBSJ.Value(), 0);
    const JunctionDual vbdj = JunctionDual::Variable(s.bias.VBDJ.Value(), 0);
    const GaNJunctionResult<JunctionDual> source = SideJunction(j, components, SourceJunctionSide(j), vbsj);
    const GaNJunctionResult<JunctionDual> drain = SideJunction(j, components, DrainJunctionSide(j), vbdj);
    constexpr int kSBLane = 3, kDBLane = 4;
    d.IJS = OnJunctionLane(source.I, kSBLane, q.TYPESIGN);
    d.QJS = OnJunctionLane(source.Q, kSBLane, q.TYPESIGN);
    d.IJD = OnJunctionLane(drain.I, kDBLane, q.TYPESIGN);
    d.QJD = OnJunctionLane(drain.Q, kDBLane, q.TYPESIGN);

    OutputDual w[10];
    for (int b = 1; b <= 9; ++b) w[b] = OutputDual(values[b]);
    for (int i = 0; i < 5; ++i) w[kOutputBranches[i]] = OutputDual::Variable(values[kOutputBranches[i]], i);
    OutputDual oc[10], oq[10];
    AssignGaNCoreOutputs(p, q.TYPESIGN, d, w, oc, charges ? oq : nullptr);
    for (int b : kCurrentBranches) currents[b] = OnBranches(oc[b]);
    if (charges)
        for (int b : kChargeBranches) charges[b] = OnBranches(oq[b]);
    AddFactorVoltagePartials(p, q.TYPESIGN, d, currents, charges);
    GaNCoreNoiseSources(p, q, s, d, p.noiseValues, p.noiseExponents);
}

}  // namespace

void EvaluateGaNCoreWithPartials(K_VADaziz_VA_Imp& p, const double* values, GaNCoreBranchDual* currents,
                                 GaNCoreBranchDual* charges) {
    ChannelDual v[10];
    for (int b = 1; b <= 9; ++b) v[b] = ChannelDual(values[b]);
    for (int i = 0; i < 4; ++i) v[kChannelBranches[i]] = ChannelDual::Variable(values[kChannelBranches[i]], i);
    GaNCoreQuantities<ThermalDual> q;
    PrepareCore(p, ThermalDual::Variable(values[kTINTGND], 0), q);
    GaNCoreEquationState<ChannelDual> s;
    RunChannelEquations(p, q, v, s);
    RunOutputs(p, q, s, values, currents, charges);
}
