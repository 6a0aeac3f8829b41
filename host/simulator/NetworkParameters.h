#pragma once
// Conversions between the network parameters that zarsim reports.
#include <complex>

#include <Eigen/Dense>

namespace zar::host {

using ComplexMatrix = Eigen::Matrix<std::complex<double>, Eigen::Dynamic, Eigen::Dynamic>;

// S parameters of an admittance matrix, every port referred to z0 ohms:
// S = (I - z0 Y)(I + z0 Y)^-1. Throws std::domain_error when I + z0 Y is singular.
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

}  // namespace zar::host
