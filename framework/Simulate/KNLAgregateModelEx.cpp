/*
 * Adds nested nonlinear aggregates to the base aggregate. The branch count adds each component's
 * branches to the aggregate's own. The deep walk keeps its position in m_walk and, through
 * NonlinearWalkRules, descends into any component whose model is a nonlinear aggregate with
 * IKNLAgregateModelEx. Initialize consumes the nested-numbering bit of the host's AliasFlags and
 * then returns nested components to their own numbering. OnSetupFromHost takes the parameters,
 * writes the first sweep point, sets up per-instance topologies and nested aggregates, and finally
 * calls NumberNestedComponents. That call does nothing except in KNLAgregateModelEx1.
 */
#include "Simulate/KNLAgregateModelEx.h"

#include <exception>
#include <vector>

#include "Simulate/KComponentList.h"
#include "Simulate/KNLAgModelComponent.h"
#include "utility/ReportAssertion.h"

namespace {

constexpr unsigned kAliasNestedNumbering = 0x80;

// The nonlinear walk enters components whose GetNLAgregateModel answers S_OK.
struct NonlinearWalkRules final : KComponentWalk::Rules {
    // c goes in as the previous component with a null head, so the walk continues after c instead
    // of restarting. S_FALSE becomes S_OK; E_FAIL is reported and returned.
    HRESULT NextOf(IKModelComponent* c, IKModelComponent** next) override {
        *next = c;
        const HRESULT hr = KComponentWalk::NextInList(nullptr, next);
        if (hr != E_FAIL) return hr == S_FALSE ? S_OK : hr;
        ReportAssertion("models with nonlinear models included as aggregates must be re-built using newer model code",
                        "ag_nlmod", __LINE__, nullptr);
        return E_FAIL;
    }
    // Answers true, with *first set to the nested list's first component, only when the component
    // has IKModelComponentEx, its GetNLAgregateModel answers S_OK with an aggregate, and that
    // aggregate has IKNLAgregateModelEx. In every other case the component is handed out as a
    // leaf.
    bool Enter(IKModelComponent* c, IKModelComponent** first) override {
        IKModelComponentEx* ex = nullptr;
        if (FAILED(c->QueryInterface(IID_IKModelComponentEx, reinterpret_cast<void**>(&ex))) || !ex) return false;
        IKNLAgregateModel* nested = nullptr;
        const bool isAggregate = ex->GetNLAgregateModel(&nested) == S_OK && nested;
        ex->Release();
        if (!isAggregate) return false;
        IKNLAgregateModelEx* nestedEx = nullptr;
        if (FAILED(nested->QueryInterface(IID_IKNLAgregateModelEx, reinterpret_cast<void**>(&nestedEx))) ||
            !nestedEx) {
            // Older model code: the component is handed out as a leaf.
            ReportAssertion("Nonlinear aggregate models used as components in other models must be re-built using "
                            "newer model code",
                            "ag_nlmod", __LINE__, nullptr);
            return false;
        }
        *first = nullptr;
        const HRESULT hr = nestedEx->GetNextComponent(first);
        nestedEx->Release();
        return hr == S_OK;
    }
};

}  // namespace

HRESULT KNLAgregateModelEx::Initialize(IKSweep* sweep, IKEnumParamData* params, IKElectModInterface* element) {
    bool nestedNumbering = false;
    IKElementAttributes* attributes = nullptr;
    // The attribute is read only when both a sweep and an element are given. OnSetupFromHost
    // passes neither, so it never triggers a refresh.
    if (sweep && element &&
        SUCCEEDED(element->QueryInterface(IID_IKElementAttributes, reinterpret_cast<void**>(&attributes))) &&
        attributes) {
        int flags = 0;
        if (SUCCEEDED(attributes->GetInteger("AliasFlags", &flags)) && (flags & kAliasNestedNumbering)) {
            // The bit is cleared on the element, so a later Initialize on the same element does
            // not refresh again.
            attributes->SetInteger("AliasFlags", flags & ~static_cast<int>(kAliasNestedNumbering));
            nestedNumbering = true;
        }
        attributes->Release();
    }
    const HRESULT hr = KElectModel::Initialize(sweep, params, element);
    // Runs after the base Initialize, and only when the bit was set.
    if (sweep && nestedNumbering) RefreshNestedNodes();
    return hr;
}

void KNLAgregateModelEx::RefreshNestedNodes() {
    KComponentList::ForEach(m_firstComponent, [](KModelComponent& c) {
        // Each nested component is handed its current node numbers with restore set, which returns
        // its subtree to the nested aggregate's own numbering.
        if (dynamic_cast<KNLAgModelComponent*>(&c)) c.SetNodeNumbers(c.Nodes().data(), true);
    });
}

HRESULT KNLAgregateModelEx::GetNumbBranches(int* count) {
    if (!count) return E_POINTER;
    *count = GetNumbOwnBranches();
    // For example, 2 own branches plus components with 3 and 0 branches give 5. A failing
    // component adds nothing, because branches stays 0.
    KComponentList::ForEach(m_firstComponent, [&](KModelComponent& c) {
        int branches = 0;
        c.GetNumbBranches(&branches);
        *count += branches;
    });
    return S_OK;
}

HRESULT KNLAgregateModelEx::GetNextComponentDeep(IKModelComponent** component) {
    NonlinearWalkRules rules;
    const HRESULT hr = m_walk.Next(m_firstComponent, component, rules);
    // An E_FAIL from the walk is treated as the end: the component is cleared and S_FALSE is
    // returned.
    if (hr != E_FAIL) return hr;
    *component = nullptr;
    return S_FALSE;
}

void KNLAgregateModelEx::OnSetupFromHost(IKEnumParamData* params) {
    // Without a sweep or element, only the parameter values are taken.
    Initialize(nullptr, params, nullptr);
    try {
        SetComponentParams(KIndex{0, 0});
    } catch (const std::exception&) {
        // The values are only wanted for the topology; the initialisation reports errors.
    }
    KComponentList::ForEach(m_firstComponent, [&](KModelComponent& c) {
        KParamArray* componentParams = nullptr;
        c.GetParamArray(&componentParams);
        unsigned flags = 0;
        if (c.Record()) c.Record()->GetFlags(&flags);
        // Only components flagged with a per-instance node count, and that have a model with Ex3,
        // get their topology set from their own node count.
        if ((flags & IKElementRecord::PerInstanceNodeCount) && c.Model()) {
            IKNLAgregateModelEx3* dynamic = nullptr;
            if (SUCCEEDED(c.Model()->QueryInterface(IID_IKNLAgregateModelEx3, reinterpret_cast<void**>(&dynamic))) &&
                dynamic) {
                dynamic->SetupTopology(c.NumbNodes(), componentParams);
                dynamic->Release();
            }
        }
        IKNLAgregateModel* nested = nullptr;
        // Nested setup applies only to KNLAgModelComponent objects whose nested aggregate is
        // present.
        if (!dynamic_cast<KNLAgModelComponent*>(&c) || c.GetNLAgregateModel(&nested) != S_OK) return;
        IKNLAgregateModelEx4* setup = nullptr;
        if (SUCCEEDED(nested->QueryInterface(IID_IKNLAgregateModelEx4, reinterpret_cast<void**>(&setup))) && setup) {
            setup->SetupFromHost(componentParams);
            setup->Release();
        }
    });
    // Numbering comes after every nested aggregate has been set up from the parameters.
    NumberNestedComponents();
}

void KNLAgregateModelEx1::NumberNestedComponents() {
    // For example, an aggregate with 4 nodes and 2 own branches numbers the first nested internal
    // node 5 and the first nested branch 3. Both counters carry on through the list, so the next
    // nested aggregate continues from them.
    int nextNode = GetNumbNodes() + 1;
    int nextBranch = GetNumbOwnBranches() + 1;
    KComponentList::ForEach(m_firstComponent, [&](KModelComponent& c) {
        if (!dynamic_cast<KNLAgModelComponent*>(&c)) return;
        // From the numbers the component was placed on: the aggregate's own space.
        const std::vector<int> nodes = c.PlacedNodes();
        c.MapNodes(nodes.data(), &nextNode, &nextBranch);
    });
}
