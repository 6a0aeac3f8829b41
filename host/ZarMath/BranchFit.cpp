#include "ZarMath/BranchFit.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>

namespace zar::math {
namespace {

struct Sample {
    double omega;
    Complex h;
    double weight;  // 1 / |h|^2, floored
};

// Coefficient bits: a (real part), b (times w), c (divided by w).
constexpr unsigned kA = 1, kB = 2, kC = 4;

struct Candidate {
    double coefficients[3] = {0, 0, 0};
    double error = 0;
    int count = 0;
};

double RelativeError(const std::vector<Sample>& samples, const double (&x)[3]) {
    double sum = 0;
    for (const Sample& s : samples) {
        const Complex fit(x[0], s.omega * x[1] - x[2] / s.omega);
        sum += s.weight * std::norm(s.h - fit);
    }
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

// Weighted least squares of h = a + j(w b - c/w) over the coefficients in
// mask (the others zero); false when the samples do not determine them or
// one comes out negative.
bool FitSubset(const std::vector<Sample>& samples, unsigned mask, Candidate& out) {
    int columns[3];
    int p = 0;
    for (int bit = 0; bit < 3; ++bit)
        if (mask & (1u << bit)) columns[p++] = bit;
    out = Candidate{};
    out.count = p;
    if (p > 0) {
        const Eigen::Index m = static_cast<Eigen::Index>(samples.size());
        Eigen::MatrixXd design = Eigen::MatrixXd::Zero(2 * m, p);
        Eigen::VectorXd rhs(2 * m);
        for (Eigen::Index k = 0; k < m; ++k) {
            const Sample& s = samples[static_cast<std::size_t>(k)];
            const double root = std::sqrt(s.weight);
            const double basis[3][2] = {{root, 0}, {0, root * s.omega}, {0, -root / s.omega}};
            for (int col = 0; col < p; ++col) {
                design(2 * k, col) = basis[columns[col]][0];
                design(2 * k + 1, col) = basis[columns[col]][1];
            }
            rhs(2 * k) = root * s.h.real();
            rhs(2 * k + 1) = root * s.h.imag();
        }
        // Unit columns, so that the rank test does not depend on the units.
        Eigen::VectorXd norms = design.colwise().norm();
        if ((norms.array() <= 0).any()) return false;
        design = design * norms.cwiseInverse().asDiagonal();
        const Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(design);
        if (qr.rank() < p) return false;
        const Eigen::VectorXd x = qr.solve(rhs).cwiseQuotient(norms);
        for (int col = 0; col < p; ++col) {
            if (!(x(col) >= 0)) return false;
            out.coefficients[columns[col]] = x(col);
        }
    }
    out.error = RelativeError(samples, out.coefficients);
    return std::isfinite(out.error);
}

// The candidate with the smallest error, where errors within the tie
// tolerance count as equal and fewer coefficients then win.
template <typename T, typename ErrorOf, typename CountOf>
const T* Best(const std::vector<T>& candidates, ErrorOf errorOf, CountOf countOf) {
    if (candidates.empty()) return nullptr;
    double smallest = errorOf(candidates.front());
    for (const T& c : candidates) smallest = std::min(smallest, errorOf(c));
    const T* best = nullptr;
    for (const T& c : candidates) {
        if (errorOf(c) > smallest + kTieTolerance) continue;
        if (!best || countOf(c) < countOf(*best)) best = &c;
    }
    return best;
}

// The best fit of one form, or false when no subset fits.
bool FitForm(const std::vector<Sample>& samples, unsigned allowed, BranchForm form, FittedBranch& out) {
    std::vector<Candidate> candidates;
    for (unsigned mask = 0; mask < 8; ++mask) {
        Candidate candidate;
        if ((mask & ~allowed) == 0 && FitSubset(samples, mask, candidate)) candidates.push_back(candidate);
    }
    const Candidate* best = Best(
        candidates, [](const Candidate& c) { return c.error; }, [](const Candidate& c) { return c.count; });
    if (!best) return false;
    out = FittedBranch{form, best->coefficients[0], best->coefficients[1], best->coefficients[2], best->error};
    return true;
}

std::vector<Sample> MakeSamples(const std::vector<double>& omegas, const std::vector<Complex>& h) {
    double largest = 0;
    for (std::size_t k = 0; k < h.size(); ++k)
        if (omegas[k] > 0) largest = std::max(largest, std::abs(h[k]));
    const double floor = 1e-12 * largest;
    std::vector<Sample> samples;
    for (std::size_t k = 0; k < h.size(); ++k)
        if (omegas[k] > 0) samples.push_back({omegas[k], h[k], 1.0 / std::max(std::norm(h[k]), floor * floor)});
    return samples;
}

}  // namespace

FittedBranch FitBranch(const std::vector<double>& angularFrequencies, const std::vector<Complex>& admittance,
                       BranchFamily family) {
    const std::size_t n = std::min(angularFrequencies.size(), admittance.size());
    const std::vector<double> omegas(angularFrequencies.begin(), angularFrequencies.begin() + n);
    const std::vector<Complex> y(admittance.begin(), admittance.begin() + n);

    std::vector<FittedBranch> fits;
    FittedBranch fit;
    const std::vector<Sample> parallel = MakeSamples(omegas, y);
    if (parallel.empty()) return FittedBranch{BranchForm::Open, 0, 0, 0, 1.0};
    const unsigned parallelAllowed =
        (family.resistive ? kA : 0) | (family.capacitive ? kB : 0) | (family.inductive ? kC : 0);
    if (FitForm(parallel, parallelAllowed, BranchForm::Parallel, fit)) fits.push_back(fit);

    // The series form needs the impedance at every sample used.
    const bool anyZero = std::any_of(parallel.begin(), parallel.end(), [](const Sample& s) { return s.h == 0.0; });
    if (!anyZero) {
        std::vector<Complex> z(n);
        for (std::size_t k = 0; k < n; ++k) z[k] = y[k] == 0.0 ? Complex(0) : 1.0 / y[k];
        const unsigned seriesAllowed =
            (family.resistive ? kA : 0) | (family.inductive ? kB : 0) | (family.capacitive ? kC : 0);
        if (FitForm(MakeSamples(omegas, z), seriesAllowed, BranchForm::Series, fit)) fits.push_back(fit);
    }
    // Parallel first among equals: Best keeps the earlier of equal counts.
    const FittedBranch* best = Best(
        fits, [](const FittedBranch& f) { return f.relativeError; },
        [](const FittedBranch& f) { return f.ElementCount(); });
    return best ? *best : FittedBranch{BranchForm::Open, 0, 0, 0, 1.0};
}

}  // namespace zar::math
