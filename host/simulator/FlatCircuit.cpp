/*
 * Builds the modified-nodal circuit a simulator solves from a placed element. The constructor
 * takes either the flattened leaves of an assembled aggregate or the element itself wrapped as a
 * single leaf, then sorts each leaf into a stamp, nonlinear, linear or open role. Stamp leaves get
 * consecutive ranges of extra unknowns after the node voltages, and nonlinear leaves get one
 * oriented node pair per control branch from the map BranchPairs builds, plus a shared evaluator.
 * StampUnknown and UnknownName map leaf terminals to unknown indices and readable names.
 * TakeModelMessages returns the element's messages added since construction or since its previous
 * call.
 */
#include "simulator/FlatCircuit.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <map>

#include "platform/text.h"
#include "sdk/IKElectModel.h"
#include "sdk/IKElementRecord.h"
#include "sdk/IKNLElectModel.h"
#include "simulator/Shells.h"

namespace zar::host {
namespace {

// Aggregate branch -> its node pair, from the first nonlinear component that
// has a pair for it.
std::map<int, NodePair> BranchPairs(const std::vector<FlatLeaf>& leaves) {
    // std::map::emplace keeps the first entry for a key, so a later component never replaces an
    // earlier pair. The key is |c|, and a negative c stores the pair reversed, so the map always
    // holds the orientation of branch +|c|: control branch -3 on nodes (4, 7) stores branch 3 as
    // (7, 4).
    std::map<int, NodePair> pairs;
    for (const FlatLeaf& leaf : leaves)
        for (std::size_t i = 0; i < leaf.controlBranches.size() && 2 * i + 1 < leaf.nodes.size(); ++i) {
            const int c = leaf.controlBranches[i];
            const int a = leaf.nodes[2 * i], b = leaf.nodes[2 * i + 1];
            // Control branch 0, and pairs with a negative (unconnected) node, contribute nothing.
            if (c == 0 || a < 0 || b < 0) continue;
            pairs.emplace(std::abs(c), c > 0 ? NodePair{a, b} : NodePair{b, a});
        }
    return pairs;
}

// The placed element as the one leaf of its circuit, on its own terminals.
FlatLeaf SelfAsLeaf(PlacedInstance& instance, int terminals) {
    FlatLeaf leaf;
    const char16_t* name = nullptr;
    instance.Record()->GetName(&name);
    leaf.element = leaf.path = Utf16ToUtf8(WideView(name));
    leaf.model = instance.Model();
    leaf.record = instance.Record();
    instance.Record()->GetModelType(&leaf.modelType);
    leaf.shell = IsShellModel(leaf.model);
    // Default placement: node k is terminal k, which linear and stamped elements keep unchanged.
    for (int n = 1; n <= terminals; ++n) leaf.nodes.push_back(n);
    if (!IsNonlinearLeaf(leaf)) return leaf;
    ComPtr<IKNLElectModel> nonlinear;
    leaf.model->QueryInterface(IID_IKNLElectModel, reinterpret_cast<void**>(nonlinear.Put()));
    int branches = 0;
    // A model whose branch-count call fails or reports no branches stays a leaf with no control
    // branches.
    if (nonlinear->GetNumberBranches(&branches) != S_OK || branches < 1) return leaf;
    // Example: 3 terminals and 3 branches give nodes {1,0,2,0,3,0}, so branch k lies from terminal
    // k to ground.
    if (terminals == branches) {
        // One terminal per branch, each against ground.
        leaf.nodes.clear();
        for (int n = 1; n <= terminals; ++n) leaf.nodes.insert(leaf.nodes.end(), {n, 0});
    } else if (terminals < 2 * branches) {
        throw AnalysisError("element " + leaf.element + " has " + std::to_string(branches) + " branch(es) on " +
                            std::to_string(terminals) + " terminal(s): they cannot be placed on node pairs");
    }
    // All control branches are positive, so each branch keeps its pair's orientation.
    for (int b = 1; b <= branches; ++b) leaf.controlBranches.push_back(b);
    // Each slot holds DBL_MAX before GetDCGuess, so a slot the model does not write keeps that
    // value.
    leaf.dcGuesses.assign(std::size_t(branches), DBL_MAX);
    nonlinear->GetDCGuess(leaf.dcGuesses.data());
    return leaf;
}

}  // namespace

FlatCircuit::FlatCircuit(PlacedInstance& instance, bool shellsOpen) : m_instance(instance) {
    m_terminals = instance.NodeCount();
    // Messages already present are skipped by TakeModelMessages.
    m_messagesSeen = instance.Element().Messages().size();
    std::vector<FlatLeaf> leaves;
    if (auto flat = AssembledAggregate(instance.Model(), m_terminals)) {
        // Its leaves name their branches by the aggregate's branch names, as in eval.
        if (flat->nonlinear) SetReportTarget(instance.Model(), instance.Record());
        leaves = std::move(flat->leaves);
        // The node count is never below the terminal count, even when the aggregate's internal
        // nodes stop lower.
        m_nodes = std::max(flat->highestNode, m_terminals);
    } else {
        leaves.push_back(SelfAsLeaf(instance, m_terminals));
        m_nodes = m_terminals;
        // Ground (0) never raises the count; with per-branch grounding the highest node is still
        // the terminal count.
        for (int n : leaves.back().nodes) m_nodes = std::max(m_nodes, n);
    }
    // The map is built from every leaf before classification, because a leaf's control branch may
    // take its pair from a later leaf.
    const std::map<int, NodePair> pairs = BranchPairs(leaves);
    std::vector<std::string> shells;
    for (FlatLeaf& leaf : leaves) {
        // Every leaf gets an entry, Open by default, so m_leaves keeps the order of the flattened
        // walk.
        CircuitLeaf& added = m_leaves.emplace_back();
        added.leaf = std::move(leaf);
        const FlatLeaf& l = added.leaf;
        if (!l.model) continue;
        if (l.shell) {
            shells.push_back(l.path);
            continue;
        }
        // A component counted 0 times is an open circuit.
        if (l.multiplier == 0.0) continue;
        // A circuit stamp takes precedence: a stamped leaf is never treated as nonlinear or
        // linear.
        added.stamp = ComPtr<IKElectModel>(l.model).As<IKCircuitStamp>(IID_IKCircuitStamp);
        if (added.stamp) {
            added.role = LeafRole::Stamp;
            added.stamp->GetNumbBranchCurrents(&added.extras);
            // Extras are allocated in leaf order: stamp leaves with 1 and then 2 branch currents
            // get firstExtra 0 and 1, leaving m_extras at 3.
            added.firstExtra = m_extras;
            m_extras += added.extras;
        } else if (IsNonlinearLeaf(l)) {
            added.role = LeafRole::Nonlinear;
            for (int c : l.controlBranches) {
                const auto found = pairs.find(std::abs(c));
                if (found == pairs.end())
                    throw AnalysisError(Describe(l) + ": no component gives control branch " + std::to_string(c) +
                                        " a node pair");
                added.pairs.push_back(c > 0 ? found->second : NodePair{found->second.b, found->second.a});
            }
            added.evaluator = std::make_shared<NonlinearEvaluator>(l.model, nullptr);
            // The model must report exactly one branch per control branch the component lists.
            if (added.evaluator->BranchCount() != static_cast<int>(added.pairs.size()))
                throw AnalysisError(Describe(l) + ": its model has " +
                                    std::to_string(added.evaluator->BranchCount()) + " branch(es), the component " +
                                    std::to_string(added.pairs.size()));
        } else {
            added.role = LeafRole::Linear;
        }
    }
    // Checked after the loop so one error can name every shell.
    RequireShellsOpen(shells, shellsOpen);
    m_openShells = std::move(shells);
}

bool FlatCircuit::HasNonlinearLeaves() const {
    return std::any_of(m_leaves.begin(), m_leaves.end(),
                       [](const CircuitLeaf& l) { return l.role == LeafRole::Nonlinear; });
}

int FlatCircuit::StampUnknown(const CircuitLeaf& leaf, int i) const {
    const int n = static_cast<int>(leaf.leaf.nodes.size());
    // Example: nodes {2,0}, 1 extra, firstExtra 3. Then i=1 gives NodeIndex(2)=1, i=2 gives -1,
    // i=3 gives ExtraIndex(3), and i=4 throws.
    if (i > n + leaf.extras) throw AnalysisError(StampBeyondPlacement(leaf.leaf, leaf.extras));
    if (i > n) return ExtraIndex(leaf.firstExtra + i - n - 1);
    const int node = leaf.leaf.nodes[std::size_t(i - 1)];
    // Ground (0) and unconnected (negative) nodes both give -1.
    return node > 0 ? NodeIndex(node) : -1;
}

std::string FlatCircuit::UnknownName(int index) const {
    if (index < m_nodes) return NodeName(index + 1, m_terminals);
    const int k = index - m_nodes;
    // Indices at or past m_nodes are searched for in each stamp leaf's range of extras.
    for (const CircuitLeaf& l : m_leaves)
        if (l.role == LeafRole::Stamp && k >= l.firstExtra && k < l.firstExtra + l.extras)
            return BranchCurrentName(k - l.firstExtra + 1, l.leaf);
    return "unknown " + std::to_string(index + 1);
}

std::string NodeName(int n, int terminals) { return (n <= terminals ? "terminal " : "node ") + std::to_string(n); }

std::string BranchCurrentName(int k, const FlatLeaf& leaf) {
    return "current of branch " + std::to_string(k) + " of " + FlatCircuit::Describe(leaf);
}

std::string StampBeyondPlacement(const FlatLeaf& leaf, int branches) {
    return FlatCircuit::Describe(leaf) + " (" + leaf.element + ") states a circuit stamp beyond its " +
           std::to_string(leaf.nodes.size()) + " node(s) and " + std::to_string(branches) + " branch current(s)";
}

std::vector<double> FlatCircuit::BranchVoltages(const CircuitLeaf& leaf, const double* x) {
    std::vector<double> v;
    BranchVoltages(leaf, x, v);
    return v;
}

// Clears out first, so it holds only this leaf's voltages. Each entry is V(a) - V(b), with a node
// at or below 0 reading 0 V: pair (3,0) with x[2]=1.5 gives 1.5.
void FlatCircuit::BranchVoltages(const CircuitLeaf& leaf, const double* x, std::vector<double>& out) {
    out.clear();
    for (const NodePair& p : leaf.pairs) out.push_back((p.a > 0 ? x[p.a - 1] : 0.0) - (p.b > 0 ? x[p.b - 1] : 0.0));
}

std::string FlatCircuit::TakeModelMessages() {
    const auto& messages = m_instance.Element().Messages();
    std::string why;
    for (std::size_t k = m_messagesSeen; k < messages.size(); ++k)
        if (messages[k].kind == 0) why += (why.empty() ? "" : "; ") + messages[k].text;
    // The next call starts after the last message seen here.
    m_messagesSeen = messages.size();
    return why;
}

}  // namespace zar::host
