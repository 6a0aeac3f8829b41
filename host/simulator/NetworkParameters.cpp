#include "simulator/NetworkParameters.h"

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

}  // namespace zar::host
