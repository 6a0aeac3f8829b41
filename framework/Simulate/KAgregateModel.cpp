/*
 * Sums the admittance of an aggregate's component list at each sweep point into one nNodes-square
 * accumulator and reduces it to the terminals, as the per-point computation KCacheElectModel
 * calls. InitSweep fixes the set-up order: the component parameters are written for every point,
 * the component models are initialised with the adapter as host, the base set-up computes all
 * points, and then every component's changed mark is cleared. Two walks answer IKAgregateModel: a
 * flat one over the list and a deep one that may enter nested aggregates. Netlist export hands the
 * component list and the terminal numbering to ExportAggregateNetlist.
 */
#include "Simulate/KAgregateModel.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "ComSim/ExportAggregateNetlist.h"
#include "Simulate/KComponentList.h"

namespace {

// The linear walk enters components whose model answers IKAgregateModel.
struct LinearWalkRules final : KComponentWalk::Rules {
    // Steps from c to the next component in c's own list. An end of list, answered by NextInList
    // as S_FALSE, is passed to the walk as S_OK.
    HRESULT NextOf(IKModelComponent* c, IKModelComponent** next) override {
        *next = c;
        const HRESULT hr = KComponentWalk::NextInList(nullptr, next);
        return hr == S_FALSE ? S_OK : hr;
    }
    // Enters c only when c has a model, that model answers IKAgregateModel, and the nested model
    // yields a first component with S_OK. Any other component is not entered.
    bool Enter(IKModelComponent* c, IKModelComponent** first) override {
        IKElectModel* model = nullptr;
        if (FAILED(c->GetModel(&model)) || !model) return false;
        IKAgregateModel* nested = nullptr;
        if (FAILED(model->QueryInterface(IID_IKAgregateModel, reinterpret_cast<void**>(&nested))) || !nested)
            return false;
        *first = nullptr;
        const HRESULT hr = nested->GetNextComponent(first);
        // Drops the reference that QueryInterface added, on every path after the lookup.
        nested->Release();
        return hr == S_OK;
    }
};

}  // namespace

KAgregateModel::KAgregateModel(int nTerminals, int nNodes, bool bCache)
    : KCacheElectModel(nTerminals, bCache, false),
      m_accumulator(nNodes, nNodes),
      m_nNodes(nNodes),
      m_adapter(std::make_unique<KElectModAdapter>(this)) {}

KAgregateModel::~KAgregateModel() { m_firstComponent = nullptr; }

HRESULT KAgregateModel::QueryInterface(REFIID iid, void** ppvObject) {
    return RunGuarded(" in QueryInterface", [&]() -> HRESULT {
        if (!ppvObject) return E_POINTER;
        // Answers IKAgregateModel itself with an added reference; every other interface goes to
        // KElectModel.
        if (iid == IID_IKAgregateModel) {
            *ppvObject = static_cast<IKAgregateModel*>(this);
            AddRef();
            return S_OK;
        }
        return KElectModel::QueryInterface(iid, ppvObject);
    });
}

void KAgregateModel::ReportWarning(const char16_t* text) {
    if (!m_suppressWarnings) KCacheElectModel::ReportWarning(text);
}

void KAgregateModel::ReportError(const char16_t* text) {
    if (!m_suppressErrors) KCacheElectModel::ReportError(text);
}

// The adapter must carry the host element before the component models are initialised with it. The
// parameters must be written before the base set-up computes every point. Clearing the changed
// marks last means the next set-up sees only writes made after this one.
void KAgregateModel::InitSweep(int argument) {
    m_adapter->SetHostElement(GetHostElement());
    KComponentList::WriteParams(m_firstComponent, GetNumbFreqs(), GetNumbSecondSweep(), false,
                                [this](const KIndex& point) { SetComponentParams(point); });
    KComponentList::InitModels(m_firstComponent, GetSweep(), m_adapter.get(), "KEEP_ERROR");
    KCacheElectModel::InitSweep(argument);
    KComponentList::ForEach(m_firstComponent, [](KModelComponent& c) { c.ResetParamsChanged(); });
}

KCmplxMatrix& KAgregateModel::StampAll(const KIndex& point) {
    // Cleared first because every component adds into the shared accumulator instead of
    // overwriting it.
    m_accumulator.Fill(KComplex{});
    KComponentList::ForEach(m_firstComponent, [&](KModelComponent& c) { c.StampY(m_accumulator, point); });
    TieUnreachedNodes(m_accumulator);
    return m_accumulator;
}

void KAgregateModel::TieUnreachedNodes(KCmplxMatrix& y) const {
    // Internal nodes are 1..internal. For example, 5 nodes with 2 terminals gives internal nodes 1
    // to 3 and terminals 4 and 5.
    const int internal = m_nNodes - GetNumbTerminals();
    if (internal <= 0) return;
    bool anyZero = false;
    KComponentList::ForEach(m_firstComponent, [&](KModelComponent& c) {
        double multiplier = 1.0;
        c.GetMultiplier(&multiplier);
        anyZero = anyZero || multiplier == 0.0;
    });
    if (!anyZero) return;  // the common case, at every sweep point
    // 0: no component, 1: only components with multiplier 0, 2: reached.
    std::vector<char> reach(static_cast<std::size_t>(internal) + 1, 0);
    KComponentList::ForEach(m_firstComponent, [&](KModelComponent& c) {
        double multiplier = 1.0;
        c.GetMultiplier(&multiplier);
        // Ground (0) and terminal nodes are skipped. A node keeps the highest reach seen, so one
        // component with a nonzero multiplier lifts it to 2 and it is left alone.
        for (int node : c.Nodes())
            if (node > 0 && node <= internal)
                reach[std::size_t(node)] = std::max<char>(reach[std::size_t(node)], multiplier == 0.0 ? 1 : 2);
    });
    // Only nodes of reach 1 are tied. A node of reach 0, touched by no component, gets no diagonal
    // entry here.
    for (int node = 1; node <= internal; ++node)
        if (reach[std::size_t(node)] == 1) y(node, node) = KComplex{1.0, 0.0};
}

void KAgregateModel::Reduce(const KCmplxMatrix& full, KCmplxMatrix& reduced) {
    if (FAILED(full.ReducePorts(reduced)))
        throw std::runtime_error(
            "The admittance matrix of the aggregate model could not be reduced to its terminals "
            "(an internal node has no admittance path)");
}

void KAgregateModel::ComputeYMatrix(const KIndex& point, KCmplxMatrix& y) {
    // With no components nothing is stamped, and y keeps whatever the caller passed in.
    if (!m_firstComponent) return;
    Reduce(StampAll(point), y);
}

HRESULT KAgregateModel::GetNextComponent(IKModelComponent** component) {
    return KComponentWalk::NextInList(m_firstComponent, component);
}

HRESULT KAgregateModel::GetNextComponentDeep(IKModelComponent** component) {
    LinearWalkRules rules;
    return m_walk.Next(m_firstComponent, component, rules);
}

void KAgregateModel::ExtractNetlist(IKNetlistWriter* writer, int level) {
    // The terminals are the last nTerminals nodes.
    const int nTerminals = GetNumbTerminals();
    std::vector<int> terminals;
    // For example, 5 nodes and 2 terminals give the terminal list {4, 5}.
    for (int node = m_nNodes - nTerminals + 1; node <= m_nNodes; ++node) terminals.push_back(node);
    std::vector<double> frequencies;
    // Frequencies are taken from sweep column 0 only, one per row.
    for (int row = 0; row < GetNumbFreqs(); ++row) frequencies.push_back(GetFrequency(KIndex{row, 0}));
    ExportAggregateNetlist(writer, level, nTerminals, terminals.data(), static_cast<int>(frequencies.size()),
                           frequencies.data(), m_firstComponent, GetExtractionControl());
}

void KAgregateModel::SetNumbNodes(int nNodes) {
    m_nNodes = nNodes;
    // Resizing keeps StampAll's accumulator square in the node count; the terminal count is set
    // separately.
    m_accumulator.Resize(nNodes, nNodes);
}
