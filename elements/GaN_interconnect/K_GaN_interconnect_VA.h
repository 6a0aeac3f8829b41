#pragma once
// The hidden core of the GaN interconnect: seven branches whose voltages are
// the temperature rise of the thermal node (1), the currents through the
// gate, drain and source inductances (2..4) and through the three series
// resistances (5..7), as the user element's gyrators wire them. It gives the
// voltages across the resistances (currents 5..7), the flux linkages of the
// coupled inductances (charges 2..4) and minus SWET times the dissipated
// power (current 1). The equations are one set, evaluated as values only, with
// first partials, or for higher orders with derivatives zero.
#include "GaN_interconnect/GaNInterconnectEquations.h"
#include "Simulate/KParamDef.h"
#include "models/KNL_NBranchModel.h"

// The parameter store that the three evaluation forms share.
class K_GaN_interconnect_VA_Imp : public KNL_NBranchModel7 {
public:
    static KParamDef s_ParamDefs[];

    void DeviceSetup(int opIndex) override;
    const GaNInterconnectParameters& Parameters() const { return m_par; }

private:
    GaNInterconnectParameters m_par{};
};

// The equations on one value type T (double, KNLVar or KNLVar_N): reads the
// values of v[1..7], writes currents 1, 5, 6, 7 and, when q is given, charges
// 2, 3, 4; other elements are not touched.
template <class Imp, class T>
class KNLNBranchIQT_K_GaN_interconnect_VA : public virtual Imp {
public:
    void Evaluate(const T* v, T* i, T* q);
};

class K_GaN_interconnect_VA final
    : public KNLNBranchIQT_K_GaN_interconnect_VA<K_GaN_interconnect_VA_Imp, KNLVar>,
      public KNLNBranchIQT_K_GaN_interconnect_VA<K_GaN_interconnect_VA_Imp, double>,
      public KNLNBranchIQT_K_GaN_interconnect_VA<K_GaN_interconnect_VA_Imp, KNLVar_N> {
public:
    void EvalNoise(int, KRealMatrix&, KRealMatrix&, KReal3DArray&, KReal3DArray&, KRealMatrix&, KRealVector&,
                   KCmplx3DArray&, KReal3DArray&) override {}
    void DeviceEvalN(KNLVar_N* voltages, KNLVar_N* currents, KNLVar_N* charges) override;
    void DeviceEval(KNLVar* voltages, KNLVar* currents, KNLVar* charges) override;
};
