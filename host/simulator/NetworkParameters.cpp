#include "simulator/NetworkParameters.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zar::host {

ComplexMatrix AdmittanceToScattering(const ComplexMatrix& y, double z0) {
    const auto n = y.rows();
    const ComplexMatrix identity = ComplexMatrix::Identity(n, n);
    const ComplexMatrix zy = y * z0;
    // Rows scaled to a largest entry of 1 (D), so that a port tied by a
    // near short beside ordinary admittances is not taken for singular.
    ComplexMatrix scale = ComplexMatrix::Identity(n, n);
    for (Eigen::Index i = 0; i < n; ++i) {
        const double largest = (identity + zy).row(i).cwiseAbs().maxCoeff();
        if (largest > 0) scale(i, i) = 1.0 / largest;
    }
    const Eigen::FullPivLU<ComplexMatrix> lu(scale * (identity + zy));
    if (!lu.isInvertible()) throw std::domain_error("the network has no S parameters at this reference impedance");
    // S (I + z0 Y) = (I - z0 Y)  <=>  (I + z0 Y)^T S^T = (I - z0 Y)^T; I - z0 Y and I + z0 Y commute.
    return (identity - zy) * lu.inverse() * scale;
}

NoiseParameters TwoPortNoiseParameters(const ComplexMatrix& y, const ComplexMatrix& noise, double z0) {
    using Complex = std::complex<double>;
    if (y.rows() != 2 || y.cols() != 2 || noise.rows() != 2 || noise.cols() != 2)
        throw std::domain_error("noise parameters need a two-port");
    if (y(1, 0) == Complex()) throw std::domain_error("the two-port does not transmit (y21 = 0): no noise parameters");
    // Chain form: the input noise voltage and current, [u, i] = T [i1, i2].
    ComplexMatrix t(2, 2);
    t << Complex(), -1.0 / y(1, 0), Complex(1.0), -y(0, 0) / y(1, 0);
    const ComplexMatrix chain = t * noise * t.adjoint();
    NoiseParameters p;
    p.rn = chain(0, 0).real();
    if (!(p.rn > 0.0)) {
        // No noise voltage: the best source is a short.
        p.fmin = 1.0 + 2.0 * chain(0, 1).real();
        p.gammaOpt = -1.0;
        return p;
    }
    const double bopt = chain(0, 1).imag() / p.rn;
    const double gopt = std::sqrt(std::max(0.0, chain(1, 1).real() / p.rn - bopt * bopt));
    const Complex yopt(gopt, bopt);
    p.fmin = 1.0 + 2.0 * (chain(0, 1).real() + p.rn * gopt);
    p.gammaOpt = (1.0 - z0 * yopt) / (1.0 + z0 * yopt);
    return p;
}

}  // namespace zar::host
