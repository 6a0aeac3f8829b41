#include "GaN_interconnect/K_GaN_interconnect_VA.h"

#include <type_traits>

#include "models/NBranchValueDispatch.h"

constinit KParamDef K_GaN_interconnect_VA_Imp::s_ParamDefs[] = {
    KParamDef(u"TR", IKParamDef::Real, 15, 0, u"2.100000e+001", u"Description"),
    KParamDef(u"MULT", IKParamDef::Real, 15, 0, u"1.000000e+000", u"Description"),
    KParamDef(u"NDF", IKParamDef::Real, 15, 0, u"3.000000e+000", u"Description"),
    KParamDef(u"TTRANS", IKParamDef::Real, 15, 0, u"1.025420e-004", u"Description"),
    KParamDef(u"DTA", IKParamDef::Real, 15, 0, u"0.000000e+000", u"Description"),
    KParamDef(u"SWET", IKParamDef::Real, 15, 0, u"0.000000e+000", u"Description"),
    KParamDef(u"LFING", IKParamDef::Real, 15, 0, u"4.000000e-004", u"Description"),
    KParamDef(u"WG", IKParamDef::Real, 15, 0, u"1.300000e-006", u"Description"),
    KParamDef(u"TG", IKParamDef::Real, 15, 0, u"3.600000e-007", u"Description"),
    KParamDef(u"PG", IKParamDef::Real, 15, 0, u"5.000000e-005", u"Description"),
    KParamDef(u"TD", IKParamDef::Real, 15, 0, u"6.000000e-006", u"Description"),
    KParamDef(u"PD", IKParamDef::Real, 15, 0, u"1.000000e-004", u"Description"),
    KParamDef(u"TS", IKParamDef::Real, 15, 0, u"6.000000e-006", u"Description"),
    KParamDef(u"LGD", IKParamDef::Real, 15, 0, u"3.500000e-006", u"Description"),
    KParamDef(u"LGS", IKParamDef::Real, 15, 0, u"1.200000e-006", u"Description"),
    KParamDef(u"RGSHEET", IKParamDef::Real, 15, 0, u"1.220000e-001", u"Description"),
    KParamDef(u"RDSHEET", IKParamDef::Real, 15, 0, u"2.000000e-002", u"Description"),
    KParamDef(u"RSSHEET", IKParamDef::Real, 15, 0, u"2.000000e-002", u"Description"),
    KParamDef(u"LGEXT", IKParamDef::Real, 15, 0, u"8.000000e-006", u"Description"),
    KParamDef(u"LDEXT", IKParamDef::Real, 15, 0, u"2.200000e-005", u"Description"),
    KParamDef(u"LSEXT", IKParamDef::Real, 15, 0, u"4.000000e-005", u"Description"),
    KParamDef(u"STRGSHT", IKParamDef::Real, 15, 0, u"0.000000e+000", u"Description"),
    KParamDef(u"STRDSHT", IKParamDef::Real, 15, 0, u"0.000000e+000", u"Description"),
    KParamDef(u"STRSSHT", IKParamDef::Real, 15, 0, u"0.000000e+000", u"Description"),
    KParamDef(u"NBARCONT", IKParamDef::Real, 15, 0, u"1.000000e+000", u"Description"),
    KParamDef(u"WBAR", IKParamDef::Real, 15, 0, u"2.000000e-005", u"Description"),
    KParamDef(u"TBAR", IKParamDef::Real, 15, 0, u"9.000000e-007", u"Description"),
    KParamDef(u"RBARSHEET", IKParamDef::Real, 15, 0, u"2.000000e-002", u"Description"),
    KParamDef(u"STRBARSHT", IKParamDef::Real, 15, 0, u"0.000000e+000", u"Description"),
    KParamDef(u"SIMULATION_TEMPERATURE", IKParamDef::Real, 15, 0, u"_TEMP", u"Description"),
    KParamDef::Terminator(),
};

void K_GaN_interconnect_VA_Imp::DeviceSetup(int opIndex) {
    const KIndex point = SweepPointOf(opIndex);
    for (int k = 0; k < GaNInterconnectParameters::kCount; ++k)
        m_par.*GaNInterconnectParameters::kFields[k] = GetRealParam(k, point);
}

namespace {

double ValueOf(double x) { return x; }
template <class Var>
double ValueOf(const Var& x) {
    return x.GetValue();
}

// A first-derivative output with exactly the listed partials present (zero
// ones included): pairs of branch and partial.
template <std::size_t N>
KNLVar WithPartials(double value, const std::pair<int, double> (&partials)[N]) {
    KNLVar r(0.0, 0, 1);
    r.SetMaxDepVar(7);
    r.AddToValue(value);
    for (const auto& [branch, d] : partials) r.AddToDeriv(branch - 1, d);
    return r;
}

}  // namespace

template <class Imp, class T>
void KNLNBranchIQT_K_GaN_interconnect_VA<Imp, T>::Evaluate(const T* v, T* i, T* q) {
    const GaNInterconnectParameters& p = this->Parameters();
    double V[8] = {};
    for (int b = 1; b <= 7; ++b) V[b] = ValueOf(v[b]);
    const GaNInterconnectResistanceFactors f = GaNInterconnectFactors(p);
    const GaNInterconnectInductances L = q ? GaNInterconnectInductanceMatrix(p) : GaNInterconnectInductances{};
    const GaNInterconnectValues<double> r = GaNInterconnectValuesOf(p, f, L, V, q != nullptr);

    if constexpr (std::is_same_v<T, double>) {
        i[1] = r.I1, i[5] = r.I5, i[6] = r.I6, i[7] = r.I7;
        if (q) q[2] = r.Q2, q[3] = r.Q3, q[4] = r.Q4;
    } else if constexpr (std::is_same_v<T, KNLVar>) {
        const GaNInterconnectPartials d = GaNInterconnectPartialsOf(p, f, V);
        i[1] = WithPartials(r.I1, {{1, d.dI1_1}, {5, d.dI1_5}, {6, d.dI1_6}, {7, d.dI1_7}});
        i[5] = WithPartials(r.I5, {{1, d.dI5_1}, {5, d.dI5_5}});
        i[6] = WithPartials(r.I6, {{1, d.dI6_1}, {6, d.dI6_6}});
        i[7] = WithPartials(r.I7, {{1, d.dI7_1}, {7, d.dI7_7}});
        if (q) {
            const double M = p.MULT;
            q[2] = WithPartials(r.Q2, {{2, L.GG / M}, {3, L.GD / M}, {4, L.GS / M}});
            q[3] = WithPartials(r.Q3, {{2, L.GD / M}, {3, L.DD / M}, {4, L.DS / M}});
            q[4] = WithPartials(r.Q4, {{2, L.GS / M}, {3, L.DS / M}, {4, L.SS / M}});
        }
    } else {
        // Values only: every derivative of every order is zero.
        i[1] = T(r.I1, 0, 1), i[5] = T(r.I5, 0, 1), i[6] = T(r.I6, 0, 1), i[7] = T(r.I7, 0, 1);
        if (q) q[2] = T(r.Q2, 0, 1), q[3] = T(r.Q3, 0, 1), q[4] = T(r.Q4, 0, 1);
    }
}

template class KNLNBranchIQT_K_GaN_interconnect_VA<K_GaN_interconnect_VA_Imp, KNLVar>;
template class KNLNBranchIQT_K_GaN_interconnect_VA<K_GaN_interconnect_VA_Imp, double>;
template class KNLNBranchIQT_K_GaN_interconnect_VA<K_GaN_interconnect_VA_Imp, KNLVar_N>;

using FirstDerivative = KNLNBranchIQT_K_GaN_interconnect_VA<K_GaN_interconnect_VA_Imp, KNLVar>;
using ValuesOnly = KNLNBranchIQT_K_GaN_interconnect_VA<K_GaN_interconnect_VA_Imp, double>;
using HigherOrder = KNLNBranchIQT_K_GaN_interconnect_VA<K_GaN_interconnect_VA_Imp, KNLVar_N>;

void K_GaN_interconnect_VA::DeviceEvalN(KNLVar_N* voltages, KNLVar_N* currents, KNLVar_N* charges) {
    HigherOrder::Evaluate(voltages, currents, charges);
}

void K_GaN_interconnect_VA::DeviceEval(KNLVar* voltages, KNLVar* currents, KNLVar* charges) {
    if (AnyVoltageCarriesPartials<7>(voltages)) {
        FirstDerivative::Evaluate(voltages, currents, charges);
        return;
    }
    EvaluateOnValues<7>(voltages, currents, charges,
                        [this](const double* v, double* i, double* q) { ValuesOnly::Evaluate(v, i, q); });
}
