#pragma once
// The simulator's element object of one placed instance: its name, the
// messages its model sends (recorded and printed), and the optional
// interfaces a model asks for. Each optional interface can be left out, so
// that tests reach a model's fallback paths.
#include <map>
#include <string>
#include <vector>

#include "platform/com_ptr.h"
#include "sdk/IKElectModInterface.h"
#include "sdk/IKTabularData.h"

namespace zar::host {

struct ElementMessage {
    int kind = 0;  // 0 error, 1 warning, 2 translated-model warning text
    unsigned code = 0;
    std::string text;
    bool fatal = false;
    bool throughMessageInterface = false;  // false: Warning or Error of the element itself
};

struct HostElementOptions {
    bool messages = true;    // IKElementMessages
    bool attributes = true;  // IKElementAttributes ("ModVersion", "AliasFlags")
    bool settings = true;    // IKSimulatorSettings
    bool extensions = true;  // IKElementExtension, IKElementExtension2
    std::map<std::string, std::string> texts;  // IKElementExtension
    int modVersion = 1;
    int aliasFlags = 0;
    double temperature = 300.15;  // kelvin
    double minValue = 1e-6;
    bool dirty = true;
    bool shouldCache = false;
    // Print every message to standard error as it comes, except one that
    // repeats the message box shown just before it.
    bool echo = true;
};

class HostElement final : public IKElectModInterface,
                          public IKElementExtension,
                          public IKElementExtension2,
                          public IKElementMessages,
                          public IKElementAttributes,
                          public IKSimulatorSettings {
public:
    explicit HostElement(std::string name, HostElementOptions options = {});

    HRESULT QueryInterface(REFIID iid, void** ppvObject) override;
    ULONG AddRef() override { return StaticAddRef(); }
    ULONG Release() override { return StaticRelease(); }

    HRESULT GetName(const char16_t** name) override;
    HRESULT Warning(const char16_t* text) override;
    HRESULT Error(const char16_t* text, bool fatal) override;
    HRESULT IsDirty() override { return m_options.dirty ? S_OK : S_FALSE; }
    HRESULT ShouldCache() override { return m_options.shouldCache ? S_OK : S_FALSE; }
    // The first of the simulator's own one-argument operations: the
    // simulation temperature (kelvin) into the double argument points to.
    HRESULT ForwardA(void* argument) override;

    // IKElementExtension: the texts of HostElementOptions::texts.
    HRESULT GetText(const char* name, const char** text) override;
    // IKElementExtension2: the instance's name is its whole path here.
    HRESULT GetPath(const char** path) override;

    HRESULT Send(int kind, unsigned code, const char16_t* text) override;
    HRESULT GetInteger(const char* name, int* value) override;
    HRESULT SetInteger(const char* name, int value) override;
    HRESULT GetMinValue(double* value) override;
    HRESULT GetTemperature(double* kelvin) override;

    // The data table of the instance's table file, answered as IKTabularData.
    void SetTabularData(ComPtr<IKTabularData> table) { m_table = std::move(table); }

    const std::vector<ElementMessage>& Messages() const { return m_messages; }
    void ClearMessages() { m_messages.clear(); }
    HostElementOptions& Options() { return m_options; }
    // True when the model reported an error (kind 0).
    bool HasErrors() const;
    // The errors joined by "; " for the text of an exception, when they were
    // not printed as they came (echo off); empty otherwise. Messages() keeps
    // every message the model sent.
    std::string UnprintedErrors() const;

private:
    // An aggregate reports this error when a component failed and has
    // already said why: the earlier error is the one that stands, and the
    // user is not shown this one.
    static constexpr const char* kKeepError = "KEEP_ERROR";
    bool KeepsEarlierError(const ElementMessage& message) const;
    void Record(ElementMessage message);

    std::u16string m_name;
    std::string m_path;
    HostElementOptions m_options;
    std::vector<ElementMessage> m_messages;
    ComPtr<IKTabularData> m_table;
};

}  // namespace zar::host
