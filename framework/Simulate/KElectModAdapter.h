#pragma once
// The host element that a linear aggregate hands to its component models:
// the warnings and errors they pass to the element itself become the
// aggregate's own (through its ReportWarning, ReportError and ReportFatal);
// everything else goes to the aggregate's real host element, its message
// interface included, so that each component model sends its own first
// warning of each code. Neither the host element nor the owner is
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

    // Passed to the host element; E_FAIL without one.
    HRESULT QueryInterface(REFIID iid, void** ppvObject) override;
    // Passed on; 0 without host element.
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetName(const char16_t** name) override;
    // The owner's ReportWarning, ReportError or ReportFatal; E_FAIL without owner.
    HRESULT Warning(const char16_t* text) override;
    HRESULT Error(const char16_t* text, bool fatal) override;
    // Passed on; E_FAIL without host element.
    HRESULT IsDirty() override;
    HRESULT ForwardA(void* argument) override;
    HRESULT ForwardB(void* argument) override;
    HRESULT ShouldCache() override;
    // Checks the type (0 to 2) and passes nothing on: S_OK; E_FAIL without owner.
    HRESULT Notify(int type, void* first, void* second) override;

private:
    IKElectModInterface* m_element = nullptr;
    KElectModel* m_owner;
};
