#include "simulator/NetworkParameters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>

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
    // Behind zs > 0 a port's current is taken in volts, zs i_p, the scale
    // of the node voltages: otherwise near a short (R << zs, the ports'
    // currents near E / zs) partial pivoting would mix R into the
    // terminations and round zs away.
    const double scale = zs > 0.0 && std::isfinite(1.0 / zs) ? zs : 1.0;
    for (const Eigen::Index node : ports) {
        m(node, extra) -= 1.0 / scale;
        m(extra, node) = 1.0;
        m(extra, extra) = zs / scale;
        ++extra;
    }
    return m;
}

namespace {

// The exponent e with 2^e > x >= 2^(e - 1), for x > 0; 0 for x = 0.
int Exponent(double x) {
    int e = 0;
    if (x > 0.0 && std::isfinite(x)) std::frexp(x, &e);
    return e;
}

}  // namespace

EquilibratedLu::EquilibratedLu(const Eigen::MatrixXcd& m) : m_matrix(m), m_magnitudes(m.cwiseAbs()) {
    // Rows to a largest entry in [0.5, 1], then columns likewise.
    std::vector<int> rows(std::size_t(m.rows())), columns(std::size_t(m.cols()), 0);
    for (Eigen::Index i = 0; i < m.rows(); ++i) rows[std::size_t(i)] = -Exponent(m_magnitudes.row(i).maxCoeff());
    for (Eigen::Index j = 0; j < m.cols(); ++j) {
        double largest = 0.0;
        for (Eigen::Index i = 0; i < m.rows(); ++i)
            if (m_magnitudes(i, j) != 0.0) largest = std::max(largest, std::ldexp(m_magnitudes(i, j), rows[std::size_t(i)]));
        columns[std::size_t(j)] = -Exponent(largest);
    }
    Factor(std::move(columns), m_own);
    m_singular = m_own.singular;
}

EquilibratedLu::EquilibratedLu(const Eigen::MatrixXcd& m, const Eigen::MatrixXcd& b) : EquilibratedLu(m) {
    if (m_singular) return;
    const Eigen::MatrixXcd x = SolveWith(m_own, b, false);
    if (!x.allFinite()) return;
    // Each unknown to the scale of its solution, so that pivoting weighs
    // terms of like size: the currents of a near short against those of
    // its terminations.
    std::vector<int> columns(std::size_t(m.cols()), 0);
    for (Eigen::Index j = 0; j < m.cols(); ++j) columns[std::size_t(j)] = Exponent(x.row(j).cwiseAbs().maxCoeff());
    Factor(std::move(columns), m_fitted.emplace());
    if (m_fitted->singular) m_fitted.reset();
}

void EquilibratedLu::Factor(std::vector<int> columns, Factors& f) const {
    const Eigen::MatrixXcd& m = m_matrix;
    const Eigen::Index n = m.rows();
    f.colExponents = std::move(columns);
    f.rowExponents.assign(std::size_t(n), 0);
    Eigen::MatrixXcd& scaled = f.scaled;
    scaled.setZero(n, m.cols());
    Eigen::VectorXd columnSums = Eigen::VectorXd::Zero(m.cols());
    for (Eigen::Index i = 0; i < n; ++i) {
        double largest = 0.0;
        for (Eigen::Index j = 0; j < m.cols(); ++j)
            if (m_magnitudes(i, j) != 0.0)
                largest = std::max(largest, std::ldexp(m_magnitudes(i, j), f.colExponents[std::size_t(j)]));
        f.rowExponents[std::size_t(i)] = -Exponent(largest);
        double rowSum = 0.0;
        for (Eigen::Index j = 0; j < m.cols(); ++j) {
            if (m(i, j) == 0.0) continue;
            const int e = f.rowExponents[std::size_t(i)] + f.colExponents[std::size_t(j)];
            scaled(i, j) = {std::ldexp(m(i, j).real(), e), std::ldexp(m(i, j).imag(), e)};
            const double magnitude = std::ldexp(m_magnitudes(i, j), e);
            rowSum += magnitude;
            columnSums(j) += magnitude;
        }
        f.norms.first = std::max(f.norms.first, rowSum);
    }
    if (n > 0) f.norms.second = columnSums.maxCoeff();
    f.lu.emplace(scaled);  // in place: scaled becomes the factors
    const auto pivots = f.lu->matrixLU().diagonal().cwiseAbs();
    f.singular = n > 0 && (!(pivots.minCoeff() > 0.0) || !pivots.allFinite());
}

namespace {

// Rows of b scaled by 2^exponents.
Eigen::MatrixXcd Scaled(Eigen::MatrixXcd b, const std::vector<int>& exponents) {
    for (Eigen::Index i = 0; i < b.rows(); ++i)
        for (Eigen::Index j = 0; j < b.cols(); ++j)
            b(i, j) = {std::ldexp(b(i, j).real(), exponents[std::size_t(i)]),
                       std::ldexp(b(i, j).imag(), exponents[std::size_t(i)])};
    return b;
}

}  // namespace

// m = R^-1 L C^-1 with L the LU's matrix: x = C L^-1 R b, and for m^T,
// x = R L^-T C b.
Eigen::MatrixXcd EquilibratedLu::SolveWith(const Factors& f, const Eigen::MatrixXcd& b, bool transposed) const {
    if (transposed) return Scaled(f.lu->transpose().solve(Scaled(b, f.colExponents)), f.rowExponents);
    return Scaled(f.lu->solve(Scaled(b, f.rowExponents)), f.colExponents);
}

Eigen::MatrixXcd EquilibratedLu::Residual(const Eigen::MatrixXcd& x, const Eigen::MatrixXcd& b,
                                          bool transposed) const {
    if (transposed) return b - m_matrix.transpose() * x;
    return b - m_matrix * x;
}

namespace {

// The larger, NaN once either is.
double Larger(double kept, double value) { return std::isnan(value) || value > kept ? value : kept; }

}  // namespace

// In the coordinates of the matrix's own scaling, where rows and unknowns
// weigh alike: |R r| / (|R m C| |C^-1 x| + |R b|) in the maximum norm, for
// m^T the same with R and C exchanged and the column-sum norm.
double EquilibratedLu::BackwardError(const Eigen::MatrixXcd& x, const Eigen::MatrixXcd& b,
                                     const Eigen::MatrixXcd& residual, bool transposed) const {
    const std::vector<int>& rows = transposed ? m_own.colExponents : m_own.rowExponents;
    const std::vector<int>& unknowns = transposed ? m_own.rowExponents : m_own.colExponents;
    const double norm = transposed ? m_own.norms.second : m_own.norms.first;
    double worst = 0.0;
    for (Eigen::Index k = 0; k < x.cols(); ++k) {
        double r = 0.0, terms = 0.0, solution = 0.0;
        for (Eigen::Index i = 0; i < x.rows(); ++i) {
            r = Larger(r, std::ldexp(std::abs(residual(i, k)), rows[std::size_t(i)]));
            terms = Larger(terms, std::ldexp(std::abs(b(i, k)), rows[std::size_t(i)]));
            solution = Larger(solution, std::ldexp(std::abs(x(i, k)), -unknowns[std::size_t(i)]));
        }
        terms += norm * solution;
        if (r == 0.0) continue;
        if (!(r <= terms)) return std::numeric_limits<double>::infinity();
        worst = std::max(worst, r / terms);
    }
    return worst;
}

// Each scaling in turn, refined while that halves the backward error (at
// most five times: iterative refinement in working precision reaches
// round-off in one or two steps where it converges at all).
Eigen::MatrixXcd EquilibratedLu::Checked(const Eigen::MatrixXcd& b, bool transposed) const {
    constexpr double kRoundOff = std::numeric_limits<double>::epsilon();
    // The scaling for b's solutions serves m x = b first; the transposed
    // system is another's and takes the matrix's own first.
    std::vector<const Factors*> order{&m_own};
    if (m_fitted) order.insert(transposed ? order.end() : order.begin(), &*m_fitted);
    double best = std::numeric_limits<double>::infinity();
    for (const Factors* f : order) {
        Eigen::MatrixXcd x = SolveWith(*f, b, transposed);
        Eigen::MatrixXcd residual = Residual(x, b, transposed);
        double error = BackwardError(x, b, residual, transposed);
        for (int step = 0; step < 5 && error > kRoundOff; ++step) {
            const Eigen::MatrixXcd refined = x + SolveWith(*f, residual, transposed);
            Eigen::MatrixXcd refinedResidual = Residual(refined, b, transposed);
            const double refinedError = BackwardError(refined, b, refinedResidual, transposed);
            if (!(refinedError <= 0.5 * error)) break;
            x = refined;
            residual = std::move(refinedResidual);
            error = refinedError;
        }
        if (error <= kResidualTolerance) return x;
        best = std::min(best, error);
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1e", best);
    throw InaccurateSolve(std::string("the circuit's equations are not solved within round-off (relative residual ") +
                          text + ")");
}

Eigen::MatrixXcd EquilibratedLu::Solve(const Eigen::MatrixXcd& b) const { return Checked(b, false); }

Eigen::MatrixXcd EquilibratedLu::SolveTransposed(const Eigen::MatrixXcd& b) const { return Checked(b, true); }

Eigen::MatrixXcd PortExcitation(Eigen::Index size, Eigen::Index ports) {
    Eigen::MatrixXcd excitation = Eigen::MatrixXcd::Zero(size, ports);
    excitation.bottomRows(ports).setIdentity();
    return excitation;
}

ComplexMatrix TerminatedScattering(const EquilibratedLu& terminated, const std::vector<Eigen::Index>& ports) {
    if (terminated.Singular())
        throw std::domain_error("the network has no S parameters at this reference impedance");
    const Eigen::Index nPorts = static_cast<Eigen::Index>(ports.size());
    const Eigen::MatrixXcd response = terminated.Solve(PortExcitation(terminated.Size(), nPorts));
    ComplexMatrix s(nPorts, nPorts);
    for (Eigen::Index p = 0; p < nPorts; ++p)
        for (Eigen::Index q = 0; q < nPorts; ++q)
            s(p, q) = 2.0 * response(ports[std::size_t(p)], q) - (p == q ? 1.0 : 0.0);
    if (!s.allFinite()) throw std::domain_error("the network's S parameters are not finite");
    return s;
}

ComplexMatrix NoiseWaves(const EquilibratedLu& terminated, const std::vector<Eigen::Index>& ports,
                         const Eigen::MatrixXcd& sources, double z0) {
    // Row p of the inverse over a's rows, by the transposed system.
    const Eigen::Index nPorts = static_cast<Eigen::Index>(ports.size());
    Eigen::MatrixXcd select = Eigen::MatrixXcd::Zero(terminated.Size(), nPorts);
    for (Eigen::Index p = 0; p < nPorts; ++p) select(ports[std::size_t(p)], p) = 1.0;
    const Eigen::MatrixXcd rows = terminated.SolveTransposed(select);
    const Eigen::MatrixXcd voltages = rows.topRows(sources.rows()).transpose();
    return (4.0 / z0) * voltages * sources * voltages.adjoint();
}

bool FloatsWithinRoundOff(const ComplexMatrix& y) {
    constexpr double kRoundOff = 64 * std::numeric_limits<double>::epsilon();
    if (y.rows() < 2) return false;
    bool exact = true;
    for (Eigen::Index k = 0; k < y.rows(); ++k) {
        const std::complex<double> row = y.row(k).sum(), column = y.col(k).sum();
        if (!(std::abs(row) <= kRoundOff * y.row(k).cwiseAbs().sum()) ||
            !(std::abs(column) <= kRoundOff * y.col(k).cwiseAbs().sum()))
            return false;
        exact = exact && row == 0.0 && column == 0.0;
    }
    return !exact;
}

void AddFloatingAdmittance(Eigen::MatrixXcd& a, Eigen::Index first, const ComplexMatrix& y,
                           const std::vector<Eigen::Index>& nodes) {
    const Eigen::Index d = y.rows() - 1;
    const Eigen::Index u = first, i = first + d, reference = nodes[std::size_t(d)];
    for (Eigen::Index k = 0; k < d; ++k) {
        const Eigen::Index node = nodes[std::size_t(k)];
        // The current into terminal k leaves its node and enters the
        // reference's: they cancel exactly.
        if (node >= 0) a(node, i + k) += 1.0;
        if (reference >= 0) a(reference, i + k) -= 1.0;
        // u_k = V_k - V_n.
        a(u + k, u + k) = 1.0;
        if (node >= 0) a(u + k, node) -= 1.0;
        if (reference >= 0) a(u + k, reference) += 1.0;
        // i_k = sum of Y_kj u_j.
        a.block(i + k, u, 1, d) = y.block(k, 0, 1, d);
        a(i + k, i + k) = -1.0;
    }
}

ComplexMatrix AdmittanceToScattering(const ComplexMatrix& y, double z0) {
    std::vector<Eigen::Index> ports(static_cast<std::size_t>(y.rows()));
    for (Eigen::Index k = 0; k < y.rows(); ++k) ports[std::size_t(k)] = k;
    Eigen::MatrixXcd a = y;
    if (FloatsWithinRoundOff(y)) {
        a.setZero(y.rows() + FloatingUnknowns(y), y.rows() + FloatingUnknowns(y));
        AddFloatingAdmittance(a, y.rows(), y, ports);
    }
    const Eigen::MatrixXcd m = TerminatedSystem(a, ports, {}, z0);
    return TerminatedScattering(EquilibratedLu(m, PortExcitation(m.rows(), y.rows())), ports);
}

namespace {

using Complex = std::complex<double>;

void CheckTwoPort(const ComplexMatrix& network, const ComplexMatrix& noise) {
    if (network.rows() != 2 || network.cols() != 2 || noise.rows() != 2 || noise.cols() != 2)
        throw std::domain_error("noise parameters need a two-port");
}

// A forward transfer at the round-off of the matrix's largest entry is none:
// the chain form would divide by it and give noise figures of hundreds of dB.
void CheckTransmits(const ComplexMatrix& network, const char* entry) {
    if (!(std::abs(network(1, 0)) > kNoTransmission * network.cwiseAbs().maxCoeff()))
        throw std::domain_error(std::string("the two-port does not transmit (") + entry +
                                " is 0 or round-off): no noise parameters");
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
    CheckTransmits(y, "y21");
    // [u, i] = T [i1, i2].
    ComplexMatrix t(2, 2);
    t << Complex(), -1.0 / y(1, 0), Complex(1.0), -y(0, 0) / y(1, 0);
    return FromChain(t * noise * t.adjoint(), z0);
}

NoiseParameters TwoPortNoiseParametersFromWaves(const ComplexMatrix& s, const ComplexMatrix& waves, double z0) {
    CheckTwoPort(s, waves);
    CheckTransmits(s, "s21");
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
