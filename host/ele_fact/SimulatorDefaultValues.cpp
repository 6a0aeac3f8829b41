// The default parameter values of the target simulators this simulator
// writes netlists for, registered as factory records of
// ISimulatorDefaultValues while "ele_fact.dll" loads.
#include <atomic>
#include <new>
#include <string>
#include <utility>

#include "ele_fact/FactoryRegistry.h"
#include "sdk/ISimulatorDefaultValues.h"

namespace zar::host {
namespace {

// One caller's object; its last Release frees it.
class SimulatorDefaultValues final : public ISimulatorDefaultValues {
public:
    HRESULT QueryInterface(REFIID iid, void** ppvObject) override {
        if (!ppvObject) return E_POINTER;
        if (iid != IID_IUnknown && iid != IID_ISimulatorDefaultValues) {
            *ppvObject = nullptr;
            return E_NOINTERFACE;
        }
        *ppvObject = static_cast<ISimulatorDefaultValues*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override {
        const ULONG left = --m_references;
        if (left == 0) delete this;
        return left;
    }

    // The defaults are typed netlist values, which this simulator cannot
    // hand out yet: it says so rather than answer an empty list.
    HRESULT GetDefaultParams(const char*, const KVarParam** params, int* count) override {
        if (params) *params = nullptr;
        if (count) *count = 0;
        return E_NOTIMPL;
    }

private:
    ~SimulatorDefaultValues() = default;
    std::atomic<ULONG> m_references{1};
};

// The record of one target simulator, registered for the life of the library.
class DefaultValuesRecord final : public IKFactoryRecord<ISimulatorDefaultValues> {
public:
    explicit DefaultValuesRecord(std::u16string simulator) : m_simulator(std::move(simulator)) {
        FactoryRegistry<ISimulatorDefaultValues>::Instance().Attach(this);
    }
    ~DefaultValuesRecord() override { FactoryRegistry<ISimulatorDefaultValues>::Instance().Remove(this); }

    HRESULT QueryInterface(REFIID iid, void** ppvObject) override {
        if (!ppvObject) return E_POINTER;
        *ppvObject = iid == IID_IUnknown || iid == IID_IKFactoryRecord ? this : nullptr;
        return *ppvObject ? S_OK : E_NOINTERFACE;
    }
    ULONG AddRef() override { return StaticAddRef(); }
    ULONG Release() override { return StaticRelease(); }
    HRESULT GetName(const char16_t** name) override {
        if (!name) return E_POINTER;
        *name = m_simulator.c_str();
        return S_OK;
    }
    HRESULT GetInterface(ISimulatorDefaultValues** object) override {
        if (!object) return E_POINTER;
        *object = new (std::nothrow) SimulatorDefaultValues;
        return *object ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT GetRecordValue(int* value) override {
        if (!value) return E_POINTER;
        *value = 0;
        return S_OK;
    }

private:
    std::u16string m_simulator;
};

DefaultValuesRecord g_aplacDefaults(u"APLAC");

}  // namespace
}  // namespace zar::host
