#include "simulator/NetworkParameters.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zar::host {

Eigen::MatrixXcd TerminatedSystem(const Eigen::MatrixXcd& a, const std::vector<Eigen::Index>& ports,
                                  const std::vector<Eigen::Index>& grounded, double zs) {
    const Eigen::Index n = a.rows();
    const Eigen::Index size = n + static_cast<Eigen::Index>(grounded.size() + ports.size());
    Eigen::MatrixXcd m = Eigen::MatrixXcd::Zero(size, size);
    m.topLeftCorner(n, n) = a;
    Eigen::Index extra = n;
    for (const Eigen::Index node : grounded) {
        m(node, extra) -= 1.0;
        m(extra++, node) = 1.0;
    }
    for (const Eigen::Index node : ports) {
        m(node, extra) -= 1.0;
        m(extra, node) = 1.0;
        m(extra, extra) = zs;
        ++extra;
    }
    return m;
}

ComplexMatrix TerminatedScattering(const Eigen::PartialPivLU<Eigen::MatrixXcd>& terminated,
                                   const std::vector<Eigen::Index>& ports) {
    if (IsSingular(terminated)) throw std::domain_error("the network has no S parameters at this reference impedance");
    const Eigen::Index nPorts = static_cast<Eigen::Index>(ports.size());
    const Eigen::Index size = terminated.matrixLU().rows();
    Eigen::MatrixXcd excitation = Eigen::MatrixXcd::Zero(size, nPorts);
    excitation.bottomRows(nPorts).setIdentity();
    const Eigen::MatrixXcd response = terminated.solve(excitation);
    ComplexMatrix s(nPorts, nPorts);
    for (Eigen::Index p = 0; p < nPorts; ++p)
        for (Eigen::Index q = 0; q < nPorts; ++q)
            s(p, q) = 2.0 * response(ports[std::size_t(p)], q) - (p == q ? 1.0 : 0.0);
    if (!s.allFinite()) throw std::domain_error("the network's S parameters are not finite");
    return s;
}

ComplexMatrix NoiseWaves(const Eigen::PartialPivLU<Eigen::MatrixXcd>& terminated,
                         const std::vector<Eigen::Index>& ports, const Eigen::MatrixXcd& sources, double z0) {
    // Row p of the inverse over a's rows, by the transposed system.
    const Eigen::Index nPorts = static_cast<Eigen::Index>(ports.size());
    Eigen::MatrixXcd select = Eigen::MatrixXcd::Zero(terminated.matrixLU().rows(), nPorts);
    for (Eigen::Index p = 0; p < nPorts; ++p) select(ports[std::size_t(p)], p) = 1.0;
    const Eigen::MatrixXcd rows = terminated.transpose().solve(select);
    const Eigen::MatrixXcd voltages = rows.topRows(sources.rows()).transpose();
    return (4.0 / z0) * voltages * sources * voltages.adjoint();
}

ComplexMatrix AdmittanceToScattering(const ComplexMatrix& y, double z0) {
    std::vector<Eigen::Index> ports(static_cast<std::size_t>(y.rows()));
    for (Eigen::Index k = 0; k < y.rows(); ++k) ports[std::size_t(k)] = k;
    return TerminatedScattering(Eigen::PartialPivLU<Eigen::MatrixXcd>(TerminatedSystem(y, ports, {}, z0)), ports);
}

namespace {

using Complex = std::complex<double>;

void CheckTwoPort(const ComplexMatrix& network, const ComplexMatrix& noise) {
    if (network.rows() != 2 || network.cols() != 2 || noise.rows() != 2 || noise.cols() != 2)
        throw std::domain_error("noise parameters need a two-port");
}

// From the correlation of the chain form's input noise voltage and current
// [u, i] (normalised to 4kT0), F = 1 + <|i + Ys u|^2> / Gs.
NoiseParameters FromChain(const ComplexMatrix& chain, double z0) {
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

}  // namespace

NoiseParameters TwoPortNoiseParameters(const ComplexMatrix& y, const ComplexMatrix& noise, double z0) {
    CheckTwoPort(y, noise);
    if (y(1, 0) == Complex()) throw std::domain_error("the two-port does not transmit (y21 = 0): no noise parameters");
    // [u, i] = T [i1, i2].
    ComplexMatrix t(2, 2);
    t << Complex(), -1.0 / y(1, 0), Complex(1.0), -y(0, 0) / y(1, 0);
    return FromChain(t * noise * t.adjoint(), z0);
}

NoiseParameters TwoPortNoiseParametersFromWaves(const ComplexMatrix& s, const ComplexMatrix& waves, double z0) {
    CheckTwoPort(s, waves);
    if (s(1, 0) == Complex()) throw std::domain_error("the two-port does not transmit (s21 = 0): no noise parameters");
    // [a, b] = T [c1, c2]; u = sqrt(z0) (a - b), i = (a + b) / sqrt(z0);
    // kT0 to 4kT0 divides by 4.
    ComplexMatrix t(2, 2), chain(2, 2);
    t << Complex(), 1.0 / s(1, 0), Complex(1.0), -s(0, 0) / s(1, 0);
    const double root = std::sqrt(z0);
    chain << root, -root, 1.0 / root, 1.0 / root;
    const ComplexMatrix transfer = chain * t;
    return FromChain(0.25 * transfer * waves * transfer.adjoint(), z0);
}

}  // namespace zar::host
