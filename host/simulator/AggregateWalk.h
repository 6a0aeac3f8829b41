#pragma once
// The walk a simulator does over an aggregate model: its leaf components in
// depth-first order through nested aggregates (GetNextComponentDeep), each
// with its element, model, node numbers and, for nonlinear components, its
// control branches and DC guesses. In a nonlinear aggregate the leaves carry
// the aggregate's own numbering: nested aggregates are mapped into it once,
// by the aggregate itself when it numbers its nested components, else here.
// In a linear aggregate each leaf keeps the numbering of the aggregate that
// holds it (linear aggregates reduce their own nodes).
#include <optional>
#include <string>
#include <vector>

struct IKElectModel;
struct IKElementRecord;
struct IKModelComponent;

namespace zar::host {

struct FlatLeaf {
    // Where the leaf sits: each level's element name and list position from 1,
    // "TEST_AGG_RC(2)/RES(1)".
    std::string path;
    int depth = 0;  // 0 for a component of the aggregate itself
    std::string element;
    IKModelComponent* component = nullptr;  // owned by the aggregate
    IKElectModel* model = nullptr;          // none for a null model
    IKElementRecord* record = nullptr;
    int modelType = 0;
    std::vector<int> nodes;
    // The component's factor on its admittance and noise (IKModelComponentEx2).
    double multiplier = 1.0;
    // The leaf stands for `multiplier` elements side by side. In its circuit
    // stamp (rows 1..terminals its terminals, then its branch equations)
    // that scales the terminal rows; its noise over the same rows counts the
    // terminal noise m times and the branch noise 1/m times (the branch
    // current is counted m times).
    double StampScale(int row) const { return row <= static_cast<int>(nodes.size()) ? multiplier : 1.0; }
    double StampNoiseScale(int row, int col) const {
        const int n = static_cast<int>(nodes.size());
        return row <= n && col <= n ? multiplier : row > n && col > n ? 1.0 / multiplier : 1.0;
    }
    // Nonlinear components only.
    std::vector<int> controlBranches;
    std::vector<double> dcGuesses;
    bool shell = false;
};

struct FlatAggregate {
    bool nonlinear = false;
    int branches = 0;  // the aggregate's branch count, nested ones included
    int highestNode = 0;
    bool shell = false;
    std::vector<FlatLeaf> leaves;
};

// Whether the simulator evaluates the leaf through a nonlinear entry: a
// nonlinear model that is not one of the simulator's own built-in elements
// (those it assembles by their circuit stamps).
bool IsNonlinearLeaf(const FlatLeaf& leaf);

// The model answers the shell query with yes: another engine computes it.
bool IsShellModel(IKElectModel* model);

// Nothing when model is no aggregate. terminals: the element's node count.
std::optional<FlatAggregate> FlattenAggregate(IKElectModel* model, int terminals);

// Where the simulator assembles a nonlinear aggregate itself, a leaf that is
// a passive linear aggregate made only of elements with circuit stamps
// (nested linear aggregates of such elements included) is replaced by those
// elements, so that ideal shorts in it are held by branch currents as
// elsewhere, also at 0 Hz where such an aggregate has no admittance. A noise
// aggregate stays one leaf wherever it stands: its noise is its components'
// own (a passive one's at T0), which their stamps do not state. Its
// components carry its own numbering, the terminals being its last nodes:
// those map to the nodes of the leaf (an unconnected one to a node of its
// own), the internal nodes to new nodes after flat.highestNode. The leaves
// keep their paths below the aggregate's and the product of the multipliers.
// Other leaves, and the walk of a linear aggregate, stay as they are.
void InlineStampedAggregates(FlatAggregate& flat);

// The leaves of an element placed on its own that the simulator assembles
// itself: a nonlinear aggregate's walk with its stamped linear aggregates
// inlined (InlineStampedAggregates), or the elements of a passive linear
// aggregate made only of elements with circuit stamps, inlined as there
// over the aggregate's terminals 1..terminals and its internal nodes after
// them. Nothing for any other model: a linear aggregate of other elements,
// and a noise aggregate (whose noise is its components' own), answer their
// own matrices.
std::optional<FlatAggregate> AssembledAggregate(IKElectModel* model, int terminals);

// As in an operating-point report: the aggregate's record becomes the
// target that its components pass on to their models, so that a nonlinear
// leaf names its branches by the aggregate's branch names (through its
// control branches) where the aggregate has them.
void SetReportTarget(IKElectModel* aggregate, IKElementRecord* record);

// Returns the nested aggregates of a nonlinear aggregate to their own
// numbering, in which each declares its terminals 1..n when it writes itself
// as a netlist (mapping them first where nobody has). Nothing for other models.
void ReturnNestedNumbering(IKElectModel* model, int terminals);

}  // namespace zar::host
