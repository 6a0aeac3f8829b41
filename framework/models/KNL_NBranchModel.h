#pragma once
// The N-branch model with its evaluation drivers: for one operating point and
// a series of time samples of the branch voltages, the drivers seed one
// derivative value per branch voltage, call the model's DeviceEval or
// DeviceEvalN for each sample and copy currents, charges and derivatives into
// the simulator's arrays (layouts in sdk/IKNLElectModel_N.h). Outputs the
// model does not write stay DBL_MAX.
#include <memory>
#include <vector>

#include "models/KNL_NBranchModelBase.h"

class KNL_NBranchModel : public KNL_NBranchModelBase {
public:
    explicit KNL_NBranchModel(int nBranches);

    HRESULT CalcIQ(int opIndex, double** V, double** I, double** Q) override;
    HRESULT CalcIQDerivs(int opIndex, double** V, double*** dI, double*** dQ) override;
    HRESULT CalcIQDerivsN(int opIndex, int maxDiff, double** V, double*** Icol, double*** Qcol) override;
    HRESULT CalcLSNoise(int source, int opIndex, double** V, int nFreq, double* frequencies,
                        KComplex*** perFrequency, double*** perSample) override;

    void EvalNoise(int, KRealMatrix&, KRealMatrix&, KReal3DArray&, KReal3DArray&, KRealMatrix&, KRealVector&,
                   KCmplx3DArray&, KReal3DArray&) override {}

protected:
    // Creates the arrays of higher order when they are first needed (the
    // charges only when asked for); they are kept from then on.
    void AllocateVarNArrays(bool charges);

private:
    // The loop over the time samples: DeviceSetup, then per sample the seeded
    // voltages, the outputs marked undefined at the first sample, the model's
    // evaluation and store(t). seed is passed to SetIndependentVar.
    template <class Var, class Store>
    HRESULT RunSamples(int opIndex, double** V, int seed, Var* voltages, Var* currents, Var* charges, Store store);
    void Evaluate(KNLVar* v, KNLVar* i, KNLVar* q) { DeviceEval(v, i, q); }
    void Evaluate(KNLVar_N* v, KNLVar_N* i, KNLVar_N* q) { DeviceEvalN(v, i, q); }
    template <class Var>
    HRESULT DerivsN(int opIndex, int maxDiff, double** V, double*** Icol, double*** Qcol, Var* voltages,
                    Var* currents, Var* charges);

    // Whether the noise operating point holds the evaluation of these voltages.
    bool NoiseOperatingPointHolds(int opIndex, double** V) const;
    void RememberNoiseOperatingPoint(int opIndex, double** V);

    // Element b is branch b; element 0 is not used.
    std::unique_ptr<KNLVar[]> m_voltages;
    std::unique_ptr<KNLVar[]> m_currents;
    std::unique_ptr<KNLVar[]> m_charges;
    std::unique_ptr<KNLVar_N[]> m_voltagesN;
    std::unique_ptr<KNLVar_N[]> m_currentsN;
    std::unique_ptr<KNLVar_N[]> m_chargesN;

    // The operating point of the large-signal noise, kept per model so that
    // the sources after the first use this model's own evaluation, and known
    // by its operating-point index and voltages so that it is evaluated again
    // whenever it does not hold them.
    KRealMatrix m_noiseI;
    KRealMatrix m_noiseQ;
    KReal3DArray m_noiseDI;
    KReal3DArray m_noiseDQ;
    bool m_noiseValid = false;
    int m_noiseOpIndex = 0;
    std::vector<double> m_noiseV;  // nb x nTime, by branch
};

// N-branch models of a fixed branch count.
template <int N>
class KNL_NBranchModelOf : public KNL_NBranchModel {
public:
    KNL_NBranchModelOf() : KNL_NBranchModel(N) {}
};
using KNL_NBranchModel2 = KNL_NBranchModelOf<2>;
using KNL_NBranchModel3 = KNL_NBranchModelOf<3>;
using KNL_NBranchModel7 = KNL_NBranchModelOf<7>;
using KNL_NBranchModel9 = KNL_NBranchModelOf<9>;
