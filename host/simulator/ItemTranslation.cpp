/*
 * Finds an item transformer registered in the plug-in factory and gives it a netlist context whose
 * client collects the transformer's error reports. The constructor clears the transformer's usage
 * marks and installs the context, and the destructor detaches it again. Translate wraps each
 * written element as a netlist item with "ID" first and runs it through the transform. Any report
 * made during that call counts as a failure, like a failed HRESULT. A successful element is marked
 * used, and HeaderLines then reads back the transformer's global lines.
 */
#include "simulator/ItemTranslation.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "ZAR_Common/AssertionLog.h"
#include "ele_fact/FactoryExports.h"
#include "platform/com_ptr.h"
#include "platform/text.h"

namespace zar::host {

// Goes from factory to record (looked up by the UTF-16 form of name) to interface; a failed or
// null result at any step gives null, so the caller sees only absence.
IKItemTransformer* FindHostItemTransformer(const std::string& name) {
    IKFactory<IKItemTransformer>* factory = nullptr;
    if (FAILED(ZAR_GetFactory_IKItemTransformer(&factory)) || !factory) return nullptr;
    IKFactoryRecord<IKItemTransformer>* record = nullptr;
    if (FAILED(factory->FindRecord(Utf8ToUtf16(name).c_str(), &record)) || !record) return nullptr;
    IKItemTransformer* transformer = nullptr;
    return SUCCEEDED(record->GetInterface(&transformer)) ? transformer : nullptr;
}

// Always answers S_OK so the transform can go on. A null text is stored as an empty report, which
// still changes the count that Translate compares.
HRESULT ItemTranslation::Client::ReportError(const char* text) {
    errors.emplace_back(text ? text : "");
    FlushAssertionRepeats();  // a pending repeat count belongs before this line
    std::fprintf(stderr, "zarsim: %s\n", zar::platform::PrintableText(errors.back()).c_str());
    return S_OK;
}

// Only IUnknown is answered; any other interface id gets null and E_NOINTERFACE.
HRESULT ItemTranslation::Context::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = iid == IID_IUnknown ? static_cast<IUnknown*>(this) : nullptr;
    return *object ? S_OK : E_NOINTERFACE;
}

HRESULT ItemTranslation::Context::GetContextValue(int* value) {
    if (!value) return E_POINTER;
    *value = 0;
    return S_OK;
}

// Hands out the client the constructor stored here; no reference is added.
HRESULT ItemTranslation::Context::GetTransformClient(ITransformClient** transformClient) {
    if (!transformClient) return E_POINTER;
    *transformClient = client;
    return S_OK;
}

ItemTranslation::ItemTranslation(const std::string& transformerName, std::string simulator)
    : m_transformer(FindHostItemTransformer(transformerName)), m_simulator(std::move(simulator)) {
    if (!m_transformer) throw std::runtime_error("no item transformer '" + transformerName + "' is registered");
    // Set before the context is handed over, so GetTransformClient answers the client from the
    // transformer's first call on.
    m_context.client = &m_client;
    m_transformer->ClearUsage();
    m_transformer->SetNetlistContext(&m_context);
}

// m_context is a member that dies with this object, so the transformer must not keep pointing at
// it.
ItemTranslation::~ItemTranslation() { m_transformer->SetNetlistContext(nullptr); }

bool ItemTranslation::Translates(const std::string& elementName) {
    IKTransFormObject* object = nullptr;
    // Only S_OK counts as translatable; S_FALSE or any failure means the element is written as it
    // stands.
    return m_transformer->FindTransformObject(elementName.c_str(), &object) == S_OK;
}

std::string ItemTranslation::Translate(const WrittenElement& element) {
    std::vector<HostNetlistParam> params;
    std::string instance = element.instance;
    // With params starting ID="R7" the instance becomes "R7"; an empty ID keeps element.instance;
    // without a leading ID one holding the instance name is put first.
    const bool hasId = !element.params.empty() && element.params.front().Name() == "ID";
    if (hasId) {
        const char* id = element.params.front().TextValue();
        if (id && *id) instance = id;
    } else {
        params.push_back(HostNetlistParam::Text("ID", instance));
    }
    params.insert(params.end(), element.params.begin(), element.params.end());
    const auto source = ComPtr<IKNetlistItem>::Adopt(
        new HostNetlistItem(element.name, instance, element.nodes, std::move(params)));
    IKNetlistItem* translated = nullptr;
    // A transform that reports an error yet returns S_OK and an item is still treated as failed.
    const std::size_t reportsBefore = m_client.errors.size();
    const HRESULT result =
        m_transformer->TransformItemEx(source.Get(), &translated, nullptr, 0, &m_client, m_simulator.c_str());
    // Adopted before the check, so the returned item is released on the throwing path too.
    const auto owned = ComPtr<IKNetlistItem>::Adopt(translated);
    if (FAILED(result) || !translated || m_client.errors.size() != reportsBefore)
        throw std::runtime_error("the transform of " + element.name + " " + instance + " failed");
    // Marked only after a successful transform.
    m_transformer->MarkElementUsed(element.name.c_str());
    return NetlistItemText(translated);
}

std::vector<std::string> ItemTranslation::HeaderLines() {
    std::vector<std::string> lines;
    // Rewinds the line iteration; null texts are skipped and repeated texts kept once, in
    // first-seen order.
    m_transformer->ResetGlobalLines();
    const char* text = nullptr;
    while (m_transformer->GetNextGlobalLine(&text) == S_OK)
        if (text && std::find(lines.begin(), lines.end(), text) == lines.end()) lines.emplace_back(text);
    return lines;
}

}  // namespace zar::host
