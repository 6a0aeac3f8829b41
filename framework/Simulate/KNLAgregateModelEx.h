#pragma once
// Nonlinear aggregates that hold nested nonlinear aggregates as components
// (KNLAgModelComponent): the branch count includes the components' branches,
// the deep walk enters nested aggregates, nested aggregates are set up from
// the instance's parameters, and the host attribute "AliasFlags" can ask for
// the nested aggregates' own numbering. KNLAgregateModelEx1 also numbers the
// internal nodes and branches of its nested aggregates after its own: the
// base of the composite elements and of every packaged device.
#include "Simulate/KComponentWalk.h"
#include "Simulate/KNLAgregateModel.h"

class KNLAgregateModelEx : public KNLAgregateModel {
public:
    using KNLAgregateModel::KNLAgregateModel;

    HRESULT Initialize(IKSweep* sweep, IKEnumParamData* params, IKElectModInterface* element) override;
    HRESULT CanExtract() override { return S_OK; }
    HRESULT GetNumbBranches(int* count) override;
    HRESULT GetNextComponentDeep(IKModelComponent** component) override;
    // Takes the parameter values, writes the first sweep point, sets up the
    // dynamic and nested components from them and numbers nested components.
    void OnSetupFromHost(IKEnumParamData* params) override;
    virtual void NumberNestedComponents() {}

private:
    // Every nested aggregate back to its own numbering.
    void RefreshNestedNodes();

    KComponentWalk m_walk;
};

class KNLAgregateModelEx1 : public KNLAgregateModelEx {
public:
    using KNLAgregateModelEx::KNLAgregateModelEx;

    // Numbers the nested aggregates' internal nodes from nNodes + 1 and their
    // branches from the aggregate's own branch count + 1, in list order.
    void NumberNestedComponents() override;
};
