#pragma once
// One component presented to the simulator's alias service during the
// netlist export, as if it were a placed element: its element record and
// its model. A local object of the export; constant reference counts.
#include "sdk/IKElementAlias.h"

class KModelComponent;

class KModelComponentEleAlias final : public IKElementAlias {
public:
    explicit KModelComponentEleAlias(KModelComponent* component) : m_component(component) {}

    HRESULT QueryInterface(REFIID iid, void** ppvObject) override;
    ULONG AddRef() override { return StaticAddRef(); }
    ULONG Release() override { return StaticRelease(); }
    HRESULT Reserved1(void*) override { return E_FAIL; }
    HRESULT Reserved2() override { return E_FAIL; }
    HRESULT Reserved3(void*) override { return E_FAIL; }
    HRESULT GetElementRecord(IKElementRecord** record) override;
    HRESULT Reserved5(void*, void*) override { return E_FAIL; }
    HRESULT Reserved6(void*) override { return E_FAIL; }
    HRESULT Reserved7(void*) override { return E_FAIL; }
    HRESULT Reserved8(void*) override { return E_FAIL; }
    HRESULT Reserved9(void*, void*) override { return E_FAIL; }
    HRESULT GetModel(IKElectModel** model) override;
    HRESULT Reserved11(void*, void*, void*) override { return E_FAIL; }
    HRESULT Reserved12(void*, void*, void*) override { return E_FAIL; }
    HRESULT Reserved13(void*, void*) override { return E_FAIL; }
    HRESULT Reserved14(void*, void*) override { return E_FAIL; }
    HRESULT Reserved15() override { return E_FAIL; }
    HRESULT Reserved16(void*, void*) override { return E_FAIL; }

private:
    KModelComponent* m_component;
};
