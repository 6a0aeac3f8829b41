#pragma once
// The objects through which the simulator lets an element with a per-instance
// node count write its synthesized switch parameters and announce its node
// count. Each model class that has them derives one of each (inside its
// record's SetupInterfaces) that passes the calls to its static hooks.
#include "sdk/IKSynthParameters.h"

class KSynthParameters : public IKSynthParameters {
public:
    HRESULT QueryInterface(REFIID iid, void** ppvObject) override;
    ULONG AddRef() override { return StaticAddRef(); }
    ULONG Release() override { return StaticRelease(); }
    HRESULT SynthParameters(double* values, void* context) override;

protected:
    virtual bool OnSynthParameters(double* values, void* context) = 0;
    ~KSynthParameters() = default;
};

class KSetupDynamicModel : public IKSetupDynamicModel {
public:
    HRESULT QueryInterface(REFIID iid, void** ppvObject) override;
    ULONG AddRef() override { return StaticAddRef(); }
    ULONG Release() override { return StaticRelease(); }
    HRESULT SetupDynamicModel(void* context, IKDynamicModelInstance* instance) override;
    HRESULT GetDynamicModelData(void* first, void* second, void* third, void** data) override;

protected:
    virtual bool OnSetupDynamicModel(void* context, IKDynamicModelInstance* instance) = 0;
    virtual void* OnGetDynamicModelData(void* first, void* second, void* third) = 0;
    ~KSetupDynamicModel() = default;
};
