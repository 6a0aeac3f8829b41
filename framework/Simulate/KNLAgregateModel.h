#pragma once
#include <iosfwd>
// The base of the nonlinear aggregates: a sub-circuit of nonlinear and linear
// components with no equations of its own. The simulator reaches the
// components, their models, nodes, control branches and DC guesses through
// the aggregate interfaces and evaluates the component models itself; the
// aggregate writes its components' parameters for every sweep point
// (SetComponentParams), initialises their models with its own host element,
// passes operating-point names and targets on, and says whether any
// component is a shell. Terminals are nodes 1..nTerminals, internal nodes
// follow, 0 is ground.
#include "Simulate/KElectModel.h"
#include "Simulate/KModelComponent.h"
#include "sdk/IKNLAgregateModel.h"
#include "sdk/IKQuerryShell.h"
#include "sdk/IKReportOpPoint.h"

class KNLAgregateModel : public KElectModel,
                         public IKNLAgregateModelEx5,
                         public IKReportOpPoint,
                         public IKQuerryShell {
public:
    KNLAgregateModel(int nTerminals, int nNodes, int nBranches);
    ~KNLAgregateModel() override;

    HRESULT QueryInterface(REFIID iid, void** ppvObject) override;
    ULONG AddRef() override { return KElectModel::AddRef(); }
    ULONG Release() override { return KElectModel::Release(); }
    void InitSweep(int) override;

    // Writes the components' parameters for one sweep point.
    virtual void SetComponentParams(const KIndex& point) = 0;
    virtual void OnPreSetup(int) {}
    // Derived models whose node count is set per instance build their nodes here.
    virtual void OnSetupTopology(int, IKEnumParamData*) {}
    virtual void OnSetupFromHost(IKEnumParamData*) {}

    // IKNLAgregateModelEx5.
    HRESULT GetNumbBranches(int* count) override;
    HRESULT GetNextComponentDeep(IKModelComponent** component) override;
    HRESULT GetNextComponent(IKModelComponent** component) override;
    HRESULT PreSetup(int stage) override;
    HRESULT GetFactorInt(int* factor) override;
    HRESULT SetupTopology(int numbNodes, IKEnumParamData* params) override;
    HRESULT SetupFromHost(IKEnumParamData* params) override;
    HRESULT GetFactor(double* factor) override;

    // IKReportOpPoint.
    HRESULT BeginOpPointReport(int) override { return S_OK; }
    HRESULT EndOpPointReport() override { return S_OK; }
    // Every component with a model passes the name its AddNamePrefix
    // composes to its model's report. The simulator names the top aggregate
    // once: each call adds its name in front of the leaves' names.
    HRESULT SetOpPointName(const char* name) override;
    // Holds the target (none for null) and passes it to every component.
    HRESULT SetOpPointTarget(IKElementRecord* target, const int* map, int mapSize) override;
    HRESULT GetOpPointBranchName(int, const char16_t**) override { return S_FALSE; }

    // IKQuerryShell: S_OK when any component's model is a shell.
    HRESULT IsShell() override;

    // Written as a sub-circuit of its components (ExportAggregateNetlist);
    // only the extended aggregates say they can.
    void ExtractNetlist(IKNetlistWriter* writer, int level) override;

    // Every terminal of every top-level component on oldNode moves to newNode.
    void ReplaceNode(int oldNode, int newNode);
    // "Top Level Nodes" and each own component, then "Flattened Nodes" and
    // each component of the deep walk; answers the walk's last result.
    HRESULT PrintNodes(std::ostream& out);

    int GetNumbTerminals() const { return m_nTerminals; }
    int GetNumbNodes() const { return m_nNodes; }
    // The aggregate's own branches, without those of its components.
    int GetNumbOwnBranches() const { return m_nBranches; }

protected:
    // For a hook that sets the topology up per instance (OnSetupTopology).
    void SetNumbTerminals(int count) { m_nTerminals = count; }
    void SetNumbNodes(int count) { m_nNodes = count; }
    void SetNumbOwnBranches(int count) { m_nBranches = count; }

    // The head of the component list, handed to each component's constructor.
    KModelComponent* m_firstComponent = nullptr;

private:
    int m_nTerminals;
    int m_nNodes;
    int m_nBranches;
    double m_factor = 1.0;
    IKElementRecord* m_opTarget = nullptr;  // one reference held
};
