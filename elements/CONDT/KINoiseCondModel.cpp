#include "CONDT/KINoiseCondModel.h"

namespace {
constexpr int kConductanceUnit = 4, kTemperatureUnit = 6, kIdUnit = 16;
// The reference temperature of the simulator's noise normalisation, in kelvin.
constexpr double kNoiseReferenceTemperature = 290;

// g on the diagonal, -g off it; imaginary parts 0.
void WriteBranchPattern(KCmplxMatrix& m, double g) {
    m(1, 1) = KComplex{g, 0.0};
    m(2, 2) = KComplex{g, 0.0};
    m(1, 2) = KComplex{-g, 0.0};
    m(2, 1) = KComplex{-g, 0.0};
}
}  // namespace

constinit KParamDef KINoiseCondModel::s_ParamDefs[] = {
    KParamDef(u"ID", IKParamDef::ElementName, kIdUnit, 0, u"G", u"Element ID"),
    KParamDef(u"G", IKParamDef::Real, kConductanceUnit, 0, u"1", u"Conductance"),
    KParamDef(u"T", IKParamDef::Real, kTemperatureUnit, 0, u"0", u"Temperature for noise calculation"),
    KParamDef::Terminator(),
};

// A NaN passes both limits unchanged.
double KINoiseCondModel::LimitedConductance(const KIndex& point) {
    double G = GetRealParam(1, point);
    if (G < -1e6) G = -1e6;
    if (G > 1e6) G = 1e6;
    return G;
}

void KINoiseCondModel::ComputeYMatrix(const KIndex& point, KCmplxMatrix& y) {
    WriteBranchPattern(y, LimitedConductance(point));
}

void KINoiseCondModel::ComputeNCorMatrix(const KIndex& point, KCmplxMatrix& n) {
    const double G = LimitedConductance(point);
    double T = GetRealParam(2, point);
    if (T < 0) T = 0;
    WriteBranchPattern(n, (T / kNoiseReferenceTemperature) * G);
}
