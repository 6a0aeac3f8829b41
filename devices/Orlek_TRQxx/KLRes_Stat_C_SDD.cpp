/*
 * At each point, derives the strip's head, body and substrate values from its size, temperature,
 * Mode and Rsil_Stat, checks M, and writes all nine components. The first sweep point's M is kept
 * for comparison with the later points.
 */
#include "Orlek_TRQxx/KLRes_Stat_C_SDD.h"

#include <cmath>
#include <stdexcept>

#include "Simulate/KConstraintChecker.h"
#include "TableDevice/DeviceRows.h"

using namespace device_rows;

namespace {
// Position of M in s_ParamDefs, counting Id as 0; both the read and the constraint check use it.
constexpr int kMultiplicityRow = 8;
}

constinit KParamDef KLRes_Stat_C_SDD::s_ParamDefs[] = {
    Id(),
    Real(u"L_m", u"1.000000e-004"),
    Real(u"W_m", u"1.000000e-005"),
    Real(u"T_K", u"2.979000e+002"),
    Real(u"R_Req", u"2.000000e+001"),
    Real(u"Mode", u"0.000000e+000"),
    Real(u"Rsil_Stat", u"0.000000e+000"),
    SimulationTemperature(),
    Real(u"M", u"1", u"Multiplicity\nM>=0"),
    KParamDef::Terminator(),
};

// The list follows the header's member order, which is the order in which C++ constructs the
// members.
KLRes_Stat_C_SDD::KLRes_Stat_C_SDD()
    : KAgregateNoiseMod(3, 7),
      m_head1(u"RES", &m_firstComponent, 5, 4),
      m_body1(u"SRL", &m_firstComponent, 4, 3),
      m_body2(u"SRL", &m_firstComponent, 3, 2),
      m_substrate4(u"SRC", &m_firstComponent, 7, 4),
      m_body3(u"SRL", &m_firstComponent, 2, 1),
      m_substrate1(u"SRC", &m_firstComponent, 7, 1),
      m_substrate2(u"SRC", &m_firstComponent, 7, 2),
      m_substrate3(u"SRC", &m_firstComponent, 7, 3),
      m_head2(u"RES", &m_firstComponent, 1, 6) {}

namespace {
// Each file's unnamed namespace keeps its own Indicator, so the copy in the pad file does not
// clash with this one.
double Indicator(bool condition) { return condition ? 1.0 : 0.0; }

// One value, or a value pair, and the multiplier.
void Write(KModelComponent& component, const KIndex& point, double first, double M) {
    component.SetRealParam(1, point, first);
    component.SetMultiplier(M);
}
void Write(KModelComponent& component, const KIndex& point, double first, double second, double M) {
    component.SetRealParam(1, point, first);
    component.SetRealParam(2, point, second);
    component.SetMultiplier(M);
}
}  // namespace

void KLRes_Stat_C_SDD::SetComponentParams(const KIndex& point) {
    const double L_m = GetRealParam(1, point);
    const double W_m = GetRealParam(2, point);
    const double T_K = GetRealParam(3, point);
    const double R_Req = GetRealParam(4, point);
    const double Mode = GetRealParam(5, point);
    const double Rsil_Stat = GetRealParam(6, point);
    const double M = GetRealParam(kMultiplicityRow, point);

    KConstraintChecker::CheckRows(&s_ParamDefs[kMultiplicityRow], &M, 1);
    // The framework scales every point's admittance by the one multiplier a
    // component holds, so a swept M would take the last point's value.
    const bool firstPoint = point.row == 0 && point.col == 0;
    // Any point set before row 0, column 0 is compared against the initial 1.0.
    if (firstPoint) m_sweepMultiplicity = M;
    else if (M != m_sweepMultiplicity)
        throw std::runtime_error("LRes_Stat_C: M must be the same at every sweep point");

    // Widths and lengths in micrometres, resistances in ohms.
    const double w = W_m * 1e6;
    const double wc = (w + 2) + 20;
    // kT is 1 at the default 297.9 K and changes by 0.003 per kelvin.
    const double kT = ((T_K - 272.9) - 25) * 0.003 + 1;
    const double Rsq = kT * 2.9;
    const double Rc = kT * 21 * (1 / wc);
    const double Re = std::log((wc - 2) / w) * 0.5 * Rsq;
    // Mode 1 sizes L so that Rb + 2 Rh, the whole series path, equals R_Req when Rsil_Stat is 0.
    // For example, with w 10, wc 32, Rc 0.656, Re 1.593 and R_Req 20, L = (20 − 4.498) × 10 / 2.9
    // ≈ 53.5.
    const double L = ((R_Req - (Re + Rc) * 2) * w / Rsq) * Indicator(Mode == 1) + (L_m * 1e6) * Indicator(Mode == 0);
    // With the defaults in Mode 0 (L 100), A = 320 + 420 + 1000 = 1740, so Cs = 52200 and Rs ≈ 6.9
    // kilohm.
    const double A = 2 * (wc * 5) + ((wc + w) * 10 * 0.5 * 2 + w * L);
    const double Cs = 0.5 * (A * 60);
    const double Rs = std::pow(A, -0.1909) * 5e7 / A;
    // Rsil_Stat 10 makes s 1.1, which scales Rb and the Re part of each head.
    const double s = Rsil_Stat / 100 + 1;
    const double Rb = (L / w) * Rsq * s;
    const double Lb = (std::pow(L, 2.0) * 0.0172 - L * 2.23 + 76.7) * (20 / w) * 0.5;
    const double Rh = s * Re + Rc;

    // The three sections split Rb and twice Lb equally. The end substrate branches get Rs with
    // Cs/3, and the inner ones get half of Rs with twice that capacitance; the 1e-12 and 1e-18
    // factors scale to henries and farads.
    const double bodyR = Rb / 3;
    const double bodyL = (Lb + Lb) / 3 * 1e-12;
    const double endC = Cs / 3 * 1e-18;
    const double innerC = (Cs + Cs) / 3 * 1e-18;
    // The writes follow the same order as the constructor list.
    Write(m_head1, point, Rh, M);
    Write(m_body1, point, bodyR, bodyL, M);
    Write(m_body2, point, bodyR, bodyL, M);
    Write(m_substrate4, point, Rs, endC, M);
    Write(m_body3, point, bodyR, bodyL, M);
    Write(m_substrate1, point, Rs, endC, M);
    Write(m_substrate2, point, Rs * 0.5, innerC, M);
    Write(m_substrate3, point, Rs * 0.5, innerC, M);
    Write(m_head2, point, Rh, M);
}
