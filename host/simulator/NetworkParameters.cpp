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

NoiseParameters TwoPortNoiseParametersFromWaves(const ComplexMatrix& s, const ComplexMatrix& waves, double z0) {
    using Complex = std::complex<double>;
    if (s.rows() != 2 || s.cols() != 2 || waves.rows() != 2 || waves.cols() != 2)
        throw std::domain_error("noise parameters need a two-port");
    if (s(1, 0) == Complex()) throw std::domain_error("the two-port does not transmit (s21 = 0): no noise parameters");
    // [a, b] = T [c1, c2].
    ComplexMatrix t(2, 2);
    t << Complex(), 1.0 / s(1, 0), Complex(1.0), -s(0, 0) / s(1, 0);
    const ComplexMatrix input = t * waves * t.adjoint();
    const double ta = input(0, 0).real(), tb = input(1, 1).real();
    const Complex ba = input(1, 0);  // <b conj(a)>
    // F - 1 = m at the G that makes (tb + m) |G|^2 + 2 Re(G <b conj(a)>) + ta - m
    // vanish at its minimum: m^2 - (ta - tb) m - (ta tb - |<b conj(a)>|^2) = 0.
    const double m = 0.5 * (ta - tb + std::sqrt(std::max(0.0, (ta + tb) * (ta + tb) - 4.0 * std::norm(ba))));
    NoiseParameters p;
    p.fmin = 1.0 + m;
    p.rn = 0.25 * z0 * (ta + tb - 2.0 * ba.real());
    // A noiseless input: as from Y, the best source is a short.
    p.gammaOpt = tb + m > 0.0 ? -std::conj(ba) / (tb + m) : Complex(-1.0);
    return p;
}

}  // namespace zar::host
