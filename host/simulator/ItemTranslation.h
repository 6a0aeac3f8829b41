#pragma once
// Elements written for another engine through the item transformer that the
// plug-ins registered (or the simulator supplied) for it: each element that
// the transformer knows goes to it as a netlist item, and the item it gives
// back is written in its place (NetlistItemText). The transformer's global
// lines for the elements used make the netlist's header.
#include <string>
#include <vector>

#include "sdk/IKItemTransformer.h"
#include "sdk/IKNetlistContext.h"
#include "sdk/ITransformClient.h"
#include "simulator/NetlistWriter.h"

namespace zar::host {

// The transformer registered under name, or null.
IKItemTransformer* FindHostItemTransformer(const std::string& name);

class ItemTranslation final : public ElementTranslator {
public:
    // simulator: the target engine's name as the transforms receive it.
    // Throws std::runtime_error when no transformer of that name is registered.
    ItemTranslation(const std::string& transformerName, std::string simulator);
    ~ItemTranslation();
    ItemTranslation(const ItemTranslation&) = delete;
    ItemTranslation& operator=(const ItemTranslation&) = delete;

    // True when the transformer translates the element of that name.
    bool Translates(const std::string& elementName) override;
    // The item of the element, with "ID" first (the instance name unless the
    // element gives one), translated; throws std::runtime_error when the
    // transform fails.
    std::string Translate(const WrittenElement& element) override;
    // The global lines of the elements translated, each distinct text once.
    std::vector<std::string> HeaderLines();
    // What the transforms reported; each report is also printed to standard error.
    const std::vector<std::string>& Errors() const { return m_client.errors; }

private:
    struct Client final : ITransformClient {
        std::vector<std::string> errors;
        HRESULT ReportError(const char* text) override;
        HRESULT Reserved1(void*) override { return S_OK; }
    };
    struct Context final : IKNetlistContext {
        ITransformClient* client = nullptr;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override { return StaticAddRef(); }
        ULONG Release() override { return StaticRelease(); }
        HRESULT GetContextValue(int* value) override;
        HRESULT GetTransformClient(ITransformClient** transformClient) override;
    };

    IKItemTransformer* m_transformer;
    std::string m_simulator;
    Client m_client;
    Context m_context;
};

}  // namespace zar::host
