#pragma once
// The host element that a linear aggregate hands to its component models:
// their warnings and errors become the aggregate's own (through its
// ReportWarning, ReportError and ReportFatal); everything else goes to the
// aggregate's real host element. Neither the host element nor the owner is
// reference-counted by the adapter.
#include "sdk/IKElectModInterface.h"

class KElectModel;

class KElectModAdapter final : public IKElectModInterface {
public:
    explicit KElectModAdapter(KElectModel* owner) : m_owner(owner) {}
    KElectModAdapter(const KElectModAdapter&) = delete;
    KElectModAdapter& operator=(const KElectModAdapter&) = delete;

    // The aggregate's host element, set at the start of every sweep set-up.
    void SetHostElement(IKElectModInterface* element) { m_element = element; }

    // Passed to the host element (E_FAIL without one), except the message
    // interface: a component's messages are routed through Warning and Error.
    HRESULT QueryInterface(REFIID iid, void** ppvObject) override;
    // Passed on; 0 without host element.
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetName(const char16_t** name) override;
    HRESULT Warning(const char16_t* text) override;
    HRESULT Error(const char16_t* text, bool fatal) override;
    HRESULT IsDirty() override;
    HRESULT ShouldCache() override;
    double GetSimulationTemperature() override;

private:
    IKElectModInterface* m_element = nullptr;
    KElectModel* m_owner;
};
