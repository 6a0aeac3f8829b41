#pragma once
// Conversions between the network parameters that zarsim reports.
#include <complex>

#include <Eigen/Dense>

namespace zar::host {

using ComplexMatrix = Eigen::Matrix<std::complex<double>, Eigen::Dynamic, Eigen::Dynamic>;

// S parameters of an admittance matrix, every port referred to z0 ohms:
// S = (I - z0 Y)(I + z0 Y)^-1. Throws std::domain_error when I + z0 Y is singular.
ComplexMatrix AdmittanceToScattering(const ComplexMatrix& y, double z0);

}  // namespace zar::host
