#pragma once
// The base class of every model object: what the simulator reaches through
// IKElectModel, and the class-level statics that an element record hands out
// for its model class (a model class redeclares those it has).
#include "Simulate/KOpPoint.h"
#include "Simulate/KParamDef.h"
#include "sdk/IKElectModel.h"

class KElectModel : public IKElectModel {
public:
    // Defaults of the statics an element record reads from its model class.
    static constexpr bool kHasSynthParameters = false;
    static constexpr const char16_t* const* s_BranchNames = nullptr;
    static constexpr int s_ModelStatics[2] = {0, 0};
    static const KOpPoint s_OpPoints[1];   // the terminator alone
    static KParamDef s_ParamDefs[1];       // the terminator alone

    KElectModel() = default;
    KElectModel(const KElectModel&) = delete;
    KElectModel& operator=(const KElectModel&) = delete;
    virtual ~KElectModel() = default;

    HRESULT QueryInterface(REFIID iid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;
    int IsActive() override { return (m_flags & kPassiveNoise) ? 0 : 1; }
    int HasNoiseModel() override { return (m_flags & kPassiveNoise) ? 1 : 0; }
    int IsNullModel() override { return 0; }
    HRESULT Initialize(IKSweep* sweep, IKEnumParamData* params, IKElectModInterface* element) override;
    HRESULT GetYMatrix(const KIndex* point, KComplex*** rows, int* size) override;
    HRESULT GetNCorMatrix(const KIndex* point, KComplex*** rows, int* size) override;

protected:
    static constexpr unsigned kPassiveNoise = 0x1;
    unsigned m_flags = 3;

private:
    ULONG m_refCount = 0;
};
