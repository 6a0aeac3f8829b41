#include "simulator/OperatingPoint.h"

#include <cfloat>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "sdk/IKElectModel.h"
#include "simulator/JoinedTerminals.h"
#include "simulator/UndeterminedUnknowns.h"

namespace zar::host {
namespace {

// Disjoint sets over the nodes 0..N.
class NodeSets {
public:
    explicit NodeSets(int nodes) : m_parent(std::size_t(nodes + 1)) { std::iota(m_parent.begin(), m_parent.end(), 0); }
    int Find(int n) {
        while (m_parent[std::size_t(n)] != n) n = m_parent[std::size_t(n)] = m_parent[std::size_t(m_parent[std::size_t(n)])];
        return n;
    }
    void Join(int a, int b) {
        if (a >= 0 && b >= 0) m_parent[std::size_t(Find(a))] = Find(b);
    }

private:
    std::vector<int> m_parent;
};

const KIndex kDcPoint{0, 0};

// Branch currents are eliminated only where the branch has at least this
// impedance (ohm) on its own current.
constexpr double kMinEliminatedImpedance = 1e-6;

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// Where a branch is next evaluated on its way from `from`, where it was last
// evaluated with currents and conductances lin, towards v: a branch whose
// current grows faster than linearly with its voltage (an exponential
// junction) moves by a logarithm of the step in units of I / (dI/dV); no
// branch moves by more than its own magnitude or minStep, so that a gate or
// a drain reaches a far value in a few doublings rather than in one jump of
// the linearised circuit. A thermal branch (one that reaches a heated node)
// starts from a temperature rise of 0 and may move kMinThermalStep at once:
// a channel's self-heating of some hundred kelvin is then reached in two or
// three evaluations instead of eight doublings from 2 K.
constexpr double kMinBoundedStep = 2.0;     // volts
constexpr double kMinThermalStep = 100.0;  // kelvin

// The voltage over which a branch's current would grow e-fold on a step of
// that sign, |I| / (dI/dV), where the current grows with the step; 0 where
// it does not. Never below kMinEfoldVoltage: a branch at its zero crossing
// (I within round-off of 0 beside 25 S) gives 1e-35 V, which is no
// junction's n kT / q, and every further step of it would count as an
// exponential run to be shortened.
constexpr double kMinEfoldVoltage = 1e-4;  // volts: n kT / q at about 1 K

double EfoldVoltage(const Linearisation& lin, std::size_t branch, double step) {
    const std::size_t nb = lin.current.empty() ? 0 : lin.dCurrent.size() / lin.current.size();
    if (branch >= lin.current.size() || branch >= nb) return 0.0;
    const double g = lin.dCurrent[branch * nb + branch], i = lin.current[branch];
    if (!(g > 0.0) || !(i * step > 0.0)) return 0.0;
    return std::max(std::fabs(i) / g, kMinEfoldVoltage);
}

double BoundedVoltage(double v, double from, const Linearisation& lin, std::size_t branch, double minStep) {
    double step = v - from;
    const double s = EfoldVoltage(lin, branch, step);
    if (s > 0.0 && std::fabs(from) >= 2.0 * s && std::fabs(step) > 2.0 * s)
        step = std::copysign(s * std::log1p(std::fabs(step) / s), step);
    const double bound = std::max(minStep, std::fabs(from));
    return from + std::clamp(step, -bound, bound);
}

// Plain Newton's pseudo-transient term: every heated node's row gets a
// conductance to the node's last iterate of kPseudoStart times its row's
// largest entry (the diagonal of the equilibrated matrix), scaled after each
// step by the ratio of the new residual norm to the last (switched evolution
// relaxation: the pseudo time step grows as the residual falls) and never
// above kPseudoStart; below kPseudoEnd of it the term is dropped and the
// iteration is Newton's. The electrothermal loop (channel power heats the
// thermal node, the temperature changes the power) then settles instead of
// swinging between a cold and a far too hot channel; it changes the steps,
// never the solution (the residual and its test are the circuit's). On the
// electrical nodes the term only slowed Newton down.
constexpr double kPseudoStart = 0.2;
constexpr double kPseudoEnd = 1e-9;
constexpr double kMaxNodeStep = 4.0;
// A heated node steps at most this far below its heat sink (the lowest of
// the terminals its thermal network reaches): a channel that dissipates
// power is never colder than its sink, yet the linearised power of an
// iterate far from the solution may ask for a temperature a hundred kelvin
// under it, where a cold model's currents run away or leave their domain.
// The margin lets a solution just under the sink (a model whose power
// rounds below 0) be reached.
constexpr double kSinkMargin = 20.0;  // kelvin
// A node that only nonlinear branches hold and that moves by the same step
// as the last (within kCrawlSame of it) tries kCrawlFactor times the step.
constexpr double kCrawlFactor = 4.0;
constexpr double kCrawlSame = 0.03;
// A row's residual within this fraction of its largest term is round-off:
// a sum of a few dozen terms rounds to within some ulps of the largest.
constexpr double kRoundOff = 16.0 * DBL_EPSILON;
// Floating groups (see SumFloatingGroups): nodes that nothing linear holds,
// joined by nonlinear branches whose conductance is at least kGroupTie of
// their row's diagonal.
constexpr double kGroupTie = 1e-6;
// A column of J^-1 solved on a factorisation of a nearby matrix (see
// NewtonMatrix::ColumnOf) is kept where its normwise backward error is
// within this bound: as a factorisation of J itself would give it.
constexpr double kWoodburyError = 1e-14;

// The factorisation of a Newton matrix and the step it gives. Equilibrated:
// rows, then columns, scaled by their largest entry before the
// factorisation, and the pivots judged on the scaled matrix, so that a node
// held by 1e-14 S among rows of 1e10 S (a near ideal tie) is solved, not
// refused.
class NewtonMatrix {
public:
    // pseudo is added to the equilibrated diagonal of the rows given, and
    // more on those whose row, the other unknowns solved out, is negative
    // (see Stabilise). False when the matrix is singular.
    bool Factor(const Eigen::MatrixXd& J, bool equilibrate, const std::vector<int>& rows = {}, double pseudo = 0.0) {
        m_scaled = equilibrate;
        if (!equilibrate) {
            m_lu.compute(J);
            return !IsSingular(m_lu);
        }
        const auto inverse = [](double largest) { return largest > 0.0 && std::isfinite(largest) ? 1.0 / largest : 1.0; };
        m_rows = J.cwiseAbs().rowwise().maxCoeff().unaryExpr(inverse);
        m_matrix.noalias() = m_rows.asDiagonal() * J;
        m_cols = m_matrix.cwiseAbs().colwise().maxCoeff().transpose().unaryExpr(inverse);
        m_matrix.array().rowwise() *= m_cols.array().transpose();
        if (pseudo > 0.0)
            for (int n : rows) m_matrix(n, n) += pseudo;
        m_lu.compute(m_matrix);
        return !IsSingular(m_lu) && Stabilise(rows);
    }

    // J^-1 e_n: the step that a unit residual on row n alone asks for.
    Eigen::VectorXd Column(int n) const {
        Eigen::VectorXd unit = Eigen::VectorXd::Zero(m_lu.rows());
        unit[n] = m_scaled ? m_rows[n] : 1.0;
        const Eigen::VectorXd column = m_lu.solve(unit);
        return m_scaled ? m_cols.cwiseProduct(column) : column;
    }

    // J^-1 e_n for the J given to Factor, equilibrated, without what was
    // added to its diagonal, or for a J that differs from it in a few rows
    // (a floating group's summed row): by the Woodbury identity on this
    // factorisation, k + 1 solves for k rows that differ in place of
    // another factorisation. Empty where the result is not J's to within
    // round-off (its normwise backward error above kWoodburyError).
    Eigen::VectorXd ColumnOf(const Eigen::MatrixXd& J, int n) const {
        if (!m_scaled) return {};
        // The rows where the matrix factorised is not J equilibrated (its
        // entries formed as Factor forms them, so that the others compare equal).
        std::vector<char> differs(std::size_t(J.rows()), 0);
        for (Eigen::Index j = 0; j < J.cols(); ++j)
            for (Eigen::Index i = 0; i < J.rows(); ++i)
                if (m_matrix(i, j) != m_rows[i] * J(i, j) * m_cols[j]) differs[std::size_t(i)] = 1;
        std::vector<int> rows;
        for (Eigen::Index i = 0; i < J.rows(); ++i)
            if (differs[std::size_t(i)]) rows.push_back(int(i));
        const Eigen::Index k = Eigen::Index(rows.size());
        Eigen::VectorXd b = Eigen::VectorXd::Zero(J.rows());
        b[n] = m_rows[n];
        Eigen::VectorXd y = m_lu.solve(b);
        if (k > 0) {
            // J equilibrated = M - U V^T, U the unit columns of the rows that differ.
            Eigen::MatrixXd U = Eigen::MatrixXd::Zero(J.rows(), k), Vt(k, J.cols());
            for (Eigen::Index r = 0; r < k; ++r) {
                const int i = rows[std::size_t(r)];
                U(i, r) = 1.0;
                for (Eigen::Index j = 0; j < J.cols(); ++j) Vt(r, j) = m_matrix(i, j) - m_rows[i] * J(i, j) * m_cols[j];
            }
            const Eigen::MatrixXd Z = m_lu.solve(U);
            const Eigen::MatrixXd small = Eigen::MatrixXd::Identity(k, k) - Vt * Z;
            y += Z * small.partialPivLu().solve(Vt * y);
        }
        Eigen::VectorXd column = m_cols.cwiseProduct(y);
        Eigen::VectorXd residual = J * column;
        residual[n] -= 1.0;
        const double scale = J.cwiseAbs().rowwise().sum().maxCoeff() * column.cwiseAbs().maxCoeff() + 1.0;
        if (!(residual.cwiseAbs().maxCoeff() <= kWoodburyError * scale)) return {};
        return column;
    }

    // The Newton step -J^-1 F.
    Eigen::VectorXd Step(const Eigen::VectorXd& F) const {
        if (!m_scaled) return m_lu.solve(-F);
        return m_cols.cwiseProduct(m_lu.solve(-m_rows.cwiseProduct(F)));
    }

private:
    // A heated node's row, the other unknowns solved out, is its heat
    // conductance less the growth of its channels' power with temperature
    // (1 / (J^-1)_nn). Where the power grows faster (the electrothermal
    // loop's gain above 1, as a channel linearised far from the solution
    // may give), Newton steps the node against its own heat balance: up
    // while more heat leaves than enters, and on to thousands of kelvin.
    // The row is given that much again on its diagonal, so that the step
    // follows the heat balance as the pseudo-transient term's does.
    bool Stabilise(const std::vector<int>& rows) {
        bool raised = false;
        for (int n : rows) {
            // (J^-1)_nn, equilibrated.
            const double inverse = Column(n)[n] / (m_rows[n] * m_cols[n]);
            if (inverse < 0.0) {
                m_matrix(n, n) -= 2.0 / inverse;
                raised = true;
            }
        }
        if (raised) m_lu.compute(m_matrix);
        return !IsSingular(m_lu);
    }

    Eigen::MatrixXd m_matrix;  // the equilibrated matrix, kept for its storage
    Eigen::PartialPivLU<Eigen::MatrixXd> m_lu;
    Eigen::VectorXd m_rows, m_cols;
    bool m_scaled = false;
};

// The largest step of a node in bounded Newton: kMaxNodeStep times its
// magnitude or kMinBoundedStep.
double NodeStepBound(double x) { return kMaxNodeStep * std::max(kMinBoundedStep, std::fabs(x)); }

// Holds the heated nodes' Newton steps within the node step bound and
// kSinkMargin below their sinks, and steps the other unknowns to solve
// their rows with the heated nodes so held: a thermal node clipped alone
// leaves the electrical nodes on a step that assumed its temperature, and
// they swing around the power it no longer matches. sinks[k]: the rows of
// the terminals heated row k's thermal network reaches.
void HoldHeatedSteps(const std::vector<int>& heated, const std::vector<std::vector<int>>& sinks,
                     const Eigen::VectorXd& x, const NewtonMatrix& matrix, Eigen::VectorXd& step) {
    const Eigen::Index k = Eigen::Index(heated.size());
    Eigen::VectorXd held(k), free(k);
    bool clipped = false;
    for (Eigen::Index i = 0; i < k; ++i) {
        const int h = heated[std::size_t(i)];
        double sink = HUGE_VAL;
        for (int t : sinks[std::size_t(i)]) sink = std::min(sink, x[t]);
        const double bound = NodeStepBound(x[h]);
        free[i] = step[h];
        held[i] = std::max(std::clamp(step[h], -bound, bound), std::min(x[h], sink - kSinkMargin) - x[h]);
        clipped = clipped || held[i] != free[i];
    }
    if (!clipped) return;
    // step + W t, W's columns J^-1 e_h: every other row still solved, the
    // heated rows' steps set to held.
    Eigen::MatrixXd W(step.size(), k), onHeated(k, k);
    for (Eigen::Index i = 0; i < k; ++i) W.col(i) = matrix.Column(heated[std::size_t(i)]);
    for (Eigen::Index i = 0; i < k; ++i) onHeated.row(i) = W.row(heated[std::size_t(i)]);
    step += W * onHeated.partialPivLu().solve(held - free);
    for (Eigen::Index i = 0; i < k; ++i) step[heated[std::size_t(i)]] = held[i];
}

// Branch o's current linearised where its leaf was evaluated (at), at the
// branch voltages v.
double LinearisedCurrent(const Linearisation& lin, std::size_t o, const std::vector<double>& v,
                         const std::vector<double>& at) {
    const std::size_t nb = at.size();
    double current = lin.current[o];
    for (std::size_t j = 0; j < nb; ++j) current += lin.dCurrent[o * nb + j] * (v[j] - at[j]);
    return current;
}

// Adds sign times branch o's conductances to row `row` of M, over the node
// unknowns of the leaf's branches.
void AddBranchConductances(Eigen::MatrixXd& M, int row, double sign, const Linearisation& lin, std::size_t o,
                           const CircuitLeaf& l, const FlatCircuit& c) {
    const std::size_t nb = l.pairs.size();
    for (std::size_t j = 0; j < nb; ++j) {
        const double g = sign * lin.dCurrent[o * nb + j];
        if (g == 0.0) continue;
        const NodePair& q = l.pairs[j];
        if (q.a > 0) M(row, c.NodeIndex(q.a)) += g;
        if (q.b > 0) M(row, c.NodeIndex(q.b)) -= g;
    }
}

}  // namespace

// The state of one Newton solve: the last load and the iteration count.
struct DcAnalysis::Attempt {
    Eigen::MatrixXd J;
    Eigen::VectorXd F;
    Eigen::VectorXd magnitude;  // per row, the largest of its terms
    std::vector<Linearisation> leaves;
    std::vector<std::vector<double>> voltages, at;  // per leaf: its branch voltages, where it was evaluated
    // Per leaf, where the last accepted load evaluated it and its currents
    // and conductances there: the origin of the next evaluation's bounds.
    std::vector<std::vector<double>> origin;
    std::vector<Linearisation> originLin;
    // The system Newton solves: J and F with each floating group's first row
    // replaced by the group's summed row (see SumFloatingGroups); grouped
    // tells whether any was.
    Eigen::MatrixXd groupJ;
    Eigen::VectorXd groupF;
    bool grouped = false;
    const Eigen::MatrixXd& NewtonJ() const { return grouped ? groupJ : J; }
    const Eigen::VectorXd& NewtonF() const { return grouped ? groupF : F; }
    NewtonMatrix matrix;  // the factorisation of the last Newton system
    NewtonMatrix jacobian;  // of J itself, where that differs, kept for its storage
    bool limited = false;  // the last load evaluated a leaf at bounded voltages
    int iterations = 0;
    bool singular = false;
};

DcAnalysis::DcAnalysis(FlatCircuit& circuit, std::vector<TerminalDrive> drives, DcOptions options)
    : m_circuit(circuit), m_drives(std::move(drives)), m_options(options) {
    if (static_cast<int>(m_drives.size()) != circuit.Terminals())
        throw AnalysisError("the element has " + std::to_string(circuit.Terminals()) + " terminal(s), " +
                            std::to_string(m_drives.size()) + " drive(s) given");
    const auto& frequencies = circuit.Instance().GetSweep().Frequencies();
    if (frequencies.empty() || frequencies.front() != 0.0)
        throw AnalysisError("the DC analysis needs a sweep whose first point is 0 Hz");
    m_size = circuit.Unknowns();
    AssembleLinear();
    Condense();
    m_plain = std::make_unique<Attempt>();
}

DcAnalysis::~DcAnalysis() = default;

void DcAnalysis::SetDrive(int terminal, double value) { m_drives.at(std::size_t(terminal - 1)).value = value; }

void DcAnalysis::AssembleLinear() {
    FlatCircuit& c = m_circuit;
    Eigen::MatrixXd& m_linear = m_full;
    m_linear = Eigen::MatrixXd::Zero(m_size, m_size);
    m_stampSources = Eigen::VectorXd::Zero(m_size);
    NodeSets sets(c.Nodes());
    // The nodes joined by elements and nonlinear branches, ground left out,
    // and the nodes that nonlinear branches join to another node or to
    // ground: a group of nodes that the nonlinear branches reach only from
    // ground (each channel's heat into the thermal network) is heated.
    NodeSets apart(c.Nodes());
    std::vector<int> bridged, grounded;
    const auto joinApart = [&](int a, int b) {
        if (a > 0 && b > 0) apart.Join(a, b);
    };
    // The nonlinear branches' conductances at the start, as the search for
    // joined terminals sees them.
    std::vector<std::pair<NodePair, double>> ties;
    const auto node = [](const std::vector<int>& nodes, int i) { return nodes[std::size_t(i)]; };
    for (CircuitLeaf& l : c.Leaves()) {
        const std::vector<int>& nodes = l.leaf.nodes;
        const int n = static_cast<int>(nodes.size());
        if (l.role == LeafRole::Stamp) {
            KComplex** rows = nullptr;
            int size = 0;
            if (l.stamp->GetStamp(&kDcPoint, &rows, &size) != S_OK || (size > 0 && !rows))
                ModelFailed(l, "failed to give its circuit stamp");
            std::vector<double> sources(std::size_t(l.extras));
            if (l.extras > 0 && l.stamp->GetDCSources(&kDcPoint, sources.data()) != S_OK)
                ModelFailed(l, "failed to give its DC sources");
            for (int k = 0; k < l.extras; ++k) m_stampSources[c.ExtraIndex(l.firstExtra + k)] = sources[std::size_t(k)];
            for (int i = 1; i <= size; ++i) {
                std::vector<int> joined;
                for (int j = 1; j <= size; ++j) {
                    const double v = rows[i][j].re * l.leaf.StampScale(i);
                    if (v == 0.0) continue;
                    const int r = c.StampUnknown(l, i), col = c.StampUnknown(l, j);
                    if ((i <= n && node(nodes, i - 1) < 0) || (j <= n && node(nodes, j - 1) < 0))
                        throw AnalysisError(FlatCircuit::Describe(l.leaf) +
                                            " has a terminal that is connected to nothing");
                    if (r >= 0 && col >= 0) m_linear(r, col) += v;
                    if (j <= n) joined.push_back(node(nodes, j - 1));
                }
                // A branch equation ties the voltages it names (one alone to
                // ground: V(k) = I holds k); an admittance row joins its
                // terminal to the others it couples.
                if (i > n && joined.size() == 1) joined.push_back(0);
                if (i > n || !joined.empty()) {
                    if (i <= n) joined.push_back(node(nodes, i - 1));
                    for (int other : joined) sets.Join(joined.front(), other);
                    for (int other : joined) joinApart(joined.back(), other);
                }
            }
        } else if (l.role == LeafRole::Linear) {
            KComplex** rows = nullptr;
            int size = 0;
            if (l.leaf.model->GetYMatrix(&kDcPoint, &rows, &size) != S_OK || (size > 0 && !rows))
                ModelFailed(l, "failed to give its admittance matrix at 0 Hz");
            const int m = std::min(size, n);
            for (int i = 1; i <= m; ++i) {
                double sum = 0.0;
                for (int j = 1; j <= m; ++j) {
                    const double v = rows[i][j].re * l.leaf.multiplier;
                    if (!std::isfinite(v) || !std::isfinite(rows[i][j].im))
                        throw AnalysisError(FlatCircuit::Describe(l.leaf) + " (" + l.leaf.element +
                                            ") has no finite admittance at 0 Hz");
                    sum += v;
                    const int a = node(nodes, i - 1), b = node(nodes, j - 1);
                    if (v == 0.0 || a <= 0) continue;
                    if (b > 0) m_linear(c.NodeIndex(a), c.NodeIndex(b)) += v;
                    joinApart(a, b);
                    sets.Join(a, std::max(b, 0));
                }
                if (sum != 0.0) sets.Join(node(nodes, i - 1), 0);
            }
        } else if (l.role == LeafRole::Nonlinear) {
            // A branch conducts when its current depends on its own voltage at the start.
            std::vector<double> v = FlatCircuit::BranchVoltages(l, Eigen::VectorXd::Zero(c.Nodes()).eval().data());
            for (std::size_t b = 0; b < v.size(); ++b)
                if (l.leaf.dcGuesses.size() > b && l.leaf.dcGuesses[b] != DBL_MAX) v[b] = l.leaf.dcGuesses[b];
            Linearisation lin;
            try {
                l.evaluator->Linearise(0, v, false, lin);
            } catch (const EvaluationError& error) {
                ModelFailed(l, error.what());
            }
            const std::size_t nb = v.size();
            for (const NodePair& p : l.pairs) {
                joinApart(p.a, p.b);
                if (p.a > 0 && p.b > 0 && p.a != p.b) bridged.push_back(p.a);
                if ((p.a > 0) != (p.b > 0)) grounded.push_back(std::max(p.a, p.b));
            }
            for (std::size_t o = 0; o < lin.current.size(); ++o) {
                const double g = lin.dCurrent[o * nb + o];
                if (g != 0.0) sets.Join(l.pairs[o].a, l.pairs[o].b);
                if (g != 0.0 && std::isfinite(g)) ties.emplace_back(l.pairs[o], g);
            }
        }
    }
    // The circuit with the terminals open, for the search for joined
    // terminals: 1 S from the first node of each group that nothing joins to
    // ground gives the group a reference (gmin would swamp the impedances
    // compared; more ties would add paths).
    Eigen::MatrixXd open = m_linear;
    for (const auto& [pair, g] : ties)
        for (const auto& [node, other] : {std::pair{pair.a, pair.b}, std::pair{pair.b, pair.a}}) {
            if (node <= 0) continue;
            open(c.NodeIndex(node), c.NodeIndex(node)) += std::fabs(g);
            if (other > 0) open(c.NodeIndex(node), c.NodeIndex(other)) -= std::fabs(g);
        }
    std::vector<bool> referenced(std::size_t(c.Nodes()) + 1, false);
    for (int n = 1; n <= c.Nodes(); ++n) {
        const int group = sets.Find(n);
        if (group == sets.Find(0) || referenced[std::size_t(group)]) continue;
        referenced[std::size_t(group)] = true;
        open(c.NodeIndex(n), c.NodeIndex(n)) += 1.0;
    }
    // The terminals' sources, once those that would close a loop of ideal
    // shorts are left out.
    JoinTerminals(open);
    for (const TerminalDrive& d : m_drives) m_driveIndex.push_back(d.kind == DriveKind::Voltage ? m_size++ : -1);
    m_linear.conservativeResize(m_size, m_size);
    m_linear.rightCols(m_size - c.Unknowns()).setZero();
    m_linear.bottomRows(m_size - c.Unknowns()).setZero();
    m_stampSources.conservativeResize(m_size);
    m_stampSources.tail(m_size - c.Unknowns()).setZero();
    for (int t = 1; t <= c.Terminals(); ++t) {
        const int k = m_driveIndex[std::size_t(t - 1)];
        if (k < 0) continue;
        m_linear(c.NodeIndex(t), k) -= 1.0;  // the source's current enters the terminal
        m_linear(k, c.NodeIndex(t)) = 1.0;
        sets.Join(t, 0);
    }
    // The heated nodes of a group that holds a terminal (the thermal node
    // of a device whose temperature terminal is driven), the terminals left
    // out.
    std::vector<char> heated(std::size_t(c.Nodes()) + 1, 0);
    m_heatedNode.assign(std::size_t(c.Nodes()) + 1, 0);
    for (int n : grounded) heated[std::size_t(apart.Find(n))] = 1;
    for (int n : bridged) heated[std::size_t(apart.Find(n))] = 0;
    for (int n = c.Terminals() + 1; n <= c.Nodes(); ++n) {
        std::vector<int> sinks;
        for (int t = 1; t <= c.Terminals(); ++t)
            if (apart.Find(t) == apart.Find(n)) sinks.push_back(c.NodeIndex(t));
        if (!sinks.empty() && heated[std::size_t(apart.Find(n))]) {
            m_heated.push_back(c.NodeIndex(n));
            m_heatSinks.push_back(sinks);
            m_heatedNode[std::size_t(n)] = 1;
        }
    }
    for (int n = 1; n <= c.Nodes(); ++n)
        if (sets.Find(n) != sets.Find(0)) {
            m_gminNodes.push_back(n);
            m_linear(c.NodeIndex(n), c.NodeIndex(n)) += m_options.gmin;
        }
}

void DcAnalysis::JoinTerminals(const Eigen::MatrixXd& open) {
    // Sources the user set claim first, then the 0 V that nobody asked for.
    std::vector<int> order;
    for (const bool implied : {false, true})
        for (int t = 1; t <= m_circuit.Terminals(); ++t) {
            const TerminalDrive& d = m_drives[std::size_t(t - 1)];
            if (d.kind == DriveKind::Voltage && d.implied == implied) order.push_back(t);
        }
    const JoinedTerminals joined = FindJoinedTerminals(open, order);
    // Groups by their kept terminal (0: ground), in the order of their terminals.
    std::vector<int> group(std::size_t(m_circuit.Terminals()) + 1, -1);
    for (int t : order) {
        if (joined.kept[std::size_t(t - 1)]) continue;
        const std::vector<int>& to = joined.joinedTo[std::size_t(t - 1)];
        if (!m_drives[std::size_t(t - 1)].implied) {
            std::string others;
            for (int u : to) others += " and " + std::to_string(u);
            const std::string inside = " by ideal shorts or sources inside the element, and a voltage source drives ";
            throw AnalysisError("the circuit is singular at DC: " +
                                (to.empty() ? "terminal " + std::to_string(t) + " is joined to ground" + inside +
                                                  "it; leave it open (--open)"
                                            : "terminals " + std::to_string(t) + others + " are joined" + inside +
                                                  "each; leave all but one open (--open)"));
        }
        m_drives[std::size_t(t - 1)].kind = DriveKind::Open;
        const int biased = to.empty() ? 0 : to.front();
        int& index = group[std::size_t(biased)];
        if (index < 0) {
            index = static_cast<int>(m_joined.size());
            m_joined.push_back({biased == 0 ? std::vector<int>{} : std::vector<int>{biased}, biased});
        }
        m_joined[std::size_t(index)].terminals.push_back(t);
    }
    for (JoinedGroup& g : m_joined) std::sort(g.terminals.begin(), g.terminals.end());
}

void DcAnalysis::Condense() {
    const int nodes = m_circuit.Nodes();
    for (int k = 0; k < m_size; ++k) {
        const bool drive = std::find(m_driveIndex.begin(), m_driveIndex.end(), k) != m_driveIndex.end();
        // A branch of (nearly) no impedance keeps its current: eliminated, it
        // would put a conductance of 1/R (1e18 S for a 1e-18 ohm tie) into the
        // node rows, beside which their currents drown in rounding.
        const bool impedance = std::fabs(m_full(k, k)) >= kMinEliminatedImpedance;
        (k >= nodes && !drive && impedance ? m_eliminated : m_kept).push_back(k);
    }
    const auto block = [&](const std::vector<int>& rows, const std::vector<int>& cols) {
        Eigen::MatrixXd m(rows.size(), cols.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            for (std::size_t j = 0; j < cols.size(); ++j) m(Eigen::Index(i), Eigen::Index(j)) = m_full(rows[i], cols[j]);
        return m;
    };
    if (!m_eliminated.empty()) {
        m_eliminatedLu.compute(block(m_eliminated, m_eliminated));
        if (IsSingular(m_eliminatedLu)) {
            m_kept.insert(m_kept.end(), m_eliminated.begin(), m_eliminated.end());
            std::sort(m_kept.begin(), m_kept.end());
            m_eliminated.clear();
        }
    }
    m_linear = block(m_kept, m_kept);
    if (!m_eliminated.empty()) {
        const Eigen::MatrixXd coupling = block(m_kept, m_eliminated).transpose();
        const Eigen::MatrixXd transposed = m_eliminatedLu.transpose().solve(coupling);
        m_sourceTransfer = transposed.transpose();
        m_linear -= m_sourceTransfer * block(m_eliminated, m_kept);
    }
    // The nodes that nothing linear holds (beyond gmin): only nonlinear
    // branches set their voltages.
    m_unheld.clear();
    for (int n = 0; n < nodes; ++n)
        if (m_linear.row(n).cwiseAbs().maxCoeff() <= 10.0 * m_options.gmin) m_unheld.push_back(n);
}

Eigen::VectorXd DcAnalysis::Sources(double scale) const {
    Eigen::VectorXd b = m_stampSources;
    for (std::size_t t = 0; t < m_drives.size(); ++t) {
        if (m_drives[t].kind == DriveKind::Voltage) b[m_driveIndex[t]] = m_drives[t].value;
        if (m_drives[t].kind == DriveKind::Current) b[m_circuit.NodeIndex(int(t) + 1)] += m_drives[t].value;
    }
    Eigen::VectorXd kept(m_kept.size());
    for (std::size_t i = 0; i < m_kept.size(); ++i) kept[Eigen::Index(i)] = b[m_kept[i]];
    if (!m_eliminated.empty()) {
        Eigen::VectorXd eliminated(m_eliminated.size());
        for (std::size_t i = 0; i < m_eliminated.size(); ++i) eliminated[Eigen::Index(i)] = b[m_eliminated[i]];
        kept -= m_sourceTransfer * eliminated;
    }
    return scale * kept;
}

bool DcAnalysis::Load(const Eigen::VectorXd& x, bool guesses, const Eigen::VectorXd& b, double gstep, Attempt& a,
                      bool trial) {
    FlatCircuit& c = m_circuit;
    a.J = m_linear;
    a.F = m_linear * x - b;
    a.magnitude = b.cwiseAbs();
    const Eigen::Index size = m_linear.rows();
    for (Eigen::Index i = 0; i < size; ++i)
        for (Eigen::Index j = 0; j < size; ++j) a.magnitude[i] = std::max(a.magnitude[i], std::fabs(m_linear(i, j) * x[j]));
    for (int n = 0; n < c.Nodes() && gstep > 0.0; ++n) {
        a.J(n, n) += gstep;
        a.F[n] += gstep * x[n];
    }
    a.limited = false;
    a.leaves.resize(c.Leaves().size());
    a.voltages.resize(c.Leaves().size());
    a.at.resize(c.Leaves().size());
    for (std::size_t k = 0; k < c.Leaves().size(); ++k) {
        const CircuitLeaf& l = c.Leaves()[k];
        if (l.role != LeafRole::Nonlinear) continue;
        std::vector<double>& v = a.voltages[k];
        FlatCircuit::BranchVoltages(l, x.data(), v);
        std::vector<double>& at = a.at[k];
        at = v;
        for (std::size_t j = 0; guesses && j < at.size(); ++j)
            if (l.leaf.dcGuesses.size() > j && l.leaf.dcGuesses[j] != DBL_MAX) at[j] = l.leaf.dcGuesses[j];
        if (!guesses && a.origin.size() > k && a.origin[k].size() == at.size())
            for (std::size_t j = 0; j < at.size(); ++j) {
                const NodePair& p = l.pairs[j];
                const bool thermal = m_heatedNode[std::size_t(std::max(p.a, 0))] ||
                                     m_heatedNode[std::size_t(std::max(p.b, 0))];
                const double to = BoundedVoltage(at[j], a.origin[k][j], a.originLin[k], j,
                                                 thermal ? kMinThermalStep : kMinBoundedStep);
                a.limited = a.limited || to != at[j];
                at[j] = to;
            }
        Linearisation& lin = a.leaves[k];
        try {
            l.evaluator->Linearise(0, at, false, lin);
        } catch (const EvaluationError& error) {
            // A step may take a model out of its domain (a thermal node below
            // absolute zero, say): the step is shortened, as for a residual
            // that is not finite.
            if (trial) {
                m_circuit.TakeModelMessages();
                Refused(l, error.what());
                return false;
            }
            ModelFailed(l, error.what());
        }
        for (std::size_t o = 0; o < lin.current.size(); ++o) {
            const NodePair& p = l.pairs[o];
            // The current linearised where the model was evaluated, at this x.
            const double current = LinearisedCurrent(lin, o, v, at);
            for (const auto& [node, sign] : {std::pair{p.a, 1.0}, std::pair{p.b, -1.0}}) {
                if (node <= 0) continue;
                const int row = c.NodeIndex(node);
                a.F[row] += sign * current;
                a.magnitude[row] = std::max(a.magnitude[row], std::fabs(lin.current[o]));
                AddBranchConductances(a.J, row, sign, lin, o, l, c);
            }
        }
    }
    if (a.F.allFinite() && a.J.allFinite()) return true;
    for (std::size_t k = 0; k < c.Leaves().size(); ++k)
        if (c.Leaves()[k].role == LeafRole::Nonlinear)
            if (const std::string output = NonFiniteOutput(a.leaves[k], c.Leaves()[k].evaluator->BranchNames());
                !output.empty()) {
                Refused(c.Leaves()[k], "the model answered " + output);
                break;
            }
    return false;
}

void DcAnalysis::Refused(const CircuitLeaf& leaf, const std::string& what) {
    m_refusal = FlatCircuit::Describe(leaf.leaf) + " (" + leaf.leaf.element + "): " + what;
    ++m_refusals;
}

bool DcAnalysis::Converged(const Eigen::VectorXd& x, const Eigen::VectorXd& dx, const Attempt& a) const {
    // Every row balanced within the round-off of its largest term: the
    // iterate is as exact as the arithmetic allows, and the update solved
    // from that residual is round-off too, redrawn at every step (a branch
    // current beside 75 S at 60 V moves by 1e-11 A, beyond abstol; a node
    // that only gmin holds at 9e9 V by 1 %, beyond reltol).
    if ((a.F.array().abs() <= kRoundOff * a.magnitude.array()).all()) return true;
    const int nodes = m_circuit.Nodes();
    for (Eigen::Index i = 0; i < x.size(); ++i) {
        // Node unknowns are voltages and node rows currents; the others the other way round.
        const double unknownTol = i < nodes ? m_options.vntol : m_options.abstol;
        const double rowTol = i < nodes ? m_options.abstol : m_options.vntol;
        const double next = x[i] + dx[i];
        if (std::fabs(dx[i]) > m_options.reltol * std::max(std::fabs(x[i]), std::fabs(next)) + unknownTol) return false;
        if (std::fabs(a.F[i]) > m_options.reltol * a.magnitude[i] + rowTol) return false;
    }
    return true;
}

// The fraction of dx to take so that no branch whose current grows with the
// step moves by more than s log(1 + step / s) from where it was evaluated,
// s = |I| / (dI/dV) being the voltage over which its current would grow e-fold.
double DcAnalysis::StepLimit(const Eigen::VectorXd& x, const Eigen::VectorXd& dx, bool guesses, const Attempt& a) const {
    double alpha = 1.0;
    const Eigen::VectorXd next = x + dx;
    for (std::size_t k = 0; k < m_circuit.Leaves().size(); ++k) {
        const CircuitLeaf& l = m_circuit.Leaves()[k];
        if (l.role != LeafRole::Nonlinear) continue;
        const Linearisation& lin = a.leaves[k];
        const std::vector<double> now = FlatCircuit::BranchVoltages(l, x.data());
        const std::vector<double> then = FlatCircuit::BranchVoltages(l, next.data());
        for (std::size_t o = 0; o < lin.current.size(); ++o) {
            double at = now[o];
            if (guesses && l.leaf.dcGuesses.size() > o && l.leaf.dcGuesses[o] != DBL_MAX) at = l.leaf.dcGuesses[o];
            const double step = then[o] - at;
            const double s = EfoldVoltage(lin, o, step);
            if (!(s > 0.0) || then[o] == now[o] || std::fabs(step) <= 2.0 * s) continue;
            const double allowed = std::copysign(s * std::log1p(std::fabs(step) / s), step);
            alpha = std::min(alpha, std::clamp((at + allowed - now[o]) / (then[o] - now[o]), 1e-3, 1.0));
        }
    }
    return alpha;
}

// A group of nodes that nothing linear holds, tied to each other by
// nonlinear branches (the access resistance between two stacked channels
// that are off) and to the rest of the circuit only by currents of 1e-15 A:
// the group's common voltage is set by conductances below the round-off of
// its inner ties' entries (1e-15 S beside 7.5 S), so the step solved from
// the assembled rows is off by its own size in that direction and Newton
// swings ever wider around the solution. The sum of the group's rows, in
// which its inner branches cancel, is assembled here without them, exactly,
// and replaces the group's first row: the same step in exact arithmetic,
// now also in floating point.
void DcAnalysis::SumFloatingGroups(const Eigen::VectorXd& x, const Eigen::VectorXd& b, double gstep, Attempt& a) const {
    a.grouped = false;
    if (m_unheld.size() < 2) return;
    FlatCircuit& c = m_circuit;
    const int nodes = c.Nodes();
    NodeSets sets(nodes);  // node rows shifted by one
    bool tied = false;
    for (int i : m_unheld) {
        const double tie = kGroupTie * std::fabs(a.J(i, i));
        for (int j : m_unheld)
            if (j != i && a.J(i, j) != 0.0 && std::fabs(a.J(i, j)) >= tie) {
                sets.Join(i + 1, j + 1);
                tied = true;
            }
    }
    if (!tied) return;
    // Each node row's group, named by its first row (-1: in none).
    std::vector<int> members(std::size_t(nodes) + 1, 0), firstOf(std::size_t(nodes) + 1, -1);
    for (int i : m_unheld) ++members[std::size_t(sets.Find(i + 1))];
    std::vector<int> group(std::size_t(nodes), -1);
    a.groupJ = a.J;
    a.groupF = a.F;
    for (int i : m_unheld) {
        const int root = sets.Find(i + 1);
        if (members[std::size_t(root)] < 2) continue;
        if (firstOf[std::size_t(root)] < 0) {
            firstOf[std::size_t(root)] = i;
            a.groupJ.row(i).setZero();
            a.groupF[i] = 0.0;
        }
        group[std::size_t(i)] = firstOf[std::size_t(root)];
    }
    const auto groupOf = [&](int node) { return node > 0 ? group[std::size_t(c.NodeIndex(node))] : -1; };
    for (int i = 0; i < nodes; ++i) {
        const int row = group[std::size_t(i)];
        if (row < 0) continue;
        a.groupJ.row(row) += m_linear.row(i);
        a.groupF[row] += m_linear.row(i).dot(x) - b[i];
        a.groupJ(row, i) += gstep;
        a.groupF[row] += gstep * x[i];
    }
    for (std::size_t k = 0; k < c.Leaves().size(); ++k) {
        const CircuitLeaf& l = c.Leaves()[k];
        if (l.role != LeafRole::Nonlinear) continue;
        const Linearisation& lin = a.leaves[k];
        for (std::size_t o = 0; o < lin.current.size(); ++o) {
            const NodePair& p = l.pairs[o];
            const int ra = groupOf(p.a), rb = groupOf(p.b);
            if (ra == rb) continue;  // inside one group, or in none: nothing to add
            const double current = LinearisedCurrent(lin, o, a.voltages[k], a.at[k]);
            for (const auto& [row, sign] : {std::pair{ra, 1.0}, std::pair{rb, -1.0}}) {
                if (row < 0) continue;
                a.groupF[row] += sign * current;
                AddBranchConductances(a.groupJ, row, sign, lin, o, l, c);
            }
        }
    }
    a.grouped = true;
}

bool DcAnalysis::Newton(Eigen::VectorXd& x, bool guesses, double scale, double gstep, Attempt& a, bool bounded) {
    const Eigen::VectorXd sources = Sources(scale);
    a.origin.clear();
    if (!Load(x, guesses, sources, gstep, a)) return false;
    double norm = a.F.squaredNorm();
    // Bounded (plain Newton): equilibrated, with the pseudo-transient term
    // from the second step on (the first, from the guesses, is Newton's).
    double pseudo = 0.0;
    NewtonMatrix& matrix = a.matrix;
    Eigen::VectorXd lastStep;
    const auto factor = [&] {
        SumFloatingGroups(x, sources, gstep, a);
        a.singular = !matrix.Factor(a.NewtonJ(), bounded, m_heated, pseudo);
        return !a.singular;
    };
    if (!factor()) return false;
    for (int iteration = 1; iteration <= m_options.maxIterations; ++iteration) {
        const Eigen::VectorXd dx = matrix.Step(a.NewtonF());
        ++a.iterations;
        if (!dx.allFinite()) return false;
        if (!guesses && !a.limited && Converged(x, dx, a)) {
            x += dx;
            return true;
        }
        // Bounded: the next iterate solves the circuit linearised where its
        // leaves were evaluated (no residual line search: the bounds on the
        // evaluation, not on the iterate, keep the models in their range),
        // and the step is shortened only where a model cannot be evaluated.
        // Otherwise the step is limited on the exponential branches and
        // halved while the residual grows; the first step from the guesses
        // is taken whole, as the residual there is not the circuit's.
        if (bounded) {
            a.origin = a.at;
            a.originLin = a.leaves;
        }
        double alpha = bounded ? 1.0 : StepLimit(x, dx, guesses, a);
        Eigen::VectorXd next;
        // Bounded, after the step from the guesses: no node moves by more
        // than kMaxNodeStep times its magnitude or kMinBoundedStep, so that
        // a thermal node whose linearised heat is far off (a channel
        // evaluated within bounds of a voltage the iterate has left) does
        // not run hundreds of kelvin ahead of where its leaves are evaluated.
        Eigen::VectorXd step = dx;
        if (bounded && !guesses && !m_heated.empty()) HoldHeatedSteps(m_heated, m_heatSinks, x, matrix, step);
        for (int n = 0; bounded && !guesses && n < m_circuit.Nodes(); ++n) {
            const double bound = NodeStepBound(x[n]);
            step[n] = std::clamp(step[n], -bound, bound);
        }
        // A node that only nonlinear branches hold crawls by the same step
        // while a current on it falls e-fold per step (the node between two
        // stacked channels that are off): kCrawlFactor times the step is
        // taken where the circuit's residual there, evaluated without
        // bounds, is lower than after the plain step.
        Eigen::VectorXd far;
        bool crawl = false;
        if (bounded && !guesses && lastStep.size() == step.size())
            for (int n : m_unheld) {
                if (!(step[n] * lastStep[n] > 0.0) || std::fabs(step[n] - lastStep[n]) > kCrawlSame * std::fabs(lastStep[n]))
                    continue;
                if (!crawl) far = step;
                far[n] = kCrawlFactor * step[n];
                crawl = true;
            }
        if (!m_unheld.empty()) lastStep = step;
        if (crawl) {
            std::vector<std::vector<double>> origin;
            std::swap(origin, a.origin);
            const bool finite = Load(x + far, false, sources, gstep, a, true);
            const double farNorm = finite ? a.F.squaredNorm() : HUGE_VAL;
            if (Load(x + step, false, sources, gstep, a, true) && farNorm < a.F.squaredNorm()) step = far;
            std::swap(origin, a.origin);
        }
        for (int halving = 0;; ++halving) {
            next = x + alpha * step;
            const bool finite = Load(next, false, sources, gstep, a, true);
            if (finite && (bounded || guesses || a.F.squaredNorm() <= norm || halving >= 10)) break;
            if (halving >= 10) return false;
            alpha *= 0.5;
        }
        x = next;
        if (bounded && (iteration == 1 || pseudo > 0.0)) {
            pseudo = iteration == 1 ? kPseudoStart : std::min(kPseudoStart, pseudo * std::sqrt(a.F.squaredNorm() / norm));
            if (pseudo < kPseudoEnd * kPseudoStart) pseudo = 0.0;
        }
        norm = a.F.squaredNorm();
        if (!factor()) return false;
        guesses = false;
    }
    return false;
}

DcSolution DcAnalysis::Solve(const DcSolution* start) {
    Eigen::VectorXd from = Eigen::VectorXd::Zero(Eigen::Index(m_kept.size()));
    for (std::size_t i = 0; start && i < m_kept.size(); ++i) from[Eigen::Index(i)] = start->x[m_kept[i]];
    const bool guesses = !start;
    m_refusal.clear();
    m_refusals = 0;
    DcSolution solution;
    Attempt& plain = *m_plain;
    plain.iterations = 0;
    Eigen::VectorXd x = from;
    bool done = Newton(x, guesses, 1.0, 0.0, plain, true);
    solution.iterations = plain.iterations;
    solution.method = "Newton";
    if (!done && plain.singular && plain.iterations == 0)
        throw AnalysisError("the circuit is singular at DC: nothing fixes " + Undetermined(plain.J) +
                            " (a loop of ideal voltage sources or shorts, or a node that only current sources "
                            "reach)");
    // The residual of plain Newton's last iterate tells where it failed.
    const Eigen::VectorXd residual = plain.F;
    const Eigen::VectorXd magnitude = plain.magnitude;
    // The attempt that converged holds the Jacobian of its last iterate.
    Attempt gminStepping, sourceStepping;
    Attempt* converged = &plain;
    if (!done) {
        Attempt& stepping = gminStepping;
        converged = &stepping;
        x = from;
        bool first = true;
        done = true;
        for (double g = 1e-2; done && g > m_options.gmin; g *= 0.1) {
            done = Newton(x, guesses && first, 1.0, g, stepping);
            first = false;
        }
        done = done && Newton(x, false, 1.0, 0.0, stepping);
        solution.iterations += stepping.iterations;
        solution.method = "gmin stepping";
    }
    if (!done) {
        Attempt& stepping = sourceStepping;
        converged = &stepping;
        x = Eigen::VectorXd::Zero(from.size());
        done = Newton(x, false, 0.0, 0.0, stepping);
        for (double scale = 0.0, step = 0.1; done && scale < 1.0;) {
            const double target = std::min(1.0, scale + step);
            Eigen::VectorXd trial = x;
            if (Newton(trial, false, target, 0.0, stepping)) {
                x = trial;
                scale = target;
                step = std::min(step * 1.5, 0.5);
            } else if ((step *= 0.25) < 1e-6) {
                done = false;
            }
        }
        solution.iterations += stepping.iterations;
        solution.method = "source stepping";
    }
    if (!done) {
        int worst = 0;
        double worstRatio = -1.0;
        for (int i = 0; i < residual.size(); ++i) {
            const double tol = m_options.reltol * magnitude[i] + (i < m_circuit.Nodes() ? m_options.abstol : m_options.vntol);
            const double ratio = std::isfinite(residual[i]) ? std::fabs(residual[i]) / tol : HUGE_VAL;
            if (ratio > worstRatio) worstRatio = ratio, worst = i;
        }
        const std::string unit = worst < m_circuit.Nodes() ? " A" : " V";
        throw ConvergenceError("no convergence after " + std::to_string(solution.iterations) +
                               " iterations (Newton, gmin stepping, source stepping); the largest residual, " +
                               (residual.size() ? Number(residual[worst]) : std::string("?")) + unit + ", is at " +
                               UnknownName(worst) +
                               (m_refusals ? "; " + std::to_string(m_refusals) + " step(s) refused, the last where " +
                                                 m_refusal
                                           : std::string()));
    }
    // The eliminated branch currents follow from the others.
    solution.x = Eigen::VectorXd::Zero(m_size);
    for (std::size_t i = 0; i < m_kept.size(); ++i) solution.x[m_kept[i]] = x[Eigen::Index(i)];
    if (!m_eliminated.empty()) {
        Eigen::VectorXd rhs(m_eliminated.size());
        for (std::size_t i = 0; i < m_eliminated.size(); ++i) {
            const int k = m_eliminated[i];
            rhs[Eigen::Index(i)] = m_stampSources[k];
            for (int j : m_kept) rhs[Eigen::Index(i)] -= m_full(k, j) * solution.x[j];
        }
        const Eigen::VectorXd currents = m_eliminatedLu.solve(rhs);
        for (std::size_t i = 0; i < m_eliminated.size(); ++i) solution.x[m_eliminated[i]] = currents[Eigen::Index(i)];
    }
    x = solution.x;
    for (int t = 1; t <= m_circuit.Terminals(); ++t) {
        const TerminalDrive& d = m_drives[std::size_t(t - 1)];
        solution.terminalVoltages.push_back(x[m_circuit.NodeIndex(t)]);
        solution.terminalCurrents.push_back(d.kind == DriveKind::Voltage ? x[m_driveIndex[std::size_t(t - 1)]]
                                            : d.kind == DriveKind::Current ? d.value
                                                                           : 0.0);
    }
    FindWeakTerminals(*converged, solution);
    return solution;
}

void DcAnalysis::FindWeakTerminals(Attempt& a, DcSolution& solution) const {
    std::vector<int> candidates;
    for (int t = 1; t <= m_circuit.Terminals(); ++t)
        if (m_drives[std::size_t(t - 1)].kind != DriveKind::Voltage &&
            std::find(m_gminNodes.begin(), m_gminNodes.end(), t) == m_gminNodes.end())
            candidates.push_back(t);
    if (candidates.empty()) return;
    // The Jacobian of the last iterate, one update within tolerance of the
    // solution: its conductances to well within that tolerance, at no cost
    // of another evaluation of the models; solved on the factorisation of
    // the last Newton step where that serves, else factorised once more.
    bool factorised = false;
    for (int t : candidates) {
        const int row = m_circuit.NodeIndex(t);
        Eigen::VectorXd response = factorised ? Eigen::VectorXd() : a.matrix.ColumnOf(a.J, row);
        if (response.size() == 0) {
            if (!factorised && !a.jacobian.Factor(a.J, true)) return;
            factorised = true;
            response = a.jacobian.Column(row);
        }
        const double conductance = 1.0 / response[row];
        // The nodes that move with the terminal: a conductance of the
        // terminal below the round-off of their rows' entries is lost in
        // them (1e-15 S of a channel that is off beside a 1e-4-ohm path).
        double largest = 0.0;
        for (Eigen::Index i = 0; i < response.size(); ++i)
            if (std::fabs(response[i]) >= 0.5 * std::fabs(response[row]))
                largest = std::max(largest, a.J.row(i).cwiseAbs().maxCoeff());
        const double resolution = kRoundOff * largest;
        if (std::isfinite(conductance) && std::fabs(conductance) < kWeakHold &&
            (std::fabs(conductance) >= resolution || resolution < kWeakHold))
            solution.weakTerminals.push_back({t, conductance, resolution});
    }
}

std::vector<std::vector<double>> DcAnalysis::LeafVoltages(const DcSolution& solution) const {
    std::vector<std::vector<double>> voltages;
    for (const CircuitLeaf& l : m_circuit.Leaves())
        voltages.push_back(l.role == LeafRole::Nonlinear ? FlatCircuit::BranchVoltages(l, solution.x.data())
                                                         : std::vector<double>());
    return voltages;
}

// The unknowns that the singular direction of J moves most: the loop's
// branch currents, or the nodes that nothing holds.
std::string DcAnalysis::Undetermined(const Eigen::MatrixXd& J) const {
    return UndeterminedUnknowns(J, [this](int k) { return UnknownName(k); });
}

std::string DcAnalysis::UnknownName(int reduced) const {
    const int index = m_kept[std::size_t(reduced)];
    for (std::size_t t = 0; t < m_driveIndex.size(); ++t)
        if (m_driveIndex[t] == index) return "the current of the source at terminal " + std::to_string(t + 1);
    return m_circuit.UnknownName(index);
}

void DcAnalysis::ModelFailed(const CircuitLeaf& leaf, const std::string& what) {
    const std::string why = m_circuit.TakeModelMessages();
    throw AnalysisError(FlatCircuit::Describe(leaf.leaf) + " (" + leaf.leaf.element + "): " + what +
                        (why.empty() ? "" : ": " + why));
}

}  // namespace zar::host
