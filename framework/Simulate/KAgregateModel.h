#pragma once
// The base of every linear aggregate element: a sub-circuit of components
// (built by the derived constructor on this aggregate's list head) between
// the aggregate's terminals and internal nodes. Nodes 1..nNodes-nTerminals
// are internal, the last nTerminals nodes are the terminals in order, 0 is
// ground. At every sweep set-up the derived class writes its components'
// parameters for every point (SetComponentParams), the components' models
// are initialised with the aggregate's adapter as their host element, and
// the admittance of every point is stamped over all nodes and reduced to the
// terminals.
#include <memory>

#include "Simulate/KCacheElectModel.h"
#include "Simulate/KComponentWalk.h"
#include "Simulate/KElectModAdapter.h"
#include "Simulate/KModelComponent.h"
#include "sdk/IKAgregateModel.h"

class KAgregateModel : public KCacheElectModel, public IKAgregateModel {
public:
    KAgregateModel(int nTerminals, int nNodes, bool bCache);
    ~KAgregateModel() override;

    HRESULT QueryInterface(REFIID iid, void** ppvObject) override;
    ULONG AddRef() override { return KElectModel::AddRef(); }
    ULONG Release() override { return KElectModel::Release(); }

    void InitSweep(int) override;
    void ReportWarning(const char16_t* text) override;
    void ReportError(const char16_t* text) override;
    void ComputeYMatrix(const KIndex& point, KCmplxMatrix& y) override;
    // Written as a sub-circuit of its components (ExportAggregateNetlist).
    HRESULT CanExtract() override { return S_OK; }
    void ExtractNetlist(IKNetlistWriter* writer, int level) override;
    // Writes the components' parameters for one sweep point.
    virtual void SetComponentParams(const KIndex& point) = 0;

    // IKAgregateModel.
    HRESULT GetNextComponentDeep(IKModelComponent** component) override;
    HRESULT GetNextComponent(IKModelComponent** component) override;

    int GetNumbNodes() const { return m_nNodes; }
    // A new node count; the summed admittance matrix takes that size.
    void SetNumbNodes(int nNodes);

protected:
    // The head of the component list, handed to each component's constructor.
    KModelComponent* m_firstComponent = nullptr;
    // Set by derived models to drop their components' messages.
    bool m_suppressWarnings = false;
    bool m_suppressErrors = false;

    // The admittance of all nodes at the point, stamped into the accumulator;
    // internal nodes that only components with multiplier 0 touch are tied
    // to ground (TieUnreachedNodes).
    KCmplxMatrix& StampAll(const KIndex& point);
    // Reduces the full matrix to the terminals; throws when that fails.
    static void Reduce(const KCmplxMatrix& full, KCmplxMatrix& reduced);

private:
    // A component with multiplier 0 (a statistical part with M = 0) stamps
    // nothing, so an internal node that only such components touch has no
    // admittance and the reduction could not eliminate it. It gets a unit
    // conductance to ground instead: nothing couples it to the terminals, so
    // the reduced matrix is that of the network without it (with every
    // component at 0, an open circuit).
    void TieUnreachedNodes(KCmplxMatrix& y) const;

    KCmplxMatrix m_accumulator;
    int m_nNodes;
    std::unique_ptr<KElectModAdapter> m_adapter;
    KComponentWalk m_walk;
};
