#pragma once
// Conversions between the network parameters that zarsim reports.
#include <complex>
#include <vector>

#include <Eigen/Dense>

namespace zar::host {

using ComplexMatrix = Eigen::Matrix<std::complex<double>, Eigen::Dynamic, Eigen::Dynamic>;

// Whether a factorised circuit matrix is singular: a pivot that vanishes
// (a loop of ideal sources gives an exact 0) or is not finite, or is below
// 1e-20 of the largest (a cheap guard; a condition estimate costs several
// solves).
template <class LU>
bool IsSingular(const LU& lu) {
    if (lu.matrixLU().size() == 0) return false;
    const auto pivots = lu.matrixLU().diagonal().cwiseAbs();
    return !(pivots.minCoeff() > 1e-20 * pivots.maxCoeff()) || !pivots.allFinite();
}

// A modified-nodal matrix a (rows: the currents drawn out of its nodes and
// its branch equations) terminated for S parameters: each unknown in
// grounded held at 0 by an ideal source, each port unknown p driven by a
// source E_p behind zs (V_p + zs i_p = E_p, i_p entering at p). Unknowns:
// a's, then the grounded sources' currents, then the ports' currents. The
// terminations are unknowns of their own, so that no entry of a is summed
// with 1 / zs: a near short keeps the ports' terms that I + z0 Y rounds away.
Eigen::MatrixXcd TerminatedSystem(const Eigen::MatrixXcd& a, const std::vector<Eigen::Index>& ports,
                                  const std::vector<Eigen::Index>& grounded, double zs);

// S(p, q) = 2 V_p - [p = q] with E = e_q, from the LU of TerminatedSystem
// (..., z0). Throws std::domain_error when it is singular or S is not finite.
ComplexMatrix TerminatedScattering(const Eigen::PartialPivLU<Eigen::MatrixXcd>& terminated,
                                   const std::vector<Eigen::Index>& ports);

// The correlation of the noise waves b_p = V_p / sqrt(z0) that leave the
// ports of TerminatedSystem(a, ..., z0) with no wave incident, from the
// correlation of the noise sources on a's rows (normalised to 4kT0);
// normalised to kT0 (T0 = 290 K), so that a passive network at T0 gives
// I - S S^H.
ComplexMatrix NoiseWaves(const Eigen::PartialPivLU<Eigen::MatrixXcd>& terminated,
                         const std::vector<Eigen::Index>& ports, const Eigen::MatrixXcd& sources, double z0);

// S parameters of an admittance matrix, every port referred to z0 ohms:
// S = (I - z0 Y)(I + z0 Y)^-1, formed from Y terminated in z0 (above), which
// stays accurate where Y is huge. Throws std::domain_error when I + z0 Y is
// singular.
ComplexMatrix AdmittanceToScattering(const ComplexMatrix& y, double z0);

// The noise parameters of a two-port: the minimum noise factor, the
// equivalent noise resistance (ohm) and the source reflection coefficient
// (at z0) that gives the minimum.
struct NoiseParameters {
    double fmin = 1.0;
    double rn = 0.0;
    std::complex<double> gammaOpt;
};

// From the two-port's admittance matrix and the correlation matrix of its
// short-circuit noise currents normalised to 4kT0, through the chain
// representation's correlation matrix. Throws std::domain_error when y21 is 0.
NoiseParameters TwoPortNoiseParameters(const ComplexMatrix& y, const ComplexMatrix& noise, double z0);

// The same from the two-port's S parameters at z0 and the correlation of
// the noise waves leaving its ports terminated in z0 (normalised to kT0,
// NoiseWaves), for a two-port that has no Y. The waves c referred to the
// input of a noiseless two-port, a = c2 / s21 towards it and
// b = c1 - s11 c2 / s21 back to the source (F = 1 + <|a + G b|^2> /
// (1 - |G|^2) for a source of reflection G at T0), are the chain form's
// u = sqrt(z0) (a - b) and i = (a + b) / sqrt(z0). Throws
// std::domain_error when s21 is 0.
NoiseParameters TwoPortNoiseParametersFromWaves(const ComplexMatrix& s, const ComplexMatrix& waves, double z0);

}  // namespace zar::host
