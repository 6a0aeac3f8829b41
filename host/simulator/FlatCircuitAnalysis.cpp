/*
 * Computes the small-signal network parameters of a flattened aggregate at every frequency of the
 * instance's sweep. For each point, FlatAnalysis::Point builds a complex modified-nodal matrix,
 * node voltages first and stamp branch currents after. It adds circuit stamps, admittance matrices
 * and zero-bias linearisations of nonlinear leaves, plus a noise correlation matrix over the same
 * unknowns. After unreached nodes are tied through gmin, Reduce tries to form Y and the terminal
 * noise by eliminating the inner unknowns, and Terminated derives S from the system terminated in
 * z0, with noise waves when Y could not be formed. The constructor fixes each leaf's range of
 * extra unknowns once; stamping and naming both rely on it.
 */
#include "simulator/FlatCircuitAnalysis.h"

#include <Eigen/Dense>
#include <cmath>
#include <complex>
#include <limits>
#include <map>
#include <numbers>
#include <string>

#include "ele_fact/IKCircuitStamp.h"
#include "platform/com_ptr.h"
#include "sdk/IKElectModel.h"
#include "sdk/IKNLElectModel_N.h"
#include "sdk/IKNLElectNoiseModel.h"
#include "simulator/FlatCircuit.h"
#include "simulator/FloatingNodes.h"
#include "simulator/FrequencyText.h"
#include "simulator/UndeterminedUnknowns.h"
#include "simulator/NonlinearEvaluator.h"

namespace zar::host {
namespace {

using Complex = std::complex<double>;

template <class I>
ComPtr<I> Query(IUnknown* object, REFIID iid) {
    ComPtr<I> out;
    // A null object or a failed query gives an empty pointer, which callers test before use.
    if (object && object->QueryInterface(iid, reinterpret_cast<void**>(out.Put())) != S_OK) out.Reset();
    return out;
}

// A node pair oriented from a to b; 0 is ground.
struct Pair {
    int a = 0;
    int b = 0;
};

// Aggregate branch -> its node pair, from the first nonlinear component that
// has a pair for it.
std::map<int, Pair> BranchPairs(const FlatAggregate& flat) {
    // Same rule as the circuit builder: the first pair per |control branch| wins, stored in the
    // orientation of the positive branch.
    std::map<int, Pair> pairs;
    for (const FlatLeaf& leaf : flat.leaves)
        for (std::size_t i = 0; i < leaf.controlBranches.size() && 2 * i + 1 < leaf.nodes.size(); ++i) {
            const int c = leaf.controlBranches[i];
            const int a = leaf.nodes[2 * i], b = leaf.nodes[2 * i + 1];
            if (c == 0 || a < 0 || b < 0) continue;
            pairs.emplace(std::abs(c), c > 0 ? Pair{a, b} : Pair{b, a});
        }
    return pairs;
}

std::string Describe(const FlatLeaf& leaf) { return "component " + leaf.path; }

// The modified-nodal system of one sweep point: nodes 1..nodes, then branch currents.
class System {
public:
    // Square over every unknown, all zero; stamps accumulate into it.
    System(int nodes, int branches) : m_a(Eigen::MatrixXcd::Zero(nodes + branches, nodes + branches)), m_nodes(nodes) {}

    // Unknown index (from 0) of node n (> 0) or of extra unknown k (from 0).
    int Node(int n) const { return n - 1; }
    int Extra(int k) const { return m_nodes + k; }
    void Add(int row, int col, Complex v) {
        // A negative index means ground or an open terminal, which has no row or column, so the
        // entry is dropped.
        if (row >= 0 && col >= 0) m_a(row, col) += v;
    }
    // An admittance y from pair p's voltage to pair q's current.
    void AddTransfer(const Pair& current, const Pair& voltage, Complex y) {
        // Four signed entries: +y at (a, a'), -y at (a, b'), -y at (b, a'), +y at (b, b'), with
        // ground skipped. Example: current pair (1,0) and voltage pair (2,3) add y at (0,1) and -y
        // at (0,2).
        for (const auto& [row, rs] : {std::pair{current.a, 1.0}, std::pair{current.b, -1.0}})
            for (const auto& [col, cs] : {std::pair{voltage.a, 1.0}, std::pair{voltage.b, -1.0}})
                if (row > 0 && col > 0) Add(Node(row), Node(col), rs * cs * y);
    }
    Eigen::MatrixXcd& Matrix() { return m_a; }
    int Nodes() const { return m_nodes; }

private:
    Eigen::MatrixXcd m_a;
    int m_nodes;
};

class FlatAnalysis {
public:
    FlatAnalysis(PlacedInstance& instance, const FlatAggregate& flat, int terminals)
        : m_instance(instance), m_flat(flat), m_terminals(terminals), m_pairs(BranchPairs(flat)) {
        // Every leaf, skipped or not, gets an entry in m_firstExtra and m_branchCurrents, so index
        // k matches m_flat.leaves[k]; leaves with no stamp get 0 extras.
        for (const FlatLeaf& leaf : flat.leaves) {
            int m = 0;
            if (auto stamp = Query<IKCircuitStamp>(leaf.model, IID_IKCircuitStamp))
                stamp->GetNumbBranchCurrents(&m);
            m_firstExtra.push_back(m_extras);
            m_branchCurrents.push_back(m);
            m_extras += m;
            // With any nonlinear leaf present, StampElement refuses stamps with nonzero DC
            // sources.
            if (IsNonlinearLeaf(leaf)) m_hasNonlinear = true;
        }
    }

    // row is the sweep index handed to the stamps (through KIndex) and to the nonlinear evaluator.
    LinearPoint Point(int row, double frequency, double z0, GminTies& ties) {
        const KIndex point{row, 0};
        const double omega = 2 * std::numbers::pi * frequency;
        const int nodes = std::max(m_flat.highestNode, m_terminals);
        System system(nodes, m_extras);
        Eigen::MatrixXcd noise = Eigen::MatrixXcd::Zero(nodes + m_extras, nodes + m_extras);
        // Stays true unless some nonlinear leaf has noise sources of its own; then no noise result
        // is produced.
        bool noiseComputed = true;
        for (std::size_t k = 0; k < m_flat.leaves.size(); ++k) {
            const FlatLeaf& leaf = m_flat.leaves[k];
            // Shells left open and components counted 0 times (open circuits) are not part of the circuit.
            if (!leaf.model || leaf.shell || leaf.multiplier == 0.0) continue;
            if (auto stamp = Query<IKCircuitStamp>(leaf.model, IID_IKCircuitStamp))
                StampElement(system, noise, k, *stamp.Get(), point);
            else if (IsNonlinearLeaf(leaf))
                noiseComputed = StampNonlinear(system, leaf, row, omega) && noiseComputed;
            else
                StampLinear(system, noise, leaf, point);
        }
        double kelvin = 0.0;
        m_instance.Element().GetTemperature(&kelvin);
        // Each node index returned is recorded in ties.nodes as "node k+1".
        for (const Eigen::Index k : TieUnreachedNodes(system.Matrix(), m_terminals, nodes, ties.gmin, {}, &noise, kelvin))
            NoteTiedNode(ties.nodes, "node " + std::to_string(k + 1));
        LinearPoint result;
        result.frequency = frequency;
        // S from the circuit itself, also where Y exists: Y reduced from a
        // near short or a near open would carry its round-off into S.
        // Terminals joined by ideal shorts (0 V sensors) have no Y: then
        // the noise as waves.
        const bool admittance = Reduce(system.Matrix(), noise, noiseComputed, result);
        try {
            // Noise goes to Terminated only when Y failed; when Reduce succeeded, result.noise
            // already holds it.
            Terminated(system.Matrix(), !admittance && noiseComputed ? &noise : nullptr, z0, result);
        } catch (const InaccurateSolve& error) {
            throw AnalysisError(std::string(error.what()) + " at " + FrequencyText(frequency));
        }
        return result;
    }

private:
    // Unknown of terminal i (from 1) of leaf k: -1 for ground or an open terminal.
    int Unknown(const System& system, std::size_t k, int i) const {
        const FlatLeaf& leaf = m_flat.leaves[k];
        const int n = static_cast<int>(leaf.nodes.size());
        if (i > n + m_branchCurrents[k]) throw AnalysisError(StampBeyondPlacement(leaf, m_branchCurrents[k]));
        // Stamp indices past the leaf's nodes are its branch currents: index n+1 is its first
        // extra.
        if (i > n) return system.Extra(m_firstExtra[k] + i - n - 1);
        const int node = leaf.nodes[static_cast<std::size_t>(i - 1)];
        return node > 0 ? system.Node(node) : -1;
    }

    void StampElement(System& system, Eigen::MatrixXcd& noise, std::size_t k, IKCircuitStamp& stamp,
                      const KIndex& point) {
        const FlatLeaf& leaf = m_flat.leaves[k];
        KComplex** rows = nullptr;
        int size = 0;
        // A nonzero size with a null rows pointer counts as failure.
        if (stamp.GetStamp(&point, &rows, &size) != S_OK || (size > 0 && !rows)) Fail(leaf, "its circuit stamp");
        const int n = static_cast<int>(leaf.nodes.size());
        // size - n is the number of branch-current rows in the stamp.
        if (m_hasNonlinear) CheckSources(leaf, stamp, point, size - n);
        // The stamp's rows and columns are read from index 1 through size.
        for (int i = 1; i <= size; ++i)
            for (int j = 1; j <= size; ++j) {
                const Complex v = Complex(rows[i][j].re, rows[i][j].im) * leaf.StampScale(i);
                // Zero entries are skipped before the open-terminal check, so an open terminal the
                // stamp never touches is accepted.
                if (v == Complex()) continue;
                const int r = Unknown(system, k, i), c = Unknown(system, k, j);
                // Only a nonzero entry on a terminal with a negative node throws; entries on
                // ground (node 0) are dropped by Add.
                if ((r < 0 && i <= n && leaf.nodes[std::size_t(i - 1)] < 0) ||
                    (c < 0 && j <= n && leaf.nodes[std::size_t(j - 1)] < 0))
                    throw AnalysisError(Describe(leaf) + " has a terminal that is connected to nothing");
                system.Add(r, c, v);
            }
        // Its noise over its own unknowns: currents at its terminals, voltages
        // in its branch equations.
        if (stamp.GetStampNoise(&point, &rows, &size) != S_OK || (size > 0 && !rows)) Fail(leaf, "its noise");
        for (int i = 1; i <= size; ++i)
            for (int j = 1; j <= size; ++j) {
                const Complex c(rows[i][j].re, rows[i][j].im);
                if (c == Complex()) continue;
                const int r = Unknown(system, k, i), col = Unknown(system, k, j);
                // Entries touching ground or an open terminal are dropped; each is scaled by
                // StampNoiseScale(i, j).
                if (r >= 0 && col >= 0) noise(r, col) += leaf.StampNoiseScale(i, j) * c;
            }
    }

    Eigen::MatrixXcd NoiseOf(const FlatLeaf& leaf, const KIndex& point, int n) {
        KComplex** rows = nullptr;
        int size = 0;
        if (leaf.model->GetNCorMatrix(&point, &rows, &size) != S_OK || (size > 0 && !rows))
            Fail(leaf, "its noise correlation matrix");
        // Truncated to the leaf's n nodes, so rows past its placement are ignored.
        Eigen::MatrixXcd c(std::min(size, n), std::min(size, n));
        for (int i = 1; i <= c.rows(); ++i)
            for (int j = 1; j <= c.cols(); ++j) c(i - 1, j - 1) = {rows[i][j].re, rows[i][j].im};
        return c;
    }

    void CheckSources(const FlatLeaf& leaf, IKCircuitStamp& stamp, const KIndex& point, int m) {
        // A negative branch-current count reads as none. Any nonzero source throws, because this
        // analysis linearises at zero bias.
        std::vector<double> sources(static_cast<std::size_t>(std::max(m, 0)));
        if (m > 0 && stamp.GetDCSources(&point, sources.data()) != S_OK) Fail(leaf, "its DC sources");
        for (double v : sources)
            if (v != 0.0)
                throw AnalysisError(Describe(leaf) + " is a DC source of " + std::to_string(v) +
                                    " V: the nonlinear components are not at zero bias, and ac solves no "
                                    "operating point");
    }

    void StampLinear(System& system, Eigen::MatrixXcd& noise, const FlatLeaf& leaf, const KIndex& point) {
        KComplex** rows = nullptr;
        int size = 0;
        if (leaf.model->GetYMatrix(&point, &rows, &size) != S_OK || (size > 0 && !rows))
            Fail(leaf, "its admittance matrix");
        // Only as many rows as the leaf has nodes are taken.
        const int n = std::min(size, static_cast<int>(leaf.nodes.size()));
        Eigen::MatrixXcd y(n, n);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) y(i - 1, j - 1) = {rows[i][j].re, rows[i][j].im};
        AddAt(system.Matrix(), system, leaf, leaf.multiplier * y);
        // Noise is skipped only for an active model without a noise model; a passive model or one
        // with a noise model adds its correlation matrix, scaled by the multiplier.
        if (!leaf.model->HasNoiseModel() && leaf.model->IsActive()) return;
        AddNoise(noise, system, leaf, leaf.multiplier * NoiseOf(leaf, point, n));
    }

    // Adds m over the leaf's nodes; ground and open terminals are skipped.
    static void AddAt(Eigen::MatrixXcd& target, const System& system, const FlatLeaf& leaf, const Eigen::MatrixXcd& m) {
        // Row and column i of m belong to leaf.nodes[i]; any pair with a node at or below 0 is
        // skipped.
        for (Eigen::Index i = 0; i < m.rows(); ++i)
            for (Eigen::Index j = 0; j < m.cols(); ++j) {
                const int a = leaf.nodes[std::size_t(i)], b = leaf.nodes[std::size_t(j)];
                if (a > 0 && b > 0) target(system.Node(a), system.Node(b)) += m(i, j);
            }
    }

    static void AddNoise(Eigen::MatrixXcd& noise, const System& system, const FlatLeaf& leaf,
                         const Eigen::MatrixXcd& c) {
        AddAt(noise, system, leaf, c);
    }

    // Conductances and capacitances at zero bias; false when the component
    // has noise sources of its own, which this analysis does not compute.
    bool StampNonlinear(System& system, const FlatLeaf& leaf, int row, double omega) {
        const int nb = static_cast<int>(leaf.controlBranches.size());
        std::vector<Pair> pairs;
        for (int c : leaf.controlBranches) {
            const auto found = m_pairs.find(std::abs(c));
            if (found == m_pairs.end())
                throw AnalysisError(Describe(leaf) + ": no component gives control branch " + std::to_string(c) +
                                    " a node pair");
            pairs.push_back(c > 0 ? found->second : Pair{found->second.b, found->second.a});
        }
        NonlinearEvaluator evaluator(leaf.model, nullptr);
        if (evaluator.BranchCount() != nb)
            throw AnalysisError(Describe(leaf) + ": its model has " + std::to_string(evaluator.BranchCount()) +
                                " branch(es), the component " + std::to_string(nb));
        // One evaluation at sweep row `row` with every branch voltage 0.
        const auto results = evaluator.Evaluate(row, {std::vector<double>(std::size_t(nb), 0.0)}, 1);
        for (std::size_t b = 0; b < results.size(); ++b) {
            const auto& r = results[b];
            // A current the model does not compute (the undefined mark) is none.
            const double current = r.current.values.empty() ? 0.0 : r.current.values[0];
            // DBL_MAX is the undefined mark and passes. Anything else must satisfy |I| ≤ 1e-15; a
            // NaN fails that test and throws too.
            if (current != std::numeric_limits<double>::max() && !(std::fabs(current) <= 1e-15))
                throw AnalysisError(Describe(leaf) + " carries " + std::to_string(current) +
                                    " A at zero bias: zero bias is not its operating point, and ac solves none");
            for (int j = 0; j < nb; ++j) {
                // y(b, j) = dI_b/dV_j + jω dQ_b/dV_j, stamped from pair j's voltage to pair b's
                // current.
                Complex y = Derivative(r.current, j);
                if (r.charge) y += Complex(0.0, omega) * Derivative(*r.charge, j);
                system.AddTransfer(pairs[b], pairs[std::size_t(j)], y);
            }
        }
        // Returns false when the model has its own noise sources, which this analysis does not
        // evaluate.
        return !HasNoiseSources(leaf.model);
    }

    static double Derivative(const OutputSeries& series, int j) {
        // A branch marked absent, no derivatives, or a DBL_MAX derivative all contribute 0.
        if (series.derivatives.empty() || series.absent[std::size_t(j)]) return 0.0;
        const double v = series.derivatives[0][std::size_t(j)][0];
        return v == std::numeric_limits<double>::max() ? 0.0 : v;
    }

    static bool HasNoiseSources(IKElectModel* model) {
        int count = 0;
        // The N-branch interface is tried first; a failing count call counts as no sources.
        if (auto nBranch = Query<IKNLElectModel_N>(model, IID_IKNLElectModel_N))
            return nBranch->GetNumLSNoiseSources(&count) == S_OK && count > 0;
        if (auto oneCurrent = Query<IKNLElectNoiseModel>(model, IID_IKNLElectNoiseModel))
            return oneCurrent->GetNumNoiseSources(&count) == S_OK && count > 0;
        return false;
    }

    [[noreturn]] void Fail(const FlatLeaf& leaf, const char* what) {
        // The element's unprinted errors, if any, are appended after ": ".
        const std::string why = m_instance.Element().UnprintedErrors();
        throw AnalysisError(Describe(leaf) + " failed to give " + what + (why.empty() ? "" : ": " + why));
    }

    // "terminal 2", "node 7", "current of branch 1 of component PATH".
    std::string UnknownName(int index) const {
        // Must match the node count used in Point, or names would shift.
        const int nodes = std::max(m_flat.highestNode, m_terminals);
        if (index < nodes) return NodeName(index + 1, m_terminals);
        const int e = index - nodes;
        for (std::size_t k = 0; k < m_flat.leaves.size(); ++k)
            if (e >= m_firstExtra[k] && e < m_firstExtra[k] + m_branchCurrents[k])
                return BranchCurrentName(e - m_firstExtra[k] + 1, m_flat.leaves[k]);
        return "unknown " + std::to_string(index + 1);
    }

    // The other unknowns than the terminals that anything touches.
    std::vector<Eigen::Index> TouchedInner(const Eigen::MatrixXcd& a) const {
        std::vector<Eigen::Index> inner;
        // Only exact zeros count as untouched; untouched unknowns are left out of the reduced and
        // terminated systems.
        for (Eigen::Index k = m_terminals; k < a.rows(); ++k)
            if (!a.row(k).isZero(0.0) || !a.col(k).isZero(0.0)) inner.push_back(k);
        return inner;
    }

    // S (and, given the noise, the noise waves) from the system with every
    // terminal terminated in z0 (NetworkParameters.h).
    void Terminated(const Eigen::MatrixXcd& a, const Eigen::MatrixXcd* noise, double z0, LinearPoint& result) const {
        // kept lists terminal indices 0..t-1 first, then the touched inner unknowns, so ports are
        // the first t rows.
        std::vector<Eigen::Index> kept(static_cast<std::size_t>(m_terminals));
        for (int t = 0; t < m_terminals; ++t) kept[std::size_t(t)] = t;
        for (Eigen::Index k : TouchedInner(a)) kept.push_back(k);
        const Eigen::Index size = static_cast<Eigen::Index>(kept.size());
        Eigen::MatrixXcd m(size, size), sources(size, size);
        for (Eigen::Index i = 0; i < size; ++i)
            for (Eigen::Index j = 0; j < size; ++j) {
                m(i, j) = a(kept[std::size_t(i)], kept[std::size_t(j)]);
                if (noise) sources(i, j) = (*noise)(kept[std::size_t(i)], kept[std::size_t(j)]);
            }
        const std::vector<Eigen::Index> ports(kept.begin(), kept.begin() + m_terminals);
        const Eigen::MatrixXcd terminated = TerminatedSystem(m, ports, {}, z0);
        const EquilibratedLu lu(terminated, PortExcitation(terminated.rows(), m_terminals));
        if (lu.Singular()) {
            const auto name = [&](int k) {
                // Indices at or past size are the port currents added by termination: k = size
                // names port 1.
                if (k >= size) return "the current of port " + std::to_string(k - size + 1);
                return UnknownName(static_cast<int>(kept[std::size_t(k)]));
            };
            throw AnalysisError("the flattened circuit is singular at " + FrequencyText(result.frequency) +
                                ": nothing fixes " + UndeterminedUnknowns(terminated, name) +
                                " (a floating node or a loop of ideal sources)");
        }
        try {
            result.s = TerminatedScattering(lu, ports);
        } catch (const std::domain_error&) {
            throw AnalysisError("the flattened circuit's S parameters are not finite");
        }
        if (noise) result.noiseWaves = NoiseWaves(lu, ports, sources, z0);
    }

    // Y = A_TT - A_TI inverse(A_II) A_IT over the terminals T and the other
    // unknowns I that anything touches (every node, once tied); the noise
    // likewise with T = [I, -G]. False, with nothing computed, when A_II is
    // singular or Y not finite: terminals joined by ideal shorts have no Y.
    bool Reduce(const Eigen::MatrixXcd& a, const Eigen::MatrixXcd& noise, bool noiseComputed, LinearPoint& result) {
        const std::vector<Eigen::Index> inner = TouchedInner(a);
        // Y is the Schur complement over this split. Example: t=1 with one inner unknown gives Y =
        // a00 - a01·a10/a11.
        const Eigen::Index t = m_terminals, m = static_cast<Eigen::Index>(inner.size());
        Eigen::MatrixXcd att = a.topLeftCorner(t, t), ati(t, m), ait(m, t), aii(m, m);
        Eigen::MatrixXcd nti(t, m), nii(m, m);
        for (Eigen::Index j = 0; j < m; ++j) {
            ati.col(j) = a.block(0, inner[std::size_t(j)], t, 1);
            ait.row(j) = a.block(inner[std::size_t(j)], 0, 1, t);
            nti.col(j) = noise.block(0, inner[std::size_t(j)], t, 1);
            for (Eigen::Index i = 0; i < m; ++i) {
                aii(i, j) = a(inner[std::size_t(i)], inner[std::size_t(j)]);
                nii(i, j) = noise(inner[std::size_t(i)], inner[std::size_t(j)]);
            }
        }
        Eigen::MatrixXcd gain = Eigen::MatrixXcd::Zero(t, m);
        if (m > 0) {
            const Eigen::PartialPivLU<Eigen::MatrixXcd> lu(aii);
            // An rcond at or below epsilon, or NaN, gives up before result.y is set.
            if (!(lu.rcond() > std::numeric_limits<double>::epsilon())) return false;
            // A_TI inverse(A_II), found as inverse(A_II)^T A_TI^T.
            const Eigen::MatrixXcd gainTransposed = lu.transpose().solve(ati.transpose());
            gain = gainTransposed.transpose();
        }
        result.y = att - gain * ait;
        if (!result.y.allFinite()) {
            // A_II so near singular that its inverse overflows: as singular.
            result.y.resize(0, 0);
            return false;
        }
        if (!noiseComputed) return true;
        // Noise becomes T C T^H with T = [I, -gain]; the lower-left block is taken as the adjoint
        // of nti, so noise is treated as Hermitian.
        Eigen::MatrixXcd transfer(t, t + m);
        transfer.leftCols(t).setIdentity();
        transfer.rightCols(m) = -gain;
        Eigen::MatrixXcd reduced(t + m, t + m);
        reduced.topLeftCorner(t, t) = noise.topLeftCorner(t, t);
        reduced.topRightCorner(t, m) = nti;
        reduced.bottomLeftCorner(m, t) = nti.adjoint();
        reduced.bottomRightCorner(m, m) = nii;
        result.noise = transfer * reduced * transfer.adjoint();
        return true;
    }

    PlacedInstance& m_instance;
    const FlatAggregate& m_flat;
    int m_terminals;
    std::map<int, Pair> m_pairs;
    std::vector<int> m_firstExtra;
    std::vector<int> m_branchCurrents;  // per leaf
    int m_extras = 0;
    bool m_hasNonlinear = false;
};

}  // namespace

std::vector<LinearPoint> RunFlatLinearAnalysis(PlacedInstance& instance, const FlatAggregate& flat, int terminals,
                                               double z0, GminTies& ties) {
    // Each leaf's extras are fixed once and reused at every frequency.
    FlatAnalysis analysis(instance, flat, terminals);
    std::vector<LinearPoint> points;
    const auto& frequencies = instance.GetSweep().Frequencies();
    // Points come back in sweep order; row doubles as the sweep index, and ties accumulates over
    // all points.
    for (int row = 0; row < static_cast<int>(frequencies.size()); ++row)
        points.push_back(analysis.Point(row, frequencies[std::size_t(row)], z0, ties));
    return points;
}

}  // namespace zar::host
