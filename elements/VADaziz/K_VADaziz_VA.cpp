/*
 * Binds the GaN core equations to three numeric instances and to the simulator hooks. The double
 * instance checks LEVEL, prepares the core at the TINTGND branch value and runs the equations. The
 * KNLVar instance reads only values and runs EvaluateGaNCoreWithPartials. It then rebuilds each
 * output with just the partials its row in kGaNCoreCurrents or kGaNCoreCharges lists. The KNLVar_N
 * instance runs the double path and wraps the values. DeviceEval picks the KNLVar instance when
 * any voltage carries partials and the double one otherwise. EvalNoise reruns the KNLVar instance
 * at each time sample, because that run leaves the noise values in noiseValues.
 */
#include "K_VADaziz_VA.h"

#include <initializer_list>
#include <vector>

#include "GaNCoreOutputs.h"
#include "Simulate/FlickerNoise.h"
#include "models/NBranchValueDispatch.h"

namespace {
constexpr int kBranches = 9;

// Bit b - 1 marks branch b; for example {GS, DS} is 1 << 4 | 1 << 5 = 48. Being constexpr, it lets
// the output tables be built at compile time.
constexpr unsigned Branches(std::initializer_list<int> branches) {
    unsigned mask = 0;
    for (int b : branches) mask |= 1u << (b - 1);
    return mask;
}

// Branch numbers.
enum : int { BG = 1, NOI2Ground, NOIGround, TINTGND, GS, DS, SB, DB, GD };

// The LEVEL check: a warning during operating-point reports only; NaN counts
// as a different level.
void CheckLevel(K_VADaziz_VA_Imp& p) {
    // Both the double and the KNLVar_N path reach this check through RunEquations, and the KNLVar
    // instance calls it directly, so it runs on every evaluation.
    if (!(p.LEVEL == 303) && p.GetReportState() != 0)
        p.ReportMessageF(KElectModel::kModelText, 0,
                         u"Warning: Value of LEVEL-parameter does not correspond to model level");
}

// The LEVEL check, the preparation and the equations on plain values.
void RunEquations(K_VADaziz_VA_Imp& p, const double* v, double* currents, double* charges) {
    CheckLevel(p);
    GaNCoreQuantities<double> q;
    // The TINTGND branch value is the temperature input; on this path it is a plain double, so no
    // thermal partials arise.
    PrepareCore(p, v[TINTGND], q);
    EvaluateGaNCoreEquations(p, p.junction, q, v, currents, charges);  // equations after the channel preparation
}

// An output of the derivative instance: the computed value with exactly the
// listed partials, whatever else the computation carried.
KNLVar FreshOutput(const GaNCoreBranchDual& computed, unsigned partialBranches) {
    // The result starts with zero partials over all nine dependent variables, and only the masked
    // ones are copied. Example: the BG current's mask holds TINTGND, GS, DS and SB, so partials
    // 3..6 are copied and any partial towards BG, DB or GD is dropped.
    KNLVar r(computed.Value(), 0, kBranches);
    for (int k = 0; k < kBranches; ++k)
        if ((partialBranches >> k) & 1u) r.AddToDeriv(k, computed.Partial(k));
    return r;
}

}  // namespace

// There are eight rows, and NOI2Ground has none, so the KNLVar and KNLVar_N instances never write
// branch 2's current.
const GaNCoreOutput kGaNCoreCurrents[8] = {
    {BG, Branches({TINTGND, GS, DS, SB})},
    {NOIGround, Branches({NOI2Ground, TINTGND, GS, DS, SB})},
    {TINTGND, Branches({BG, TINTGND, GS, DS, SB, DB, GD})},
    {GS, Branches({TINTGND, GS, DS, SB})},
    {DS, Branches({NOI2Ground, TINTGND, GS, DS, SB})},
    {SB, Branches({TINTGND, GS, DS, SB})},
    {DB, Branches({TINTGND, GS, DS, SB, DB})},
    {GD, Branches({TINTGND, GS, DS, SB})},
};

// Seven rows; TINTGND and NOI2Ground have no charge output.
const GaNCoreOutput kGaNCoreCharges[7] = {
    {BG, Branches({GS, DS, SB})},
    {NOIGround, Branches({NOIGround, TINTGND, GS, DS, SB})},
    {GS, Branches({NOIGround, TINTGND, GS, DS, SB})},
    {DS, Branches({TINTGND, GS, DS, SB})},
    {SB, Branches({TINTGND, GS, DS, SB})},
    {DB, Branches({SB, DB})},
    {GD, Branches({NOIGround, TINTGND, GS, DS, SB})},
};

template <>
void KNLNBranchIQT_K_VADaziz_VA<K_VADaziz_VA_Imp, double>::Evaluate(const double* inputs, double* currents,
                                                                     double* charges) {
    RunEquations(*this, inputs, currents, charges);
}

template <>
void KNLNBranchIQT_K_VADaziz_VA<K_VADaziz_VA_Imp, KNLVar>::Evaluate(const KNLVar* inputs, KNLVar* currents,
                                                                     KNLVar* charges) {
    // Only the input values count: each branch voltage is its own
    // independent variable.
    double v[kBranches + 1] = {};
    // Slot 0 stays zero; branches occupy 1..9.
    for (int b = 1; b <= kBranches; ++b) v[b] = inputs[b].GetValue();
    // This path bypasses RunEquations, so the LEVEL check is repeated here.
    CheckLevel(*this);
    GaNCoreBranchDual i[kBranches + 1];
    GaNCoreBranchDual q[kBranches + 1];
    // A null charges array passes null down, so no charges are computed or copied.
    EvaluateGaNCoreWithPartials(*this, v, i, charges ? q : nullptr);
    for (const GaNCoreOutput& o : kGaNCoreCurrents) currents[o.branch] = FreshOutput(i[o.branch], o.partialBranches);
    if (charges)
        for (const GaNCoreOutput& o : kGaNCoreCharges) charges[o.branch] = FreshOutput(q[o.branch], o.partialBranches);
}

template <>
void KNLNBranchIQT_K_VADaziz_VA<K_VADaziz_VA_Imp, KNLVar_N>::Evaluate(const KNLVar_N* inputs, KNLVar_N* currents,
                                                                       KNLVar_N* charges) {
    double v[kBranches + 1] = {};
    double i[kBranches + 1] = {};
    double q[kBranches + 1] = {};
    for (int b = 1; b <= kBranches; ++b) v[b] = inputs[b].GetValue();
    // The outputs written below are limited to the rows of the two tables, the same branches the
    // KNLVar instance writes.
    RunEquations(*this, v, i, charges ? q : nullptr);
    for (const GaNCoreOutput& o : kGaNCoreCurrents) currents[o.branch] = KNLVar_N(i[o.branch], 0, 1);
    if (charges)
        for (const GaNCoreOutput& o : kGaNCoreCharges) charges[o.branch] = KNLVar_N(q[o.branch], 0, 1);
}

void K_VADaziz_VA::EvalNoise(int source, KRealMatrix& I, KRealMatrix&, KReal3DArray&, KReal3DArray&, KRealMatrix& V,
                             KRealVector& frequencies, KCmplx3DArray& perFrequency, KReal3DArray& perSample) {
    // Both results are cleared first, so an out-of-range source returns zeros.
    perFrequency.Fill(KComplex{0.0, 0.0});
    perSample.Fill(0.0);
    const int nb = I.GetNumbRows();
    const int nTime = I.GetNumbCols();
    std::vector<KRealVector> sourceValues(kNoiseSources, KRealVector(nTime));
    KNLVar voltages[kBranches + 1], currents[kBranches + 1], charges[kBranches + 1];
    for (int t = 1; t <= nTime; ++t) {
        // Only the first min(nb, 9) branches are set; the rest keep their earlier or default
        // values.
        for (int k = 1; k <= nb && k <= kBranches; ++k) voltages[k] = KNLVar(V(k, t), 0, 1);
        // The noise values exist only in the derivative instance; the
        // voltages carry no partials, so the dispatch of DeviceEval would
        // take the plain one.
        KNLNBranchIQT_K_VADaziz_VA<K_VADaziz_VA_Imp, KNLVar>::Evaluate(voltages, currents, charges);
        // noiseValues is filled as a side effect of the evaluation just run, so it must be read
        // before the next sample overwrites it.
        for (int k = 0; k < kNoiseSources; ++k) sourceValues[k](t) = noiseValues[k];
    }
    if (source < 1 || source > kNoiseSources) return;
    // The exponent is the one left by the last sample, passed negated.
    ComputeFlickerNoiseRow(kGaNCoreNoiseBranches[source - 1], sourceValues[source - 1],
                           -noiseExponents[source - 1], frequencies, perFrequency, perSample);
}

void K_VADaziz_VA::DeviceEvalN(KNLVar_N* voltages, KNLVar_N* currents, KNLVar_N* charges) {
    KNLNBranchIQT_K_VADaziz_VA<K_VADaziz_VA_Imp, KNLVar_N>::Evaluate(voltages, currents, charges);
}

void K_VADaziz_VA::DeviceEval(KNLVar* voltages, KNLVar* currents, KNLVar* charges) {
    // Any seeded voltage selects the full derivative instance.
    if (AnyVoltageCarriesPartials<kBranches>(voltages)) {
        KNLNBranchIQT_K_VADaziz_VA<K_VADaziz_VA_Imp, KNLVar>::Evaluate(voltages, currents, charges);
        return;
    }
    // Otherwise the plain double instance runs on the voltage values, through EvaluateOnValues.
    EvaluateOnValues<kBranches>(voltages, currents, charges, [this](const double* v, double* i, double* q) {
        KNLNBranchIQT_K_VADaziz_VA<K_VADaziz_VA_Imp, double>::Evaluate(v, i, q);
    });
}
