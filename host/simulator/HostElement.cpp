/*
 * The element object a model talks to. QueryInterface hands out each optional interface only when
 * its HostElementOptions flag is set, and forwards a tabular-data request to the table given by
 * SetTabularData. The getters answer from the options. Warning, Error and Send all pass through
 * Record, which may print the message and always stores it; HasErrors and UnprintedErrors read
 * that stored list afterwards.
 */
#include "simulator/HostElement.h"

#include <cstdio>
#include <cstring>

#include "ZAR_Common/AssertionLog.h"
#include "platform/message_box.h"
#include "platform/text.h"

namespace zar::host {
namespace {

// A model reports the text of a box it has just shown as its error too;
// the box is on standard error already.
bool RepeatsLastMessageBox(const std::string& text) {
    const auto boxes = platform::RecordedMessageBoxes();
    return !boxes.empty() && boxes.back().text == text;
}

}  // namespace

HostElement::HostElement(std::string name, HostElementOptions options)
    : m_name(Utf8ToUtf16(name)), m_options(options) {}

HRESULT HostElement::QueryInterface(REFIID iid, void** ppvObject) {
    if (!ppvObject) return E_POINTER;
    *ppvObject = nullptr;
    // IUnknown is answered with the IKElectModInterface base, so every request for it yields the
    // same pointer.
    if (iid == IID_IUnknown || iid == IID_IKElectModInterface)
        *ppvObject = static_cast<IKElectModInterface*>(this);
    else if (iid == IID_IKElementExtension && m_options.extensions)
        *ppvObject = static_cast<IKElementExtension*>(this);
    else if (iid == IID_IKElementExtension2 && m_options.extensions)
        *ppvObject = static_cast<IKElementExtension2*>(this);
    else if (iid == IID_IKElementMessages && m_options.messages)
        *ppvObject = static_cast<IKElementMessages*>(this);
    else if (iid == IID_IKElementAttributes && m_options.attributes)
        *ppvObject = static_cast<IKElementAttributes*>(this);
    else if (iid == IID_IKSimulatorSettings && m_options.settings)
        *ppvObject = static_cast<IKSimulatorSettings*>(this);
    else if (iid == IID_IKTabularData && m_table)
        return m_table->QueryInterface(iid, ppvObject);
    return *ppvObject ? S_OK : E_NOINTERFACE;
}

HRESULT HostElement::ForwardA(void* argument) {
    if (!argument) return E_POINTER;
    *static_cast<double*>(argument) = m_options.temperature;
    return S_OK;
}

HRESULT HostElement::GetText(const char* name, const char** text) {
    if (!text) return E_POINTER;
    *text = nullptr;
    const auto found = name ? m_options.texts.find(name) : m_options.texts.end();
    if (found == m_options.texts.end()) return S_FALSE;
    *text = found->second.c_str();
    return S_OK;
}

HRESULT HostElement::GetPath(const char** path) {
    if (!path) return E_POINTER;
    // m_path is rebuilt on each call and owns the text, so the pointer handed out stays valid
    // until the next GetPath or the element's end.
    m_path = Utf16ToUtf8(m_name);
    *path = m_path.c_str();
    return S_OK;
}

HRESULT HostElement::GetName(const char16_t** name) {
    if (!name) return E_POINTER;
    *name = m_name.c_str();
    return S_OK;
}

void HostElement::Record(ElementMessage message) {
    // Printing is skipped for a KEEP_ERROR that follows an earlier error and for text equal to the
    // last recorded message box; the message is stored in either case.
    if (m_options.echo && !KeepsEarlierError(message) && !RepeatsLastMessageBox(message.text)) {
        static const char* const kKinds[] = {"error", "warning", "note"};
        // Kinds outside 0 to 2 print as "message".
        const char* kind = message.kind >= 0 && message.kind <= 2 ? kKinds[message.kind] : "message";
        // Assertion repeats held back are written first, ahead of this line.
        FlushAssertionRepeats();
        std::fprintf(stderr, "%s%s %s: %s\n", message.fatal ? "fatal " : "", kind,
                     zar::platform::PrintableText(Utf16ToUtf8(m_name)).c_str(),
                     zar::platform::PrintableText(message.text).c_str());
    }
    m_messages.push_back(std::move(message));
}

HRESULT HostElement::Warning(const char16_t* text) {
    // Warning is kind 1 and Error kind 0, both marked as not through the message interface; Send
    // keeps the caller's kind and code and marks it through.
    Record({1, 0, Utf16ToUtf8(WideView(text)), false, false});
    return S_OK;
}

HRESULT HostElement::Error(const char16_t* text, bool fatal) {
    Record({0, 0, Utf16ToUtf8(WideView(text)), fatal, false});
    return S_OK;
}

HRESULT HostElement::Send(int kind, unsigned code, const char16_t* text) {
    Record({kind, code, Utf16ToUtf8(WideView(text)), false, true});
    return S_OK;
}

HRESULT HostElement::GetInteger(const char* name, int* value) {
    if (!name || !value) return E_POINTER;
    if (std::strcmp(name, "ModVersion") == 0) {
        *value = m_options.modVersion;
        return S_OK;
    }
    if (std::strcmp(name, "AliasFlags") == 0) {
        *value = m_options.aliasFlags;
        return S_OK;
    }
    return E_INVALIDARG;
}

// Only "AliasFlags" can be written; "ModVersion" belongs to the instance.
HRESULT HostElement::SetInteger(const char* name, int value) {
    if (!name) return E_POINTER;
    if (std::strcmp(name, "AliasFlags") != 0) return E_INVALIDARG;
    m_options.aliasFlags = value;
    return S_OK;
}

HRESULT HostElement::GetMinValue(double* value) {
    if (!value) return E_POINTER;
    *value = m_options.minValue;
    return S_OK;
}

HRESULT HostElement::GetTemperature(double* kelvin) {
    if (!kelvin) return E_POINTER;
    *kelvin = m_options.temperature;
    return S_OK;
}

std::string HostElement::UnprintedErrors() const {
    std::string text;
    // With echo on, the errors were printed as they came, so nothing is returned.
    if (m_options.echo) return text;
    for (const auto& message : m_messages)
        if (message.kind == 0 && !(message.text == kKeepError && !text.empty()))
            text += (text.empty() ? "" : "; ") + message.text;
    return text;
}

bool HostElement::KeepsEarlierError(const ElementMessage& message) const {
    // Record calls this before storing the message, so HasErrors sees only earlier errors.
    return message.kind == 0 && message.text == kKeepError && HasErrors();
}

bool HostElement::HasErrors() const {
    for (const auto& message : m_messages)
        if (message.kind == 0) return true;
    return false;
}

}  // namespace zar::host
