/*
 * Evaluates a lossy inductor as a single closed-form branch admittance at each frequency point.
 * ComputeBranchY reads L, Q, F and Rdc and rejects non-positive L, Q or F. It then builds the
 * impedance Re + j Im, raises a near-short to the simulator's minimum, and returns 1 / Z.
 */
#include "INDQ_Tamsel/KINDQ_Tamsel.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {
constexpr int kFrequencyUnit = 0, kInductanceUnit = 2, kResistanceUnit = 3, kNoUnit = 15, kIdUnit = 16;

// A NaN fails too.
void RequirePositive(double value, const char* message) {
    if (!(value > 0)) throw std::runtime_error(message);
}
}  // namespace

// The defaults of L, Q and F are 0, so the element throws until all three are set positive.
constinit KParamDef KINDQ_Tamsel::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, kIdUnit, 0, u"IND", u"Element ID"),
    KParamDef(u"L", IKParamDef::Real, kInductanceUnit, 0, u"0", u"Inductance"),
    KParamDef(u"Q", IKParamDef::Real, kNoUnit, 0, u"0", u"Quality Factor"),
    KParamDef(u"F", IKParamDef::Real, kFrequencyUnit, 0, u"0", u"Frequency for given Q"),
    KParamDef(u"Rdc", IKParamDef::Real, kResistanceUnit, 0, u"0", u"Resistance at DC"),
    KParamDef::Terminator(),
};

std::complex<double> KINDQ_Tamsel::ComputeBranchY(const KIndex& point) {
    const double L = GetRealParam(1, point);
    const double Q = GetRealParam(2, point);
    const double F = GetRealParam(3, point);
    const double Rdc = GetRealParam(4, point);
    RequirePositive(L, "Parameter violates model constraint L>0");
    RequirePositive(Q, "Parameter violates model constraint Q>0");
    RequirePositive(F, "Parameter violates model constraint F>0");

    // w comes from the analysis frequency at the point; at DC it is 0, so Re = R0 and Im = 0.
    const double w = 2 * std::numbers::pi * GetFrequency(point);
    const double w0 = 2 * std::numbers::pi * F;
    const double m = GetMinValue();

    double R0 = Rdc;
    // For Rdc = 0 with L = 1e-9, Q = 10, F = 1e9: R0 = 0.05 x 0.6283 = 0.0314, but never below
    // 1e-9.
    if (Rdc == 0) {
        R0 = 0.05 * w0 * L / Q;
        if (R0 < 1e-9) R0 = 1e-9;
    }
    // Continuing the example, K = 6.2832 / (0.6283 - 0.0314) = 10.53. At w = w0, Re = 0.0314 +
    // 0.5969 = 0.6283 = w0 L / Q.
    const double K = w0 * L / (w0 * L / Q - R0);
    double Re = R0 + std::sqrt(w * w0) * L / K;
    double Im = w * L * (1 - 1 / K) + std::sqrt(w * w0) * L / K;

    // A branch that would be a short is held at the simulator's floor.
    if (std::fabs(Re) < m && std::fabs(Im) < m) {
        // Only the larger part is raised to m and the other part stays as computed. If both are
        // zero, Im is set.
        if (std::fabs(Re) > std::fabs(Im))
            Re = m;
        else
            Im = m;
    }
    const double d = Re * Re + Im * Im;
    // Y = conj(Z) / |Z|^2.
    return {Re / d, -Im / d};
}
