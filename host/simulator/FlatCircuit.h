#pragma once
// The circuit a simulator assembles from a placed element in modified nodal
// form: the element's leaves (an aggregate's flattened walk, or the element
// itself as its one leaf) over the element's node numbering, terminals 1..n
// first, ground 0. Unknowns: the node voltages 1..N, then the currents of
// the internal branches of the built-in elements (their circuit stamps).
//
// - Built-in elements enter through their stamps, so ideal shorts, sensors
//   and sources are held exactly; so do those of a linear aggregate made
//   only of them, placed on its own or inside a nonlinear one
//   (AssembledAggregate).
// - Other linear components enter through their admittance matrices.
// - Nonlinear leaves enter through their branch currents and charges on node
//   pairs. Aggregate branch k lies on the node pair of the first nonlinear
//   component that has a pair for a branch with control branch +-k (pair i
//   of a component is its nodes 2i-1 and 2i); a model branch's voltage is
//   that of its control branch's pair and its current flows through that
//   pair, a negative control branch turning the orientation. A one-current
//   model's current flows through the pair of its first branch. A nonlinear
//   element placed on its own has its branches on its terminals (1, 2),
//   (3, 4), ..., or, with one terminal per branch, from each terminal to
//   ground.
// - Shells are refused unless they are left open; then they, like null
//   models and components with multiplier 0 (open circuits), are not part
//   of the circuit.
#include <memory>
#include <string>
#include <vector>

#include "ele_fact/IKCircuitStamp.h"
#include "platform/com_ptr.h"
#include "simulator/AggregateWalk.h"
#include "simulator/LinearAnalysis.h"
#include "simulator/NonlinearEvaluator.h"
#include "simulator/PlacedInstance.h"

namespace zar::host {

// A node pair oriented from a to b; 0 is ground.
struct NodePair {
    int a = 0;
    int b = 0;
};

enum class LeafRole { Stamp, Linear, Nonlinear, Open };

struct CircuitLeaf {
    FlatLeaf leaf;
    LeafRole role = LeafRole::Open;
    ComPtr<IKCircuitStamp> stamp;  // Stamp
    int firstExtra = 0;            // Stamp: its first branch current among the extra unknowns, from 0
    int extras = 0;
    std::vector<NodePair> pairs;                     // Nonlinear: one per model branch
    std::shared_ptr<NonlinearEvaluator> evaluator;  // Nonlinear
};

// How the unknowns of a circuit assembled from leaves are named: node n
// ("terminal 2", "node 7": terminals are 1..terminals) and branch current k
// (from 1) of a stamped leaf ("current of branch 1 of component PATH").
std::string NodeName(int n, int terminals);
std::string BranchCurrentName(int k, const FlatLeaf& leaf);
// The error of a leaf whose circuit stamp reaches past the nodes it is
// placed on and its branch currents.
std::string StampBeyondPlacement(const FlatLeaf& leaf, int branches);

class FlatCircuit {
public:
    // Throws AnalysisError for a shell that is not left open (naming every
    // shell) and for a nonlinear leaf whose branches have no node pair.
    FlatCircuit(PlacedInstance& instance, bool shellsOpen);

    PlacedInstance& Instance() { return m_instance; }
    int Terminals() const { return m_terminals; }
    int Nodes() const { return m_nodes; }
    int Extras() const { return m_extras; }
    int Unknowns() const { return m_nodes + m_extras; }
    std::vector<CircuitLeaf>& Leaves() { return m_leaves; }
    // The paths of the shells left open.
    const std::vector<std::string>& OpenShells() const { return m_openShells; }
    bool HasNonlinearLeaves() const;

    // Unknown index (from 0) of node n > 0, and of extra unknown k (from 0).
    int NodeIndex(int n) const { return n - 1; }
    int ExtraIndex(int k) const { return m_nodes + k; }
    // Unknown index of terminal i (from 1) of a stamp leaf: -1 for ground or
    // an unconnected terminal. Throws AnalysisError for an i past the leaf's
    // nodes and branch currents.
    int StampUnknown(const CircuitLeaf& leaf, int i) const;
    // "terminal 1", "node 4", "current of branch 1 of component PATH".
    std::string UnknownName(int index) const;

    // The leaf's model-branch voltages read from node voltages x (x[n - 1] = V(n)).
    static std::vector<double> BranchVoltages(const CircuitLeaf& leaf, const double* x);
    static void BranchVoltages(const CircuitLeaf& leaf, const double* x, std::vector<double>& out);
    static std::string Describe(const FlatLeaf& leaf) { return "component " + leaf.path; }

    // The model's own error messages since the last call, joined.
    std::string TakeModelMessages();

private:
    void AddLeaf(FlatLeaf leaf, bool shellsOpen, std::vector<std::string>& shells);

    PlacedInstance& m_instance;
    int m_terminals = 0;
    int m_nodes = 0;
    int m_extras = 0;
    std::vector<CircuitLeaf> m_leaves;
    std::vector<std::string> m_openShells;
    std::size_t m_messagesSeen = 0;
};

}  // namespace zar::host
