/*
 * The constructor linearises each nonlinear leaf once at its operating-point branch voltages. With
 * noise on, it also sums that leaf's noise sources per sweep frequency. At(row) builds the
 * frequency's matrix with CircuitMatrix, ties unreached nodes, drops untouched unknowns and solves
 * the system twice. One solve terminates the ports in z0 for S and noise waves; the other holds
 * the ports for Y and port noise currents. CircuitMatrix rebuilds m_extraNames, which UnknownName
 * reads, so names describe the latest matrix. SetGmin changes gmin and dcTied for every later
 * point, and m_tiedNodes accumulates across points.
 */
#include "simulator/SmallSignalAnalysis.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "sdk/IKElectModel.h"
#include "simulator/FrequencyText.h"
#include "simulator/UndeterminedUnknowns.h"

namespace zar::host {
namespace {

using Complex = std::complex<double>;

// Adds m over the leaf's nodes; ground and unconnected terminals are skipped.
void AddAt(Eigen::MatrixXcd& target, const FlatCircuit& c, const FlatLeaf& leaf, const Eigen::MatrixXcd& m) {
    // Row and column i of m belong to leaf.nodes[i]. Node numbers of 0 or below have no unknown
    // and are dropped, so m must not exceed the leaf's node count.
    for (Eigen::Index i = 0; i < m.rows(); ++i)
        for (Eigen::Index j = 0; j < m.cols(); ++j) {
            const int a = leaf.nodes[std::size_t(i)], b = leaf.nodes[std::size_t(j)];
            if (a > 0 && b > 0) target(c.NodeIndex(a), c.NodeIndex(b)) += m(i, j);
        }
}

// y from pair q's voltage to pair p's current.
void AddTransfer(Eigen::MatrixXcd& target, const FlatCircuit& c, const NodePair& p, const NodePair& q, Complex y) {
    // A transfer y adds +y at (p.a,q.a), −y at (p.a,q.b), −y at (p.b,q.a) and +y at (p.b,q.b),
    // dropping node 0. With p=(3,0) and q=(3,5), only (3,3)+=y and (3,5)−=y remain.
    for (const auto& [row, rs] : {std::pair{p.a, 1.0}, std::pair{p.b, -1.0}})
        for (const auto& [col, cs] : {std::pair{q.a, 1.0}, std::pair{q.b, -1.0}})
            if (row > 0 && col > 0) target(c.NodeIndex(row), c.NodeIndex(col)) += rs * cs * y;
}

}  // namespace

SmallSignalAnalysis::SmallSignalAnalysis(FlatCircuit& circuit, const std::vector<std::vector<double>>& leafVoltages,
                                         std::vector<int> ports, std::vector<int> grounded, double z0, bool noise)
    : m_circuit(circuit), m_ports(std::move(ports)), m_grounded(std::move(grounded)), m_z0(z0), m_noise(noise) {
    auto& leaves = circuit.Leaves();
    // Both lists are sized to every leaf but filled only for nonlinear ones; CircuitMatrix reads
    // them only for those.
    m_linearised.resize(leaves.size());
    m_leafNoise.resize(leaves.size());
    const auto& frequencies = circuit.Instance().GetSweep().Frequencies();
    for (std::size_t k = 0; k < leaves.size(); ++k) {
        const CircuitLeaf& l = leaves[k];
        if (l.role != LeafRole::Nonlinear) continue;
        std::vector<double> v(l.pairs.size(), 0.0);
        // Stored voltages are used only when their count matches the leaf's pairs; otherwise the
        // leaf is linearised at zero bias.
        if (k < leafVoltages.size() && leafVoltages[k].size() == v.size()) v = leafVoltages[k];
        try {
            // The linearisation is made once, at sweep point 0, and reused at every frequency;
            // only the charge term is scaled by ω later.
            l.evaluator->Linearise(0, v, true, m_linearised[k]);
            if (!noise) continue;
            const std::size_t nb = l.pairs.size();
            auto& sum = m_leafNoise[k];
            // The sum is shaped [frequency][branch][branch] and zeroed. Each source adds
            // elementwise, so sources only add where they have entries.
            sum.assign(frequencies.size(), std::vector<std::vector<Complex>>(nb, std::vector<Complex>(nb)));
            for (const NoiseSourceResult& source : l.evaluator->Noise(0, {v}, frequencies))
                for (std::size_t f = 0; f < source.perFrequency.size(); ++f)
                    for (std::size_t b = 0; b < source.perFrequency[f].size(); ++b)
                        for (std::size_t j = 0; j < source.perFrequency[f][b].size(); ++j)
                            sum[f][b][j] += source.perFrequency[f][b][j];
        } catch (const EvaluationError& error) {
            // Fail throws, so one failing leaf aborts the whole construction.
            Fail(l, error.what());
        }
    }
}

void SmallSignalAnalysis::Fail(const CircuitLeaf& leaf, const std::string& what) {
    // Pending model messages from the circuit are appended after the error text, when there are
    // any.
    const std::string why = m_circuit.TakeModelMessages();
    throw AnalysisError(FlatCircuit::Describe(leaf.leaf) + " (" + leaf.leaf.element + "): " + what +
                        (why.empty() ? "" : ": " + why));
}

Eigen::MatrixXcd SmallSignalAnalysis::CircuitMatrix(int row, double omega, Eigen::MatrixXcd* noise) {
    FlatCircuit& c = m_circuit;
    // The stamp and matrix getters are asked at sweep point row, column 0.
    const KIndex point{row, 0};
    const int size = c.Unknowns();
    Eigen::MatrixXcd a = Eigen::MatrixXcd::Zero(size, size);
    // The floating networks' unknowns follow the circuit's, added once the
    // count is known (a resize copies the matrix).
    std::vector<std::pair<Eigen::MatrixXcd, std::vector<Eigen::Index>>> floating;
    // The appended unknowns' names are rebuilt on each call, so they match only this matrix.
    m_extraNames.clear();
    if (noise) *noise = Eigen::MatrixXcd::Zero(size, size);
    for (std::size_t k = 0; k < c.Leaves().size(); ++k) {
        const CircuitLeaf& l = c.Leaves()[k];
        const FlatLeaf& leaf = l.leaf;
        KComplex** rows = nullptr;
        int n = 0;
        if (l.role == LeafRole::Stamp) {
            if (l.stamp->GetStamp(&point, &rows, &n) != S_OK || (n > 0 && !rows))
                Fail(l, "failed to give its circuit stamp");
            const int terminals = static_cast<int>(leaf.nodes.size());
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j <= n; ++j) {
                    // Stamp rows and columns count from 1, and each row is scaled by
                    // StampScale(i).
                    const Complex v = Complex(rows[i][j].re, rows[i][j].im) * leaf.StampScale(i);
                    // Zero entries are skipped before the terminal check. An unconnected terminal
                    // is an error only when the stamp puts a nonzero value on it.
                    if (v == Complex()) continue;
                    if ((i <= terminals && leaf.nodes[std::size_t(i - 1)] < 0) ||
                        (j <= terminals && leaf.nodes[std::size_t(j - 1)] < 0))
                        throw AnalysisError(FlatCircuit::Describe(leaf) + " has a terminal that is connected to nothing");
                    // A negative StampUnknown means the index has no unknown, and the entry is
                    // dropped.
                    const int r = c.StampUnknown(l, i), col = c.StampUnknown(l, j);
                    if (r >= 0 && col >= 0) a(r, col) += v;
                }
            // Its noise over its own unknowns: currents at its terminals,
            // voltages in its branch equations.
            if (!noise) continue;
            if (l.stamp->GetStampNoise(&point, &rows, &n) != S_OK || (n > 0 && !rows)) Fail(l, "failed to give its noise");
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j <= n; ++j) {
                    const int r = c.StampUnknown(l, i), col = c.StampUnknown(l, j);
                    if (r >= 0 && col >= 0)
                        (*noise)(r, col) += leaf.StampNoiseScale(i, j) * Complex(rows[i][j].re, rows[i][j].im);
                }
        } else if (l.role == LeafRole::Linear) {
            if (leaf.model->GetYMatrix(&point, &rows, &n) != S_OK || (n > 0 && !rows))
                Fail(l, "failed to give its admittance matrix");
            // Matrix rows beyond the leaf's terminals are ignored, and the admittance is scaled by
            // the leaf's multiplier.
            const int m = std::min(n, static_cast<int>(leaf.nodes.size()));
            Eigen::MatrixXcd y(m, m);
            for (int i = 1; i <= m; ++i)
                for (int j = 1; j <= m; ++j) y(i - 1, j - 1) = {rows[i][j].re, rows[i][j].im};
            y *= leaf.multiplier;
            // A floating admittance gets its own unknowns after the circuit's. Its ground or
            // unconnected nodes are recorded as -1. Names are pushed as m−1 voltages against
            // terminal m, then m−1 currents; a three-terminal component gives four names.
            if (FloatsWithinRoundOff(y)) {
                std::vector<Eigen::Index> nodes;
                for (int i = 0; i < m; ++i) {
                    const int node = leaf.nodes[std::size_t(i)];
                    nodes.push_back(node > 0 ? c.NodeIndex(node) : -1);
                }
                floating.emplace_back(std::move(y), std::move(nodes));
                const std::string name = FlatCircuit::Describe(leaf);
                for (int i = 1; i < m; ++i)
                    m_extraNames.push_back("the voltage of terminal " + std::to_string(i) + " of " + name +
                                           " against its terminal " + std::to_string(m));
                for (int i = 1; i < m; ++i)
                    m_extraNames.push_back("the current into terminal " + std::to_string(i) + " of " + name);
            } else {
                AddAt(a, c, leaf, y);
            }
            // Correlation is skipped with noise off, and for an active model without a noise
            // model. Any other model is asked for it, including one without a noise model.
            if (!noise || (!leaf.model->HasNoiseModel() && leaf.model->IsActive())) continue;
            if (leaf.model->GetNCorMatrix(&point, &rows, &n) != S_OK || (n > 0 && !rows))
                Fail(l, "failed to give its noise correlation matrix");
            // Only the part covering both the correlation and the admittance's terminals is used.
            // It is scaled by the same multiplier as the admittance.
            const int mc = std::min(n, m);
            Eigen::MatrixXcd cor(mc, mc);
            for (int i = 1; i <= mc; ++i)
                for (int j = 1; j <= mc; ++j) cor(i - 1, j - 1) = {rows[i][j].re, rows[i][j].im};
            AddAt(*noise, c, leaf, leaf.multiplier * cor);
        } else if (l.role == LeafRole::Nonlinear) {
            const Linearisation& lin = m_linearised[k];
            const std::size_t nb = l.pairs.size();
            // Derivatives are flattened by output: with nb=2, output 1 against branch 0 is index
            // 2. The charge derivative adds jωC to that conductance.
            for (std::size_t o = 0; o < lin.current.size(); ++o)
                for (std::size_t j = 0; j < nb; ++j) {
                    Complex y = lin.dCurrent[o * nb + j];
                    if (!lin.dCharge.empty()) y += Complex(0.0, omega * lin.dCharge[o * nb + j]);
                    AddTransfer(a, c, l.pairs[o], l.pairs[j], y);
                }
            // The densities are taken at this sweep point, row. Branch pairs b and j place them
            // like a transfer.
            if (noise && !m_leafNoise[k].empty()) {
                // The models hand their densities normalised to 4kT0 already.
                const auto& densities = m_leafNoise[k][std::size_t(row)];
                for (std::size_t b = 0; b < densities.size(); ++b)
                    for (std::size_t j = 0; j < densities[b].size(); ++j)
                        AddTransfer(*noise, c, l.pairs[b], l.pairs[j], densities[b][j]);
            }
        }
    }
    // The floating blocks are added only now, because their total unknown count is known only
    // after the loop. conservativeResize keeps the old entries, but the new rows and columns must
    // be zeroed. Blocks take consecutive ranges starting at size.
    if (!floating.empty()) {
        Eigen::Index extra = 0;
        for (const auto& f : floating) extra += FloatingUnknowns(f.first);
        a.conservativeResize(size + extra, size + extra);
        a.rightCols(extra).setZero();
        a.bottomRows(extra).setZero();
        Eigen::Index first = size;
        for (const auto& [y, nodes] : floating) {
            AddFloatingAdmittance(a, first, y, nodes);
            first += FloatingUnknowns(y);
        }
    }
    // The check runs after every contribution, floating blocks included.
    if (!a.allFinite()) throw AnalysisError("the circuit's small-signal matrix is not finite");
    // Noise is padded with zero rows and columns to the matrix size, so Point can index both with
    // the same kept unknowns.
    if (noise && noise->rows() < a.rows()) {
        const Eigen::Index circuit = noise->rows();
        noise->conservativeResize(a.rows(), a.cols());
        noise->rightCols(a.cols() - circuit).setZero();
        noise->bottomRows(a.rows() - circuit).setZero();
    }
    return a;
}

void SmallSignalAnalysis::SetGmin(double gmin, const std::vector<int>& dcTied) {
    m_gmin = gmin;
    m_dcTied.clear();
    // Node numbers are turned into unknown indices here, once.
    for (const int node : dcTied) m_dcTied.push_back(m_circuit.NodeIndex(node));
}

std::string SmallSignalAnalysis::UnknownName(Eigen::Index k) const {
    const Eigen::Index circuit = m_circuit.Unknowns();
    // An index beyond the appended names throws std::out_of_range from at().
    return k < circuit ? m_circuit.UnknownName(static_cast<int>(k)) : m_extraNames.at(std::size_t(k - circuit));
}

SmallSignalPoint SmallSignalAnalysis::At(int row) {
    try {
        return Point(row);
    } catch (const InaccurateSolve& error) {
        throw AnalysisError(std::string(error.what()) + " at " +
                            FrequencyText(m_circuit.Instance().GetSweep().Frequencies().at(std::size_t(row))));
    }
}

SmallSignalPoint SmallSignalAnalysis::Point(int row) {
    FlatCircuit& c = m_circuit;
    SmallSignalPoint result;
    result.frequency = c.Instance().GetSweep().Frequencies().at(std::size_t(row));
    // 1 GHz gives ω ≈ 6.283e9 rad/s.
    const double omega = 2 * std::numbers::pi * result.frequency;
    Eigen::MatrixXcd noise;
    Eigen::MatrixXcd a = CircuitMatrix(row, omega, m_noise ? &noise : nullptr);
    double kelvin = 0.0;
    c.Instance().Element().GetTemperature(&kelvin);
    // The element's temperature is read for TieUnreachedNodes. Each unknown it ties is recorded by
    // name in m_tiedNodes.
    for (const Eigen::Index k :
         TieUnreachedNodes(a, c.Terminals(), c.Nodes(), m_gmin, m_dcTied, m_noise ? &noise : nullptr, kelvin))
        NoteTiedNode(m_tiedNodes, UnknownName(k));

    // Unknowns that nothing touches are left out.
    std::vector<Eigen::Index> kept;
    for (Eigen::Index k = 0; k < a.rows(); ++k) {
        const bool terminal = k < c.Terminals();
        // The first c.Terminals() unknowns are always kept. Any other is kept only if its row or
        // column has an exactly nonzero entry.
        if (terminal || !a.row(k).isZero(0.0) || !a.col(k).isZero(0.0)) kept.push_back(k);
    }
    const Eigen::Index inner = static_cast<Eigen::Index>(kept.size());
    const Eigen::Index nPorts = static_cast<Eigen::Index>(m_ports.size());
    // position maps an original unknown to its reduced index, or -1 when it was dropped.
    std::vector<Eigen::Index> position(std::size_t(a.rows()), -1);
    for (Eigen::Index k = 0; k < inner; ++k) position[std::size_t(kept[std::size_t(k)])] = k;
    Eigen::MatrixXcd reduced(inner, inner);
    for (Eigen::Index i = 0; i < inner; ++i)
        for (Eigen::Index j = 0; j < inner; ++j) reduced(i, j) = a(kept[std::size_t(i)], kept[std::size_t(j)]);
    std::vector<Eigen::Index> ports, grounded;
    for (int t : m_ports) ports.push_back(position[std::size_t(c.NodeIndex(t))]);
    for (int t : m_grounded) grounded.push_back(position[std::size_t(c.NodeIndex(t))]);
    Eigen::MatrixXcd sources;
    if (m_noise) {
        sources.resize(inner, inner);
        for (Eigen::Index i = 0; i < inner; ++i)
            for (Eigen::Index j = 0; j < inner; ++j) sources(i, j) = noise(kept[std::size_t(i)], kept[std::size_t(j)]);
    }

    // S from the system with each port terminated in z0.
    const Eigen::MatrixXcd terminated = TerminatedSystem(reduced, ports, grounded, m_z0);
    const EquilibratedLu sLu(terminated, PortExcitation(terminated.rows(), nPorts));
    if (sLu.Singular()) {
        // Indices past inner are the terminated system's source currents: the grounded terminals
        // first, then the ports. With inner=10, one ground and two ports, 10 names the ground and
        // 11 and 12 name m_ports[0] and m_ports[1].
        const auto name = [&](int k) {
            if (k < inner) return UnknownName(kept[std::size_t(k)]);
            const std::size_t source = std::size_t(k - inner);
            if (source < m_grounded.size())
                return "the current of the AC ground at terminal " + std::to_string(m_grounded[source]);
            return "the current of port " + std::to_string(m_ports[source - m_grounded.size()]);
        };
        throw AnalysisError("the circuit has no solution with its ports terminated in " +
                            EngineeringText(m_z0, "ohm") + " at " + FrequencyText(result.frequency) +
                            ": nothing fixes " + UndeterminedUnknowns(terminated, name) +
                            " (a floating node or a loop of ideal sources)");
    }
    try {
        result.s = TerminatedScattering(sLu, ports);
    } catch (const std::domain_error&) {
        // A non-finite scattering result surfaces as an AnalysisError at this frequency.
        throw AnalysisError("the S parameters are not finite at " + FrequencyText(result.frequency));
    }

    // Y from the system with the ports held by ideal sources; where it has
    // none (ports joined by ideal elements), the noise as waves.
    const Eigen::MatrixXcd held = TerminatedSystem(reduced, ports, grounded, 0.0);
    const EquilibratedLu yLu(held, PortExcitation(held.rows(), nPorts));
    if (!yLu.Singular()) {
        const Eigen::MatrixXcd response = yLu.Solve(PortExcitation(yLu.Size(), nPorts));
        result.y = response.bottomRows(nPorts);
        // A non-finite Y is emptied and then treated as having no Y.
        if (!result.y.allFinite()) result.y.resize(0, 0);
    }
    if (!m_noise) return result;
    if (result.y.size() == 0) {
        // Without Y, port noise is given as waves from the z0-terminated solve instead.
        result.noiseWaves = NoiseWaves(sLu, ports, sources, m_z0);
        return result;
    }
    // The port currents that node noise currents drive: rows of the inverse,
    // found as the solution of the transposed system.
    const Eigen::MatrixXcd rows = yLu.SolveTransposed(PortExcitation(yLu.Size(), nPorts));
    // fromNodes is nPorts × inner and maps node noise currents to port currents. F·S·Fᴴ is then
    // the ports' noise correlation.
    const Eigen::MatrixXcd fromNodes = rows.topRows(inner).transpose();
    result.noise = fromNodes * sources * fromNodes.adjoint();
    return result;
}

}  // namespace zar::host
