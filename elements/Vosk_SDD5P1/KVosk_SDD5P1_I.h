#pragma once
// The equation core of the SDD element: one controlled current, that of its
// first branch, as a closed-form function of the voltages of its other four
// branches (x1, the first branch's own voltage, does not enter). Written once
// over the value type and evaluated on double (no input carries a partial),
// on KNLVar (first partials) and on KNLVar_N (pure derivatives of order 1 to
// 3, propagated through the equations).
#include "Math/KNLVar.h"
#include "Math/KNLVar_N.h"
#include "Vosk_SDD5P1/SDDCoreFunctions.h"
#include "models/KNL5BranchIModel.h"

// The parameter store, refreshed at the start of every current request. TR
// is in degrees Celsius; VFB, PHIB and VDIMAX are voltages, KO the square
// root of a voltage and KPINV its inverse, PARASAT and PNCOR factors.
class KVosk_SDD5P1_I_Imp : public KNL5BranchIModel {
public:
    KVosk_SDD5P1_I_Imp() : KNL5BranchIModel(5) {}

    void DeviceSetup(int opIndex) override;

    double KO = 0, KPINV = 0, TR = 0, VFB = 0, PHIB = 0, PARASAT = 0, PNCOR = 0, VDIMAX = 0;
};

// The equation on the value type T over the parameter store Imp (any type
// with the eight fields).
template <class Imp, class T>
class KNL5BranchIT_KVosk_SDD5P1_I : public virtual Imp {
public:
    T Evaluate(T x1, T x2, T x3, T x4, T x5) const;
};

template <class Imp, class T>
T KNL5BranchIT_KVosk_SDD5P1_I<Imp, T>::Evaluate(T /*x1*/, T x2, T x3, T x4, T x5) const {
    using sdd::PNormMin;
    using sdd::SmoothMax;
    using sdd::Square;
    using std::sqrt;
    const Imp& p = *this;

    const double G1 = 1 + (p.KO * p.KPINV) * (p.KO * p.KPINV);
    const double C = (p.TR + 273.15) * 0.00034456928;
    const T s1 = SmoothMax((x2 + (-x4)) - p.VFB, 0.01);
    const T D = SmoothMax((-x4) + 0.9 * p.PHIB, 0.01) + 0.1 * p.PHIB;
    const T u = (sqrt(G1 * s1 + p.KO * p.KO * 0.25) - p.KO * 0.5) / G1;
    const T H = SmoothMax(Square(u) - D - C, 0.04);
    const T J = PNormMin(p.PNCOR * x5, p.VDIMAX, 2) + (C + p.PARASAT * H);
    // M: the smaller of x3 and J, smoothed. Where the norm is 0 (x3 = J = 0)
    // the quotient is 0/0; M takes its limit 0, with derivatives 0.
    const T norm = sqrt(Square(x3) + Square(J));
    const T M = VaValue(norm) == 0.0 ? T(0.0) : (x3 * J) / norm;
    // Values decide; the result carries the derivatives of the alternative taken.
    return x3 < M ? x5 - x3 : x5 - M;
}

class KVosk_SDD5P1_I : public KNL5BranchIT_KVosk_SDD5P1_I<KVosk_SDD5P1_I_Imp, KNLVar>,
                       public KNL5BranchIT_KVosk_SDD5P1_I<KVosk_SDD5P1_I_Imp, double>,
                       public KNL5BranchIT_KVosk_SDD5P1_I<KVosk_SDD5P1_I_Imp, KNLVar_N> {
public:
    static KParamDef s_ParamDefs[];

    // On double when no input carries a partial (the current alone, mask 0),
    // else on KNLVar.
    void DeviceEval5(KNLVar& ib, KNLVar x1, KNLVar x2, KNLVar x3, KNLVar x4, KNLVar x5) override;
    void DeviceEval5N(KNLVar_N& ib, KNLVar_N x1, KNLVar_N x2, KNLVar_N x3, KNLVar_N x4, KNLVar_N x5) override;

private:
    using FirstOrder = KNL5BranchIT_KVosk_SDD5P1_I<KVosk_SDD5P1_I_Imp, KNLVar>;
    using Plain = KNL5BranchIT_KVosk_SDD5P1_I<KVosk_SDD5P1_I_Imp, double>;
    using HigherOrder = KNL5BranchIT_KVosk_SDD5P1_I<KVosk_SDD5P1_I_Imp, KNLVar_N>;
};
