#pragma once
// The model of the hidden GaN core element: nine branches (BG, NOI2Ground,
// NOIGround, TINTGND, GS, DS, SB, DB, GD). One set of equations runs on
// three numeric types: double when no input carries partials, KNLVar for
// first derivatives, and KNLVar_N, which answers requests of higher order
// with the values and zero derivatives.
#include "K_VADaziz_VA_Imp.h"

template <class Imp, class T>
class KNLNBranchIQT_K_VADaziz_VA : public virtual Imp {
public:
    // Inputs, currents and charges are one-based arrays of branches 1 .. 9;
    // charges may be null. Writes the outputs the equations produce and no
    // other element.
    void Evaluate(const T* inputs, T* currents, T* charges);
};

// Values only.
template <>
void KNLNBranchIQT_K_VADaziz_VA<K_VADaziz_VA_Imp, double>::Evaluate(const double*, double*, double*);
// Values and first partials: only the input values are read, each branch
// voltage becomes its own independent variable, and every output carries
// exactly the partials of its row in kGaNCoreCurrents / kGaNCoreCharges.
template <>
void KNLNBranchIQT_K_VADaziz_VA<K_VADaziz_VA_Imp, KNLVar>::Evaluate(const KNLVar*, KNLVar*, KNLVar*);
// The values of the double instance with every derivative zero.
template <>
void KNLNBranchIQT_K_VADaziz_VA<K_VADaziz_VA_Imp, KNLVar_N>::Evaluate(const KNLVar_N*, KNLVar_N*, KNLVar_N*);

class K_VADaziz_VA final : public KNLNBranchIQT_K_VADaziz_VA<K_VADaziz_VA_Imp, KNLVar>,
                           public KNLNBranchIQT_K_VADaziz_VA<K_VADaziz_VA_Imp, double>,
                           public KNLNBranchIQT_K_VADaziz_VA<K_VADaziz_VA_Imp, KNLVar_N> {
public:
    static KParamDef s_ParamDefs[];

    // Large-signal noise of source (1 .. 8) on its branch: the derivative
    // instance runs at every time sample of V, with unseeded voltages, for
    // the source values; the framework's flicker row makes the spectrum and
    // the modulation of them. Other source numbers leave both results zero.
    void EvalNoise(int source, KRealMatrix& I, KRealMatrix& Q, KReal3DArray& dI, KReal3DArray& dQ, KRealMatrix& V,
                   KRealVector& frequencies, KCmplx3DArray& perFrequency, KReal3DArray& perSample) override;
    void DeviceEvalN(KNLVar_N* voltages, KNLVar_N* currents, KNLVar_N* charges) override;
    void DeviceEval(KNLVar* voltages, KNLVar* currents, KNLVar* charges) override;
};

// The outputs of the core by branch (1 .. 9), and for each the branches whose
// voltages its partial derivatives are taken by, as a mask of bit b - 1.
struct GaNCoreOutput {
    int branch;
    unsigned partialBranches;
};
extern const GaNCoreOutput kGaNCoreCurrents[8];
extern const GaNCoreOutput kGaNCoreCharges[7];
