/*
 * Ties to ground, by gmin, the unknowns of a modified nodal matrix that no chain of non-zero
 * entries links to a terminal or to ground, so the system can be solved without changing what the
 * terminals see. TieUnreachedNodes first ties the caller's list, then seeds a search with the
 * terminals, those tied nodes and every row with a net admittance to ground, and spreads through
 * the matrix's pattern in both directions. NoteTiedNode collects the tied nodes' names without
 * duplicates.
 */
#include "simulator/FloatingNodes.h"

#include <algorithm>

namespace zar::host {

std::vector<Eigen::Index> TieUnreachedNodes(Eigen::MatrixXcd& a, Eigen::Index terminals, Eigen::Index nodes,
                                            double gmin, const std::vector<Eigen::Index>& tied,
                                            Eigen::MatrixXcd* noise, double kelvin) {
    const auto tie = [&](Eigen::Index k) {
        a(k, k) += gmin;
        if (noise) (*noise)(k, k) += gmin * kelvin / 290.0;
    };
    const Eigen::Index n = a.rows();
    std::vector<bool> reached(static_cast<std::size_t>(n), false), grounded(static_cast<std::size_t>(n), false);
    for (const Eigen::Index k : tied) {
        tie(k);
        grounded[static_cast<std::size_t>(k)] = true;
    }
    std::vector<Eigen::Index> pending;
    for (Eigen::Index k = 0; k < n; ++k)
        if (k < terminals || grounded[static_cast<std::size_t>(k)] || a.row(k).head(nodes).sum() != 0.0) {
            reached[static_cast<std::size_t>(k)] = true;
            pending.push_back(k);
        }
    while (!pending.empty()) {
        const Eigen::Index k = pending.back();
        pending.pop_back();
        for (Eigen::Index j = 0; j < n; ++j) {
            if (reached[static_cast<std::size_t>(j)]) continue;
            // Either direction counts, since a source or branch equation can appear in only one of
            // the two entries.
            if (a(k, j) == 0.0 && a(j, k) == 0.0) continue;
            reached[static_cast<std::size_t>(j)] = true;
            pending.push_back(j);
        }
    }
    std::vector<Eigen::Index> unreached;
    // Only node unknowns are tied and returned; branch-current unknowns past nodes that stay
    // unreached are neither.
    for (Eigen::Index k = terminals; k < nodes; ++k)
        if (!reached[static_cast<std::size_t>(k)]) {
            tie(k);
            unreached.push_back(k);
        }
    return unreached;
}

void NoteTiedNode(std::vector<std::string>& names, std::string name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
}

}  // namespace zar::host
