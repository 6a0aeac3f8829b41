#include "simulator/JoinedTerminals.h"

#include <algorithm>
#include <cmath>

namespace zar::host {
namespace {

// Below this (relative to 1, the size of a source's column) a column lies in
// the span of the others: a loop of zero impedance (a near short of 1e-18
// ohm counts as one).
constexpr double kDependent = 1e-9;

}  // namespace

JoinedTerminals FindJoinedTerminals(const Eigen::MatrixXd& a, int nodes, const std::vector<int>& order) {
    const Eigen::Index n = a.rows();
    JoinedTerminals result;
    std::size_t terminals = 0;
    for (int t : order) terminals = std::max(terminals, static_cast<std::size_t>(t));
    result.kept.assign(terminals, false);
    result.joinedTo.assign(terminals, {});

    // An orthonormal basis of the branch-current columns; the sources are
    // taken in the complement of their span.
    // Each column scaled to a norm of 1, so that the impedance in a branch
    // equation counts against the branch's incidence, whatever the others'.
    Eigen::MatrixXd branches = a.rightCols(n - nodes);
    for (Eigen::Index k = 0; k < branches.cols(); ++k)
        if (const double norm = branches.col(k).norm(); norm > 0.0) branches.col(k) /= norm;
    Eigen::MatrixXd basis(n, 0);
    if (branches.cols() > 0) {
        Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(branches);
        qr.setThreshold(kDependent);
        const Eigen::Index rank = qr.rank();
        const Eigen::MatrixXd q = qr.householderQ();
        basis = q.leftCols(rank);
    }
    const auto complement = [&](Eigen::VectorXd v) {
        if (basis.cols() > 0) v -= basis * (basis.transpose() * v);
        return v;
    };

    // The kept sources' components in the complement, and an orthonormal basis of them.
    std::vector<int> keptTerminals;
    Eigen::MatrixXd keptColumns(n, 0), keptBasis(n, 0);
    for (int t : order) {
        Eigen::VectorXd source = Eigen::VectorXd::Zero(n);
        source[t - 1] = -1.0;
        const Eigen::VectorXd r = complement(source);
        Eigen::VectorXd rest = r;
        if (keptBasis.cols() > 0) rest -= keptBasis * (keptBasis.transpose() * r);
        const double norm = rest.norm();
        if (norm > kDependent) {
            result.kept[std::size_t(t - 1)] = true;
            keptTerminals.push_back(t);
            keptColumns.conservativeResize(Eigen::NoChange, keptColumns.cols() + 1);
            keptColumns.rightCols(1) = r;
            keptBasis.conservativeResize(Eigen::NoChange, keptBasis.cols() + 1);
            keptBasis.rightCols(1) = rest / norm;
            continue;
        }
        // Dependent: on the kept sources whose coefficients are not 0 (none: on ground).
        if (r.norm() <= kDependent || keptColumns.cols() == 0) continue;
        const Eigen::VectorXd c = keptColumns.colPivHouseholderQr().solve(r);
        for (Eigen::Index k = 0; k < c.size(); ++k)
            if (std::fabs(c[k]) > kDependent) result.joinedTo[std::size_t(t - 1)].push_back(keptTerminals[std::size_t(k)]);
    }
    return result;
}

}  // namespace zar::host
