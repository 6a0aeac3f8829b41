#include "simulator/JoinedTerminals.h"

#include <algorithm>
#include <cmath>

namespace zar::host {
namespace {

// An impedance below this (ohm) is a short: a near short of 1e-18 ohm, a
// thermal node tied to ambient by 1e-15 K/W.
constexpr double kShort = 1e-9;
// The impedance behind each held source: far below kShort.
constexpr double kHeld = 1e-12;
// The fraction of a held terminal's voltage below which a terminal does not follow it.
constexpr double kFollows = 1e-9;

// The open circuit with the terminals in held driven through kHeld each;
// the sources' currents are the last unknowns, their voltages the last rows.
Eigen::MatrixXd Held(const Eigen::MatrixXd& open, const std::vector<int>& held) {
    const Eigen::Index n = open.rows(), size = n + static_cast<Eigen::Index>(held.size());
    Eigen::MatrixXd system = Eigen::MatrixXd::Zero(size, size);
    system.topLeftCorner(n, n) = open;
    for (std::size_t k = 0; k < held.size(); ++k) {
        const Eigen::Index source = n + static_cast<Eigen::Index>(k);
        system(held[k] - 1, source) = -1.0;
        system(source, held[k] - 1) = 1.0;
        system(source, source) = kHeld;
    }
    return system;
}

}  // namespace

JoinedTerminals FindJoinedTerminals(const Eigen::MatrixXd& open, const std::vector<int>& order) {
    const Eigen::Index n = open.rows();
    JoinedTerminals result;
    std::size_t terminals = 0;
    for (int t : order) terminals = std::max(terminals, static_cast<std::size_t>(t));
    result.kept.assign(terminals, true);
    result.joinedTo.assign(terminals, {});

    std::vector<int> held = order;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const int t = *it;
        std::vector<int> others;
        for (int u : held)
            if (u != t) others.push_back(u);
        const Eigen::MatrixXd system = Held(open, others);
        Eigen::VectorXd injected = Eigen::VectorXd::Zero(system.rows());
        injected[t - 1] = 1.0;
        const Eigen::VectorXd x = Eigen::PartialPivLU<Eigen::MatrixXd>(system).solve(injected);
        // Not solvable (a node that nothing holds, a loop inside): no
        // judgement. The residual is taken relative to the solution, which a
        // loop held through kHeld can make huge.
        const double scale = system.lpNorm<Eigen::Infinity>() * x.lpNorm<Eigen::Infinity>() + 1.0;
        if (!x.allFinite() || !((system * x - injected).lpNorm<Eigen::Infinity>() <= 1e-9 * scale)) continue;
        if (!(std::fabs(x[t - 1]) <= kShort)) continue;
        result.kept[std::size_t(t - 1)] = false;
        held = others;
    }

    // Each terminal left open is joined to the held ones whose voltage it
    // follows (not to those that only carry a copy of its current, as a
    // controlled source's output does).
    if (held.size() == order.size()) return result;
    const Eigen::MatrixXd system = Held(open, held);
    Eigen::MatrixXd driven = Eigen::MatrixXd::Zero(system.rows(), static_cast<Eigen::Index>(held.size()));
    for (Eigen::Index k = 0; k < driven.cols(); ++k) driven(n + k, k) = 1.0;
    const Eigen::MatrixXd follows = Eigen::PartialPivLU<Eigen::MatrixXd>(system).solve(driven);
    for (int t : order) {
        if (result.kept[std::size_t(t - 1)]) continue;
        for (std::size_t k = 0; k < held.size(); ++k)
            if (std::fabs(follows(t - 1, static_cast<Eigen::Index>(k))) > kFollows)
                result.joinedTo[std::size_t(t - 1)].push_back(held[k]);
    }
    return result;
}

}  // namespace zar::host
