/*
 * Queries an element's record before and after its instance model is made. SynthesizeSwitches runs
 * the record's parameter synthesis once per sweep point and stores the per-point values of the
 * switch rows. InstanceNodeCount asks a dynamic model for the node count through a stack-held
 * instance object that receives SetNumbNodes. InitialisedNodeCount runs once the model exists and
 * reads the terminal count from its circuit stamp. The two node-count functions split the
 * per-instance case between them by whether the record offers IKSetupDynamicModel.
 */
#include "simulator/DynamicElement.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/com_ptr.h"
#include "platform/text.h"
#include "ele_fact/IKCircuitStamp.h"
#include "sdk/IKElectModel.h"
#include "sdk/IKElementRecord.h"
#include "sdk/IKSynthParameters.h"

namespace zar::host {
namespace {

std::string NameOf(IKElementRecord* record) {
    const char16_t* name = nullptr;
    record->GetName(&name);
    return Utf16ToUtf8(WideView(name));
}

std::string Code(HRESULT hr) {
    char text[16];
    // Example: E_FAIL prints as 0x80004005, ten characters plus the terminator, within the 16-byte
    // buffer.
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
    return text;
}

bool IsSwitch(HostParameter* parameter) {
    unsigned flags = 0;
    // Every bit of SynthesizedSwitch must be set, not just any one of them.
    return parameter->GetFlags(&flags) == S_OK &&
           (flags & IKParamDef::SynthesizedSwitch) == IKParamDef::SynthesizedSwitch;
}

// The simulator's object for one instance, which the dynamic model tells its node count.
class NodeCountTaker final : public IKDynamicModelInstance {
public:
    HRESULT QueryInterface(REFIID iid, void** ppvObject) override {
        if (!ppvObject) return E_POINTER;
        *ppvObject = iid == IID_IUnknown ? this : nullptr;
        return *ppvObject ? S_OK : E_NOINTERFACE;
    }
    // Reference counting goes to StaticAddRef and StaticRelease rather than a count of its own,
    // since the object lives on InstanceNodeCount's stack.
    ULONG AddRef() override { return StaticAddRef(); }
    ULONG Release() override { return StaticRelease(); }
    HRESULT SetNumbNodes(int nodes) override {
        // A count below 1 is refused and leaves m_nodes at 0, which InstanceNodeCount then treats
        // as no node count.
        if (nodes < 1) return E_INVALIDARG;
        m_nodes = nodes;
        return S_OK;
    }
    int Nodes() const { return m_nodes; }

private:
    int m_nodes = 0;
};

bool OffersDynamicModel(IKElementRecord* record, ComPtr<IKSetupDynamicModel>& dynamic) {
    return record->QueryInterface(IID_IKSetupDynamicModel, reinterpret_cast<void**>(dynamic.Put())) == S_OK && dynamic;
}

}  // namespace

bool SynthesizeSwitches(IKElementRecord* record, HostParameterList& parameters, int points) {
    ComPtr<IKSynthParameters> synthesis;
    if (record->QueryInterface(IID_IKSynthParameters, reinterpret_cast<void**>(synthesis.Put())) != S_OK || !synthesis)
        return false;
    const int count = parameters.Count();
    std::vector<std::vector<double>> switches(static_cast<std::size_t>(count));
    std::vector<double> values(static_cast<std::size_t>(count));
    for (int k = 0; k < points; ++k) {
        const KIndex point{k, 0};
        // Rows without a number at the point (texts) are handed over as 0.
        for (int i = 0; i < count; ++i)
            if (parameters.At(i)->GetReal(&point, &values[std::size_t(i)]) != S_OK) values[std::size_t(i)] = 0.0;
        // Copied before the call so that, where the synthesis answers S_FALSE, each switch keeps
        // its value from before the synthesis at that point.
        const std::vector<double> before = values;
        const HRESULT hr = synthesis->SynthParameters(values.data(), nullptr);
        if (FAILED(hr))
            throw DynamicElementError("the parameter synthesis of element " + NameOf(record) + " failed (" + Code(hr) +
                                      ")");
        // Only switch rows are collected. The synthesized values of other rows are dropped,
        // because values is refilled from the parameters at the next point.
        for (int i = 0; i < count; ++i)
            if (IsSwitch(parameters.At(i)))
                switches[std::size_t(i)].push_back(hr == S_OK ? values[std::size_t(i)] : before[std::size_t(i)]);
    }
    // Each switch row gets one value per point, with entry k for sweep point k; points 3 gives
    // three entries. With points 0 no row is changed, yet true is still returned.
    for (int i = 0; i < count; ++i)
        if (!switches[std::size_t(i)].empty()) parameters.At(i)->SetValue(std::move(switches[std::size_t(i)]));
    return true;
}

int InstanceNodeCount(IKElementRecord* record) {
    unsigned flags = 0;
    int nodes = 0;
    record->GetFlags(&flags);
    record->GetNumbNodes(&nodes);
    if (!(flags & IKElementRecord::PerInstanceNodeCount)) return nodes;
    ComPtr<IKSetupDynamicModel> dynamic;
    // Built-in elements such as NPORT_F size themselves from their own
    // parameters and offer no dynamic model: their models say their count
    // once initialised (InitialisedNodeCount).
    if (!OffersDynamicModel(record, dynamic)) return nodes;
    NodeCountTaker instance;
    // The setup gets a null first argument and reports through SetNumbNodes on the stack instance.
    // A non-S_OK answer, or no count of at least 1, throws.
    const HRESULT hr = dynamic->SetupDynamicModel(nullptr, &instance);
    if (hr != S_OK || instance.Nodes() < 1)
        throw DynamicElementError("the dynamic model of element " + NameOf(record) + " gave no node count (" +
                                  Code(hr) + ")");
    return instance.Nodes();
}

int InitialisedNodeCount(IKElementRecord* record, IKElectModel* model, int count) {
    unsigned flags = 0;
    record->GetFlags(&flags);
    ComPtr<IKSetupDynamicModel> dynamic;
    // Ordinary elements keep the record's count, and dynamic-model elements already have theirs
    // from InstanceNodeCount, so only per-instance elements without a dynamic model are asked.
    if (!(flags & IKElementRecord::PerInstanceNodeCount) || OffersDynamicModel(record, dynamic)) return count;
    ComPtr<IKCircuitStamp> stamp;
    const KIndex first{0, 0};
    int nodes = 0;
    // The stamp is asked at sweep point 0. A missing stamp, a failed query or a count below 1
    // falls back to count.
    if (model->QueryInterface(IID_IKCircuitStamp, reinterpret_cast<void**>(stamp.Put())) == S_OK && stamp &&
        stamp->GetNumbTerminals(&first, &nodes) == S_OK && nodes > 0)
        return nodes;
    return count;
}

}  // namespace zar::host
