/*
 * Holds the per-call state of a transform. TransformEx installs the client, context and current
 * item, runs DoTransform, and resets the call state afterwards. AddGlobalLine and ReportError work
 * only through that state. Transform is the short form that takes its client from the context.
 */
#include "translat/KTransformObject.h"

#include <cstdarg>
#include <exception>

#include "sdk/IKItemTransformer.h"
#include "sdk/IKNetlistContext.h"
#include "sdk/IKNetlistItem.h"
#include "utility/KPrintfBuffer.h"

HRESULT KTransformObject::Transform(IKNetlistItem* source, IKNetlistItem** result, IKNetlistContext* context) {
    ITransformClient* client = nullptr;
    // A null context leaves client null, so ReportError during the call reports nothing.
    if (context) context->GetTransformClient(&client);
    return TransformEx(source, result, nullptr, 0, context, client, nullptr);
}

HRESULT KTransformObject::GetErrorText(const char** text) {
    // S_FALSE when there is no text, even for a null text pointer; the text persists across later
    // successful calls.
    if (m_errorText.empty()) return S_FALSE;
    if (!text) return E_POINTER;
    *text = m_errorText.c_str();
    return S_OK;
}

HRESULT KTransformObject::TransformEx(IKNetlistItem* source, IKNetlistItem** result, IKNetlistItem* parent,
                                      int extra, IKNetlistContext* context, ITransformClient* client,
                                      const char* simulator) {
    if (result) *result = nullptr;
    if (!source || !result) return E_POINTER;
    ITransformClient* const previousClient = m_client;
    m_client = client;
    bool ok = false;
    bool failed = false;
    try {
        // A null simulator keeps the name from an earlier call.
        if (simulator) m_simulator = simulator;
        // With a parent, global lines are filed under the parent's name.
        m_currentItem = parent ? parent : source;
        m_context = context;
        m_contextValue = 0;
        if (context) context->GetContextValue(&m_contextValue);
        ok = DoTransform(source, result, parent, extra);
    } catch (const std::exception& error) {
        failed = true;
        try {
            m_errorText = error.what();
        } catch (...) {  // no memory for the text: the failure stands without it
        }
    } catch (...) {
        failed = true;
    }
    // Cleared on both paths, so AddGlobalLine does nothing between calls.
    m_currentItem = nullptr;
    m_context = nullptr;
    m_contextValue = 0;
    // After a success, the given client stays in place for later calls.
    if (failed) m_client = previousClient;
    return ok && !failed ? S_OK : E_FAIL;
}

void KTransformObject::AddGlobalLine(const char* key, const char* text) {
    if (!m_currentItem || !m_owner) return;
    const char* name = nullptr;
    m_currentItem->GetName(&name);
    m_owner->AddGlobalLineOnce(name, key, text);
}

void KTransformObject::ReportError(const char* format, ...) {
    if (!m_client) return;
    KPrintfBuffer<char, 1024> text;
    va_list args;
    va_start(args, format);
    text.FormatV(format, args);
    va_end(args);
    m_client->ReportError(text.Text());
}
