/*
 * Places a component whose model may itself be a nonlinear aggregate, and maps that nested
 * aggregate's nodes into the outer node space. The first walk caches, per nested component in list
 * order, the node numbers it holds then. MapSubtree relabels every later walk from that cache:
 * terminal number i+1 goes to this component's i-th node, and any other positive number to a fresh
 * number from the caller's node counter. MapNodes records the branch origin that MapNestedNodes
 * later offsets from, and SetNodeNumbers maps the cached numbering back to itself.
 */
#include "Simulate/KNLAgModelComponent.h"

#include <algorithm>
#include <map>

#include "sdk/IKNLAgregateModel.h"
#include "sdk/IKReportOpPoint.h"
#include "utility/ReportAssertion.h"

namespace {

constexpr char kUnit[] = "ag_nlmod";

void ReportOldAggregate() {
    ReportAssertion("Nonlinear aggregate models used as components in other models must be re-built using newer "
                    "model code",
                    kUnit, __LINE__, nullptr);
}

void ReportOldComponent() {
    ReportAssertion("models with nonlinear models included as aggregates must be re-built using newer model code",
                    kUnit, __LINE__, nullptr);
}

// Calls visit(k, component) for every component of the nested aggregate in
// its list order; a component of older model code ends the walk.
template <class Visit>
void ForEachNested(IKNLAgregateModelEx* nested, Visit&& visit) {
    IKModelComponent* c = nullptr;
    // Stops at the first call that is not S_OK or that yields no component.
    for (int k = 0; nested->GetNextComponent(&c) == S_OK && c; ++k) {
        IKModelComponentEx* ex = nullptr;
        if (FAILED(c->QueryInterface(IID_IKModelComponentEx, reinterpret_cast<void**>(&ex))) || !ex) {
            ReportOldComponent();
            return;
        }
        visit(k, *ex);
        // Drops the reference QueryInterface added for the visit.
        ex->Release();
    }
}

std::vector<int> NodesOf(IKModelComponentEx& c) {
    int n = 0;
    c.GetNumbNodes(&n);
    // A negative count gives an empty vector.
    std::vector<int> nodes(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) c.GetNode(i, &nodes[static_cast<std::size_t>(i)]);
    return nodes;
}

}  // namespace

KNLAgModelComponent::KNLAgModelComponent(const char16_t* reference, KModelComponent** head, int n1, int n2, int n3,
                                         int n4, int n5, int n6, int n7, int n8)
    : KModelComponent(reference, head, n1, n2, n3, n4, n5, n6, n7, n8, true) {
    IKElectModel* model = Model();
    IKReportOpPoint* report = nullptr;
    // A model that does not report operating points is left unnamed.
    if (!model || FAILED(model->QueryInterface(IID_IKReportOpPoint, reinterpret_cast<void**>(&report))) || !report)
        return;
    report->SetOpPointName(InstanceName() ? InstanceName()->c_str() : nullptr);
    report->SetOpPointTarget(Record(), nullptr, 0);
    report->Release();
}

HRESULT KNLAgModelComponent::ApplyDCGuess(IKNLElectModel** model) {
    // Always refused, with the output cleared.
    if (model) *model = nullptr;
    return E_FAIL;
}

HRESULT KNLAgModelComponent::GetControlBranch(int, int*) { return E_FAIL; }

HRESULT KNLAgModelComponent::GetDCGuess(double*) { return E_FAIL; }

HRESULT KNLAgModelComponent::GetNLAgregateModel(IKNLAgregateModel** aggregate) {
    if (!aggregate) return E_POINTER;
    *aggregate = nullptr;
    IKElectModel* model = Model();
    if (!model || FAILED(model->QueryInterface(IID_IKNLAgregateModel, reinterpret_cast<void**>(aggregate))) ||
        !*aggregate) {
        *aggregate = nullptr;
        // S_FALSE means the model is not a nested aggregate; callers test for anything but S_OK.
        return S_FALSE;
    }
    // The component owns the model: it keeps no second reference.
    (*aggregate)->Release();
    return S_OK;
}

HRESULT KNLAgModelComponent::GetNumbBranches(int* count) {
    if (!count) return E_POINTER;
    *count = 0;
    IKNLAgregateModel* nested = nullptr;
    // Without a nested aggregate the count stays 0.
    if (GetNLAgregateModel(&nested) != S_OK) return E_FAIL;
    return nested->GetNumbBranches(count);
}

// The pointer returned carries a reference that the caller must Release.
IKNLAgregateModelEx* KNLAgModelComponent::NestedEx() {
    IKNLAgregateModel* nested = nullptr;
    if (GetNLAgregateModel(&nested) != S_OK) return nullptr;
    IKNLAgregateModelEx* ex = nullptr;
    if (FAILED(nested->QueryInterface(IID_IKNLAgregateModelEx, reinterpret_cast<void**>(&ex))) || !ex) {
        ReportOldAggregate();
        return nullptr;
    }
    return ex;
}

const std::vector<std::vector<int>>& KNLAgModelComponent::OwnNumbering(IKNLAgregateModelEx* nested) {
    // Filled only while empty, so it holds the numbers the nested components had before any
    // relabelling. A nested aggregate without components is walked again on every call.
    if (m_ownNumbering.empty())
        ForEachNested(nested, [&](int, IKModelComponentEx& c) { m_ownNumbering.push_back(NodesOf(c)); });
    return m_ownNumbering;
}

void KNLAgModelComponent::MapSubtree(std::vector<std::pair<int, int>> numbers, int* nextNode, int origin) {
    IKNLAgregateModelEx* nested = NestedEx();
    if (!nested) return;
    const auto& own = OwnNumbering(nested);
    std::map<int, int> map;
    // Maps numbers in the nested aggregate's own space to outer numbers.
    for (const auto& [from, to] : numbers) map.emplace(from, to);  // the first pair for a number wins
    int counter = 1;
    // Without a caller's counter, fresh numbers count from 1 locally.
    int* next = nextNode ? nextNode : &counter;
    ForEachNested(nested, [&](int k, IKModelComponentEx& c) {
        if (static_cast<std::size_t>(k) >= own.size()) return;
        std::vector<int> nodes;
        for (int x : own[static_cast<std::size_t>(k)]) {
            // Ground stays 0; any negative number becomes -1, the unused mark.
            if (x <= 0) {
                nodes.push_back(x < 0 ? -1 : 0);
                continue;
            }
            // With terminals {(1,5),(2,7)} and *next 10, a cached {1,3,0} becomes {5,10,0} and
            // next becomes 11; a later {3,2} reuses 3 and gives {10,7}.
            const auto [it, fresh] = map.emplace(x, *next);
            if (fresh) ++*next;
            nodes.push_back(it->second);
        }
        // Each nested component starts from the same branch origin; the advance a call makes to
        // first is discarded.
        int first = origin;
        IKNLAgregateModel* inner = nullptr;
        bool mapped = false;
        c.IsNodeMapped(&mapped);
        // A nested aggregate that is already mapped is mapped again from its current numbers.
        if (c.GetNLAgregateModel(&inner) == S_OK && mapped)
            c.MapNestedNodes(NodesOf(c).data(), nodes.data(), next, &first);
        else
            c.MapNodes(nodes.data(), next, &first);
    });
    nested->Release();
}

HRESULT KNLAgModelComponent::MapNodes(const int* nodes, int* nextNode, int* nextBranch) {
    KModelComponent::MapNodes(nodes, nextNode, nextBranch);
    IKNLAgregateModel* nested = nullptr;
    if (GetNLAgregateModel(&nested) != S_OK) return S_OK;
    // Kept for MapNestedNodes, which offsets a later placement by it.
    m_ownerOrigin = nextBranch ? *nextBranch : 1;
    std::vector<std::pair<int, int>> terminals;
    // Pairs the nested terminal numbers, 1-based, with this component's nodes after the base
    // mapping.
    for (int i = 0; i < NumbNodes(); ++i) terminals.emplace_back(i + 1, Nodes()[static_cast<std::size_t>(i)]);
    MapSubtree(std::move(terminals), nextNode, m_ownerOrigin);
    int count = 0;
    nested->GetNumbBranches(&count);
    // Reserves the nested aggregate's branches after the origin.
    if (nextBranch) *nextBranch += count;
    return S_OK;
}

// local, the numbers the terminals had, is not needed: the subtree is
// relabelled from the nested aggregate's own numbering.
HRESULT KNLAgModelComponent::MapNestedNodes(const int*, const int* global, int* nextNode, int* nextBranch) {
    IKNLAgregateModel* nested = nullptr;
    // Unlike MapNodes, a component without a nested aggregate is not mapped at all here.
    if (GetNLAgregateModel(&nested) != S_OK) return S_OK;
    KModelComponent::MapNodes(global, nextNode, nextBranch);
    const int placingOrigin = nextBranch ? *nextBranch : 1;
    std::vector<std::pair<int, int>> terminals;
    for (int i = 0; i < NumbNodes(); ++i) terminals.emplace_back(i + 1, Nodes()[static_cast<std::size_t>(i)]);
    // Placing origin 4 with a recorded owner origin 2 gives origin 5.
    MapSubtree(std::move(terminals), nextNode, placingOrigin + m_ownerOrigin - 1);
    int count = 0;
    nested->GetNumbBranches(&count);
    if (nextBranch) *nextBranch += count;
    return S_OK;
}

HRESULT KNLAgModelComponent::SetNodeNumbers(const int* nodes, bool restore) {
    IKNLAgregateModelEx* nested = NestedEx();
    // Without a nested aggregate the node numbers are not copied, even when restore is false.
    if (!nested) return S_OK;
    // Every number of the own numbering maps to itself; what else the subtree
    // holds (the internal nodes of aggregates nested deeper) is numbered after them.
    std::vector<std::pair<int, int>> identity;
    int next = NumbNodes() + 1;
    for (const auto& component : OwnNumbering(nested))
        for (int x : component) {
            identity.emplace_back(x, x);
            // For cached numbers {1,2} and {2,4} on two terminals, next becomes 5, so deeper
            // internal nodes are numbered from 5.
            next = std::max(next, x + 1);
        }
    // Released first; MapSubtree takes its own reference.
    nested->Release();
    MapSubtree(std::move(identity), &next, 1);
    if (!restore) CopyNodes(nodes);
    // Cleared whether or not the numbers were restored.
    SetMapped(false);
    return S_OK;
}
