#pragma once
// The base of the netlist code's transform objects: the state of one
// transform call (client, netlist context and its value, the current item),
// the text of the last failure, and the target simulator's name, which is
// kept from the last call that gave one. One call runs at a time.
#include <string>

#include "sdk/IKTransFormObject.h"
#include "translat/CTransformerClient.h"

struct IKItemTransformer;

class KTransformObject : public IKTransFormObject {
public:
    KTransformObject() = default;
    KTransformObject(const KTransformObject&) = delete;
    KTransformObject& operator=(const KTransformObject&) = delete;
    ~KTransformObject() override = default;

    HRESULT Transform(IKNetlistItem* source, IKNetlistItem** result, IKNetlistContext* context) override;
    HRESULT GetErrorText(const char** text) override;
    // S_OK when DoTransform gave a result. An exception that reaches it
    // restores the previous client and answers E_FAIL (a standard one leaves
    // its message as the error text).
    HRESULT TransformEx(IKNetlistItem* source, IKNetlistItem** result, IKNetlistItem* parent, int extra,
                        IKNetlistContext* context, ITransformClient* client, const char* simulator) override;

    // *result: the translated item with a reference for the caller, or null;
    // answers whether there is one.
    virtual bool DoTransform(IKNetlistItem* source, IKNetlistItem** result, IKNetlistItem* parent, int extra) = 0;

    // The transformer the object is registered with; global lines go there.
    void SetOwner(IKItemTransformer* owner) { m_owner = owner; }

protected:
    // A line for the netlist's header, kept by the owner once per name of
    // the current item under key; nothing outside a call.
    void AddGlobalLine(const char* key, const char* text);
    // printf-style report to the client, when there is one.
    void ReportError(const char* format, ...) __attribute__((format(printf, 2, 3)));
    const std::string& SimulatorName() const { return m_simulator; }

private:
    IKItemTransformer* m_owner = nullptr;
    ITransformClient* m_client = &m_defaultClient;
    int m_contextValue = 0;
    IKNetlistContext* m_context = nullptr;
    IKNetlistItem* m_currentItem = nullptr;
    std::string m_errorText;
    CTransformerClient m_defaultClient;
    std::string m_simulator;
};
