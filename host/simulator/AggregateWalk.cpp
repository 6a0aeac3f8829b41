/*
 * Turns an aggregate model, linear or nonlinear and possibly nested, into a flat list of leaves
 * for the simulator to assemble itself. Each leaf holds its component, model, record, path, depth,
 * nodes, multiplier and branch data. FlattenAggregate first has unmapped nested nonlinear
 * aggregates mapped into the top level's numbering, then indexes every component's path and reads
 * the leaves through the aggregate's deep iterator. InlineStampedAggregates and AssembledAggregate
 * then replace passive linear aggregates made only of stamped elements by their components.
 * AppendStamped gives those components fresh internal nodes above FlatAggregate::highestNode.
 */
#include "simulator/AggregateWalk.h"

#include <algorithm>
#include <map>
#include <utility>

#include "ele_fact/IKCircuitStamp.h"
#include "platform/com_ptr.h"
#include "platform/text.h"
#include "sdk/IKAgregateModel.h"
#include "sdk/IKElectModel.h"
#include "sdk/IKElementRecord.h"
#include "sdk/IKModelComponent.h"
#include "sdk/IKNLAgregateModel.h"
#include "sdk/IKNLElectModel.h"
#include "sdk/IKQuerryShell.h"
#include "sdk/IKReportOpPoint.h"

namespace zar::host {
namespace {

// One level of either kind of aggregate.
struct Level {
    // Exactly one of the two pointers is set. When linear is null, Next and NextDeep call through
    // nonlinear, so nonlinear must then be non-null.
    IKAgregateModel* linear = nullptr;
    IKNLAgregateModel* nonlinear = nullptr;

    HRESULT Next(IKModelComponent** c) const {
        return linear ? linear->GetNextComponent(c) : nonlinear->GetNextComponent(c);
    }
    HRESULT NextDeep(IKModelComponent** c) const {
        return linear ? linear->GetNextComponentDeep(c) : nonlinear->GetNextComponentDeep(c);
    }
};

// Any answer other than S_OK, or a null object, gives an empty pointer, so callers can test the
// result alone.
template <class I>
ComPtr<I> Query(IUnknown* object, REFIID iid) {
    ComPtr<I> out;
    if (object && object->QueryInterface(iid, reinterpret_cast<void**>(out.Put())) != S_OK) out.Reset();
    return out;
}

// The nested aggregate a component stands for, of the walk's own kind.
std::optional<Level> NestedLevel(IKModelComponent* c, bool nonlinear) {
    // The walk follows only nesting of its own kind. A nonlinear walk enters nested nonlinear
    // aggregates, and a linear walk enters components whose model is itself a linear aggregate.
    if (nonlinear) {
        ComPtr<IKModelComponentEx> ex = Query<IKModelComponentEx>(c, IID_IKModelComponentEx);
        IKNLAgregateModel* nested = nullptr;
        if (ex && ex->GetNLAgregateModel(&nested) == S_OK && nested) return Level{nullptr, nested};
        return std::nullopt;
    }
    IKElectModel* model = nullptr;
    if (FAILED(c->GetModel(&model)) || !model) return std::nullopt;
    ComPtr<IKAgregateModel> nested = Query<IKAgregateModel>(model, IID_IKAgregateModel);
    // The model keeps the aggregate alive; the walk needs no reference of its own.
    if (nested) return Level{nested.Get(), nullptr};
    return std::nullopt;
}

std::string ElementName(IKModelComponent* c) {
    const char16_t* name = nullptr;
    c->GetElementName(&name);
    return Utf16ToUtf8(WideView(name));
}

// A negative count gives no nodes, and a slot whose GetNode fails keeps 0.
std::vector<int> Nodes(IKModelComponent* c) {
    int n = 0;
    c->GetNumbNodes(&n);
    std::vector<int> nodes(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) c->GetNode(i, &nodes[static_cast<std::size_t>(i)]);
    return nodes;
}

// Path and depth of every component below level.
void IndexPaths(const Level& level, bool nonlinear, const std::string& prefix, int depth,
                std::map<IKModelComponent*, std::pair<std::string, int>>& paths) {
    IKModelComponent* c = nullptr;
    // Positions count from 1 among the siblings of one level. For example, a component "R" that is
    // first inside the second component "AMP" gets the path "AMP(2)/R(1)" at depth 1.
    for (int position = 1; level.Next(&c) == S_OK && c; ++position) {
        const std::string path = prefix + ElementName(c) + "(" + std::to_string(position) + ")";
        paths[c] = {path, depth};
        if (const auto nested = NestedLevel(c, nonlinear)) IndexPaths(*nested, nonlinear, path + "/", depth + 1, paths);
    }
}

// Maps the nested aggregates of the top level into its numbering unless the
// aggregate has done so: nested internal nodes after the highest node in use,
// nested branches after the aggregate's own.
void MapNestedOnce(IKNLAgregateModel* aggregate, int terminals) {
    struct Nested {
        IKModelComponentEx* component;
        std::vector<int> nodes;
    };
    std::vector<Nested> unmapped;
    // The highest node starts at the terminal count, so nested internal nodes never reuse a
    // terminal number even when no component touches the highest terminal.
    int highest = terminals;
    int componentBranches = 0;
    IKModelComponent* c = nullptr;
    while (aggregate->GetNextComponent(&c) == S_OK && c) {
        const std::vector<int> nodes = Nodes(c);
        for (int n : nodes) highest = std::max(highest, n);
        int branches = 0;
        if (c->GetNumbBranches(&branches) == S_OK) componentBranches += branches;
        ComPtr<IKModelComponentEx> ex = Query<IKModelComponentEx>(c, IID_IKModelComponentEx);
        IKNLAgregateModel* nested = nullptr;
        bool mapped = false;
        // Only components that expose a nested nonlinear aggregate and report it as not yet mapped
        // are collected, so a second call maps nothing again.
        if (ex && ex->GetNLAgregateModel(&nested) == S_OK && ex->IsNodeMapped(&mapped) == S_OK && !mapped)
            unmapped.push_back({ex.Get(), nodes});
    }
    if (unmapped.empty()) return;
    int total = 0;
    aggregate->GetNumbBranches(&total);
    int nextNode = highest + 1;
    // The aggregate's own branches come first. For example, 3 terminals, components on nodes up to
    // 5, 4 branches in total and 3 declared by components give nested nodes from 6 and nested
    // branches from 2.
    int nextBranch = total - componentBranches + 1;
    // The counters are passed by address and shared by all the collected components in the order
    // they were met.
    for (Nested& n : unmapped) n.component->MapNodes(n.nodes.data(), &nextNode, &nextBranch);
}

// Whether every component of a linear aggregate, nested linear aggregates
// entered, has a model with a circuit stamp.
bool AllStamped(IKAgregateModel* aggregate) {
    IKModelComponent* c = nullptr;
    while (aggregate->GetNextComponent(&c) == S_OK && c) {
        IKElectModel* model = nullptr;
        // A component with no model, or a model that is neither a linear aggregate nor stamped,
        // rules out the whole aggregate. An empty aggregate counts as stamped.
        if (FAILED(c->GetModel(&model)) || !model) return false;
        if (ComPtr<IKAgregateModel> nested = Query<IKAgregateModel>(model, IID_IKAgregateModel)) {
            if (!AllStamped(nested.Get())) return false;
        } else if (!Query<IKCircuitStamp>(model, IID_IKCircuitStamp)) {
            return false;
        }
    }
    return true;
}

// Appends the components of the linear aggregate that leaf stands for, in
// flat's numbering, entering nested linear aggregates.
void AppendStamped(IKAgregateModel* aggregate, const FlatLeaf& leaf, FlatAggregate& flat, std::vector<FlatLeaf>& out) {
    std::vector<IKModelComponent*> components;
    const int terminals = static_cast<int>(leaf.nodes.size());
    int highest = terminals;
    IKModelComponent* c = nullptr;
    // The components are gathered first, because the local node count must be known before any of
    // them is renumbered.
    while (aggregate->GetNextComponent(&c) == S_OK && c) {
        components.push_back(c);
        for (int n : Nodes(c)) highest = std::max(highest, n);
    }
    // Internal nodes 1..internal, then the terminals.
    const int internal = highest - terminals;
    // Local nodes 1..internal get new numbers above flat.highestNode. Local terminal t takes the
    // leaf's node t, or a new node when that is negative. For example, leaf nodes {4, 7},
    // components using up to 5 and highestNode 10 map 1..3 to 11..13, 4 to 4 and 5 to 7.
    std::vector<int> map(static_cast<std::size_t>(highest) + 1, 0);
    for (int n = 1; n <= internal; ++n) map[std::size_t(n)] = ++flat.highestNode;
    for (int t = 1; t <= terminals; ++t) {
        const int node = leaf.nodes[std::size_t(t - 1)];
        map[std::size_t(internal + t)] = node >= 0 ? node : ++flat.highestNode;
    }
    for (std::size_t k = 0; k < components.size(); ++k) {
        IKModelComponent* component = components[k];
        FlatLeaf part;
        part.component = component;
        part.element = ElementName(component);
        part.path = (leaf.path.empty() ? "" : leaf.path + "/") + part.element + "(" + std::to_string(k + 1) + ")";
        part.depth = leaf.depth + 1;
        component->GetModel(&part.model);
        part.record = Query<IKElementRecord>(component, IID_IKElementRecord).Get();
        component->GetModelType(&part.modelType);
        // Node 0 maps through map[0], which is 0, so it stays 0. Negative nodes pass through as
        // they are.
        for (int n : Nodes(component)) part.nodes.push_back(n >= 0 ? map[std::size_t(n)] : n);
        // Multipliers multiply down the nesting, so a part inside a leaf of 2 with its own
        // multiplier 3 gets 6.
        part.multiplier = leaf.multiplier;
        if (ComPtr<IKModelComponentEx2> ex2 = Query<IKModelComponentEx2>(component, IID_IKModelComponentEx2)) {
            double own = 1.0;
            ex2->GetMultiplier(&own);
            part.multiplier *= own;
        }
        // The part already carries flat numbering, so recursing with it as the leaf maps the
        // nested aggregate's terminals onto those numbers.
        if (ComPtr<IKAgregateModel> nested = Query<IKAgregateModel>(part.model, IID_IKAgregateModel))
            AppendStamped(nested.Get(), part, flat, out);
        else
            out.push_back(std::move(part));
    }
}

// The linear aggregate that model is, when the simulator assembles it from
// its elements' stamps: a passive one (not a shell) made only of elements
// with stamps. A noise aggregate (active: its noise is its components' own,
// which their stamps do not state) is not: it answers its own matrices.
ComPtr<IKAgregateModel> StampedAggregate(IKElectModel* model) {
    ComPtr<IKAgregateModel> linear = Query<IKAgregateModel>(model, IID_IKAgregateModel);
    if (!linear || IsShellModel(model) || model->IsActive() || !AllStamped(linear.Get())) return {};
    return linear;
}

}  // namespace

// Only nonlinear flattenings are expanded. Each qualifying leaf is replaced in place by its
// components, so leaf order is kept, and the other leaves are moved over unchanged.
void InlineStampedAggregates(FlatAggregate& flat) {
    if (!flat.nonlinear) return;
    std::vector<FlatLeaf> leaves;
    for (FlatLeaf& leaf : flat.leaves) {
        if (ComPtr<IKAgregateModel> linear = StampedAggregate(leaf.model))
            AppendStamped(linear.Get(), leaf, flat, leaves);
        else
            leaves.push_back(std::move(leaf));
    }
    flat.leaves = std::move(leaves);
}

std::optional<FlatAggregate> AssembledAggregate(IKElectModel* model, int terminals) {
    // A nonlinear aggregate is always flattened, so the optional is set here. Its stamped linear
    // parts are then inlined.
    if (Query<IKNLAgregateModel>(model, IID_IKNLAgregateModel)) {
        std::optional<FlatAggregate> flat = FlattenAggregate(model, terminals);
        InlineStampedAggregates(*flat);
        return flat;
    }
    // Otherwise only a passive linear aggregate made wholly of stamped elements is assembled, and
    // any other model gives no aggregate.
    ComPtr<IKAgregateModel> linear = StampedAggregate(model);
    if (!linear) return std::nullopt;
    FlatAggregate flat;
    flat.highestNode = terminals;
    // The element itself stands as the one leaf on its terminals, at depth -1 so that its components lie at 0.
    FlatLeaf whole;
    whole.model = model;
    whole.depth = -1;
    for (int n = 1; n <= terminals; ++n) whole.nodes.push_back(n);
    std::vector<FlatLeaf> leaves;
    AppendStamped(linear.Get(), whole, flat, leaves);
    flat.leaves = std::move(leaves);
    return flat;
}

bool IsShellModel(IKElectModel* model) {
    ComPtr<IKQuerryShell> shell = Query<IKQuerryShell>(model, IID_IKQuerryShell);
    return shell && shell->IsShell() == S_OK;
}

bool IsNonlinearLeaf(const FlatLeaf& leaf) {
    return leaf.model && !Query<IKCircuitStamp>(leaf.model, IID_IKCircuitStamp) &&
           Query<IKNLElectModel>(leaf.model, IID_IKNLElectModel);
}

// When a model answers both interfaces, it is walked as nonlinear.
std::optional<FlatAggregate> FlattenAggregate(IKElectModel* model, int terminals) {
    ComPtr<IKNLAgregateModel> nonlinear = Query<IKNLAgregateModel>(model, IID_IKNLAgregateModel);
    ComPtr<IKAgregateModel> linear = Query<IKAgregateModel>(model, IID_IKAgregateModel);
    if (!nonlinear && !linear) return std::nullopt;
    const Level top{nonlinear ? nullptr : linear.Get(), nonlinear.Get()};
    FlatAggregate flat;
    flat.nonlinear = static_cast<bool>(nonlinear);
    flat.shell = IsShellModel(model);
    flat.highestNode = terminals;
    if (nonlinear) {
        // Mapping comes before the path index and the deep walk, so both see the nested aggregates
        // after the top level has numbered them.
        MapNestedOnce(nonlinear.Get(), terminals);
        nonlinear->GetNumbBranches(&flat.branches);
    }
    // Paths come from a separate level-by-level walk keyed by component. A leaf the index lacks
    // falls back to its element name at depth 0.
    std::map<IKModelComponent*, std::pair<std::string, int>> paths;
    IndexPaths(top, flat.nonlinear, "", 0, paths);

    IKModelComponent* c = nullptr;
    while (top.NextDeep(&c) == S_OK && c) {
        FlatLeaf leaf;
        leaf.component = c;
        leaf.element = ElementName(c);
        const auto found = paths.find(c);
        leaf.path = found != paths.end() ? found->second.first : leaf.element;
        leaf.depth = found != paths.end() ? found->second.second : 0;
        c->GetModel(&leaf.model);
        leaf.record = Query<IKElementRecord>(c, IID_IKElementRecord).Get();
        c->GetModelType(&leaf.modelType);
        leaf.nodes = Nodes(c);
        if (ComPtr<IKModelComponentEx2> ex2 = Query<IKModelComponentEx2>(c, IID_IKModelComponentEx2))
            ex2->GetMultiplier(&leaf.multiplier);
        leaf.shell = IsShellModel(leaf.model);
        // highestNode grows to the largest node any leaf uses, so later fresh nodes from
        // AppendStamped lie above all of them.
        for (int n : leaf.nodes) flat.highestNode = std::max(flat.highestNode, n);
        int branches = 0;
        // Control branches are asked for one by one, numbered from 1, into a zero-based vector.
        // The DC guesses are filled by one call into a buffer of the branch count.
        if (c->GetNumbBranches(&branches) == S_OK && branches > 0) {
            leaf.controlBranches.assign(static_cast<std::size_t>(branches), 0);
            for (int b = 1; b <= branches; ++b) c->GetControlBranch(b, &leaf.controlBranches[std::size_t(b - 1)]);
            leaf.dcGuesses.assign(static_cast<std::size_t>(branches), 0.0);
            c->GetDCGuess(leaf.dcGuesses.data());
        }
        flat.leaves.push_back(std::move(leaf));
    }
    return flat;
}

// Only aggregates that answer IKReportOpPoint are given the record, and others are left as they
// are.
void SetReportTarget(IKElectModel* aggregate, IKElementRecord* record) {
    if (ComPtr<IKReportOpPoint> report = Query<IKReportOpPoint>(aggregate, IID_IKReportOpPoint))
        report->SetOpPointTarget(record, nullptr, 0);
}

void ReturnNestedNumbering(IKElectModel* model, int terminals) {
    ComPtr<IKNLAgregateModel> aggregate = Query<IKNLAgregateModel>(model, IID_IKNLAgregateModel);
    if (!aggregate) return;
    // The same mapping as in FlattenAggregate, so nested aggregates left unmapped are numbered
    // before their node numbers are set.
    MapNestedOnce(aggregate.Get(), terminals);
    IKModelComponent* c = nullptr;
    while (aggregate->GetNextComponent(&c) == S_OK && c) {
        ComPtr<IKModelComponentEx> ex = Query<IKModelComponentEx>(c, IID_IKModelComponentEx);
        IKNLAgregateModel* nested = nullptr;
        if (!ex || ex->GetNLAgregateModel(&nested) != S_OK) continue;
        // Its own nodes name the nested terminals 1..n; they stay as they are.
        const std::vector<int> nodes = Nodes(c);
        // Every direct component with a nested nonlinear aggregate gets its own node list passed
        // back through SetNodeNumbers, along with a true flag.
        ex->SetNodeNumbers(nodes.data(), true);
    }
}

}  // namespace zar::host
