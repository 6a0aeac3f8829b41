/*
 * Implements what every nonlinear aggregate shares, working over the linked list of components
 * headed by m_firstComponent. One object answers all its interfaces, and Ex5 is offered only when
 * the active framework profile enables it. Sweep initialisation first writes each component's
 * parameters through the derived SetComponentParams, then initialises the component models with
 * this aggregate's host element. Operating-point names and targets, the shell query, node
 * replacement, printing and netlist export each walk the same list. Here the deep walk is the flat
 * list walk.
 */
#include "Simulate/KNLAgregateModel.h"

#include <cmath>
#include <ostream>
#include <vector>

#include "ComSim/ExportAggregateNetlist.h"
#include "Simulate/KComponentList.h"
#include "Simulate/KComponentWalk.h"
#include "simframe/FrameworkProfile.h"
#include "utility/ReportAssertion.h"

KNLAgregateModel::KNLAgregateModel(int nTerminals, int nNodes, int nBranches)
    : m_nTerminals(nTerminals), m_nNodes(nNodes), m_nBranches(nBranches) {}

KNLAgregateModel::~KNLAgregateModel() {
    // The one reference taken in SetOpPointTarget is given back here.
    if (m_opTarget) m_opTarget->Release();
    m_firstComponent = nullptr;
}

HRESULT KNLAgregateModel::QueryInterface(REFIID iid, void** ppvObject) {
    return RunGuarded(" in QueryInterface", [&]() -> HRESULT {
        if (!KCHECK_TEXT(ppvObject, "ppvObject", "CF", "ag_nlmod")) return E_POINTER;
        // IUnknown and IKElectModel share one base pointer. Every accepted aggregate id gets the
        // Ex5 base. An Ex5 request while the profile's aggregateFactorInterface is off falls
        // through to E_NOINTERFACE.
        if (iid == IID_IKElectModel || iid == IID_IUnknown)
            *ppvObject = static_cast<IKElectModel*>(this);
        else if (iid == IID_IKNLAgregateModel || iid == IID_IKNLAgregateModelEx || iid == IID_IKNLAgregateModelEx2 ||
                 iid == IID_IKNLAgregateModelEx3 || iid == IID_IKNLAgregateModelEx4 ||
                 (iid == IID_IKNLAgregateModelEx5 && ActiveFrameworkProfile().aggregateFactorInterface))
            *ppvObject = static_cast<IKNLAgregateModelEx5*>(this);
        else if (iid == IID_IKExtract_Model || iid == IID_IKExtract_ModelEx)
            *ppvObject = static_cast<IKExtract_ModelEx*>(this);
        else if (iid == IID_IKReportOpPoint)
            *ppvObject = static_cast<IKReportOpPoint*>(this);
        else if (iid == IID_IKQuerryShell)
            *ppvObject = static_cast<IKQuerryShell*>(this);
        else
            *ppvObject = nullptr;
        if (!*ppvObject) return E_NOINTERFACE;
        // Only a found interface adds a reference, which the caller then owns.
        AddRef();
        return S_OK;
    });
}

// Component models of a nonlinear aggregate talk to the simulator directly:
// they get the aggregate's own host element. Nothing is cached.
void KNLAgregateModel::InitSweep(int) {
    // Parameters are written before the models are initialised, so each model starts from its
    // values. WriteParams gets the frequency and second-sweep counts and a callback into the
    // derived SetComponentParams.
    KComponentList::WriteParams(m_firstComponent, GetNumbFreqs(), GetNumbSecondSweep(), true,
                                [this](const KIndex& point) { SetComponentParams(point); });
    KComponentList::InitModels(m_firstComponent, GetSweep(), GetHostElement(),
                               "Error initializing a component of this aggregate model");
}

HRESULT KNLAgregateModel::GetNumbBranches(int* count) {
    if (!count) return E_POINTER;
    *count = m_nBranches;
    return S_OK;
}

HRESULT KNLAgregateModel::GetNextComponentDeep(IKModelComponent** component) {
    // Nested aggregates are not entered here; KNLAgregateModelEx overrides this to descend into
    // them.
    return GetNextComponent(component);
}

HRESULT KNLAgregateModel::GetNextComponent(IKModelComponent** component) {
    return KComponentWalk::NextInList(m_firstComponent, component);
}

HRESULT KNLAgregateModel::PreSetup(int stage) {
    OnPreSetup(stage);
    return S_OK;
}

HRESULT KNLAgregateModel::GetFactorInt(int* factor) {
    // Truncates toward zero: 2.7 gives 2 and -2.7 gives -2. m_factor starts at 1.0, so the answer
    // is 1 unless it changes.
    if (!factor) return E_POINTER;
    *factor = static_cast<int>(std::trunc(m_factor));
    return S_OK;
}

HRESULT KNLAgregateModel::SetupTopology(int numbNodes, IKEnumParamData* params) {
    OnSetupTopology(numbNodes, params);
    return S_OK;
}

HRESULT KNLAgregateModel::SetupFromHost(IKEnumParamData* params) {
    OnSetupFromHost(params);
    return S_OK;
}

HRESULT KNLAgregateModel::GetFactor(double* factor) {
    if (!factor) return E_POINTER;
    *factor = m_factor;
    return S_OK;
}

HRESULT KNLAgregateModel::SetOpPointName(const char* name) {
    // A null name becomes nullopt rather than an empty string, so AddNamePrefix can tell "no name"
    // from an empty one.
    const std::optional<std::string> prefix = name ? std::optional<std::string>(name) : std::nullopt;
    KComponentList::ForEach(m_firstComponent, [&](KModelComponent& c) {
        IKElectModel* model = c.Model();
        if (!model) return;
        // The prefix is added even when the model has no report interface; such a component is
        // then skipped.
        const std::optional<std::string> own = c.AddNamePrefix(prefix);
        IKReportOpPoint* report = nullptr;
        if (FAILED(model->QueryInterface(IID_IKReportOpPoint, reinterpret_cast<void**>(&report))) || !report) return;
        report->SetOpPointName(own ? own->c_str() : nullptr);
        report->Release();
    });
    return S_OK;
}

HRESULT KNLAgregateModel::SetOpPointTarget(IKElementRecord* target, const int*, int) {
    // The old target is released first. A null target clears the held one but is not passed on to
    // the components.
    if (m_opTarget) m_opTarget->Release();
    m_opTarget = target;
    if (!target) return S_OK;
    target->AddRef();
    KComponentList::ForEach(m_firstComponent, [&](KModelComponent& c) { c.SetOpPointTarget(target); });
    return S_OK;
}

HRESULT KNLAgregateModel::IsShell() {
    bool shell = false;
    KComponentList::ForEach(m_firstComponent, [&](KModelComponent& c) {
        IKQuerryShell* query = nullptr;
        // Once a shell is found, the remaining components are not queried, so the answer reflects
        // the first shell in list order.
        if (shell || !c.Model() ||
            FAILED(c.Model()->QueryInterface(IID_IKQuerryShell, reinterpret_cast<void**>(&query))) || !query)
            return;
        shell = query->IsShell() == S_OK;
        query->Release();
    });
    return shell ? S_OK : S_FALSE;
}

void KNLAgregateModel::ExtractNetlist(IKNetlistWriter* writer, int level) {
    // The terminals are nodes 1..nTerminals.
    std::vector<int> terminals;
    // For example, 3 terminals give {1, 2, 3}.
    for (int node = 1; node <= m_nTerminals; ++node) terminals.push_back(node);
    std::vector<double> frequencies;
    // One frequency per row of the first sweep, each read in the second sweep's first column.
    for (int row = 0; row < GetNumbFreqs(); ++row) frequencies.push_back(GetFrequency(KIndex{row, 0}));
    ExportAggregateNetlist(writer, level, m_nTerminals, terminals.data(), static_cast<int>(frequencies.size()),
                           frequencies.data(), m_firstComponent, GetExtractionControl());
}

void KNLAgregateModel::ReplaceNode(int oldNode, int newNode) {
    KComponentList::ForEach(m_firstComponent, [&](KModelComponent& c) {
        for (int i = 0; i < c.NumbNodes(); ++i) {
            int node = -1;
            // Only nodes that GetNode answers with S_OK are compared. Every matching position
            // moves, so a component with oldNode twice has both changed.
            if (c.GetNode(i, &node) == S_OK && node == oldNode) c.SetNode(i, newNode);
        }
    });
}

HRESULT KNLAgregateModel::PrintNodes(std::ostream& out) {
    out << "Top Level Nodes" << std::endl;
    KComponentList::ForEach(m_firstComponent, [&](KModelComponent& c) { c.Print(out); });
    out << "Flattened Nodes" << std::endl;
    HRESULT hr = S_OK;
    // component starts null, and each call is passed the previous one. The loop stops on a
    // non-S_OK result or a null component, and that result is returned.
    for (IKModelComponent* component = nullptr; (hr = GetNextComponentDeep(&component)) == S_OK && component;)
        if (auto* own = dynamic_cast<KModelComponent*>(component)) own->Print(out);
    return hr;
}
