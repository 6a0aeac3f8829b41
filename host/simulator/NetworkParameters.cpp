#include "simulator/NetworkParameters.h"

#include <stdexcept>

namespace zar::host {

ComplexMatrix AdmittanceToScattering(const ComplexMatrix& y, double z0) {
    const auto n = y.rows();
    const ComplexMatrix identity = ComplexMatrix::Identity(n, n);
    const ComplexMatrix zy = y * z0;
    const Eigen::FullPivLU<ComplexMatrix> lu(identity + zy);
    if (!lu.isInvertible()) throw std::domain_error("the network has no S parameters at this reference impedance");
    // S (I + z0 Y) = (I - z0 Y)  <=>  (I + z0 Y)^T S^T = (I - z0 Y)^T; I - z0 Y and I + z0 Y commute.
    return (identity - zy) * lu.inverse();
}

}  // namespace zar::host
