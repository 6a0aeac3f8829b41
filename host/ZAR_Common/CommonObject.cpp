// The common object and the message interface of "ZAR_Common.dll".
#include <cstdio>
#include <mutex>

#include "ZAR_Common/AssertionLog.h"
#include "ZAR_Common/ProfileLog.h"
#include "ZAR_Common/StaticObject.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "sdk/IZarCommonObject.h"
#include "sdk/IZarRuntimeProfiler.h"
#include "sdk/IZarUserIO.h"

namespace zar::host {
namespace {

std::mutex g_mutex;
std::vector<AssertionReport> g_assertions;
std::vector<std::string> g_texts;
// Multiplier per unit type (UT_None .. UT_String); -1: the project sets none.
constexpr int kUnitTypes = 17;
int g_unitMultipliers[kUnitTypes] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

class UnitSettings final : public IZarUnitSettings {
public:
    HRESULT GetMultiplier(int unitType, int* multiplier) override {
        if (!multiplier) return E_POINTER;
        if (unitType < 0 || unitType >= kUnitTypes) return E_INVALIDARG;
        std::lock_guard lock(g_mutex);
        if (g_unitMultipliers[unitType] < 0) return S_FALSE;
        *multiplier = g_unitMultipliers[unitType];
        return S_OK;
    }
};
UnitSettings g_unitSettings;

class CommonObject final : public StaticObject<IZarCommonObject> {
public:
    HRESULT QueryInterface(REFIID iid, void** ppvObject) override {
        if (ppvObject && iid == IID_IZarRuntimeProfiler) {
            *ppvObject = &RuntimeProfiler();
            return S_OK;
        }
        return StaticObject::QueryInterface(iid, ppvObject);
    }

    HRESULT ReportAssertion(const char* expression, const char* sourceFile, int line, const char* kind,
                            const char16_t* module) override {
        AssertionReport report{expression ? expression : "", sourceFile ? sourceFile : "", line, kind ? kind : "",
                               Utf16ToUtf8(WideView(module))};
        std::fprintf(stderr, "[assertion] %s (%s:%d%s%s) in %s\n", report.expression.c_str(),
                     report.sourceFile.c_str(), line, report.kind.empty() ? "" : ", ", report.kind.c_str(),
                     report.module.c_str());
        std::lock_guard lock(g_mutex);
        g_assertions.push_back(std::move(report));
        return S_OK;
    }

    HRESULT PrintText(const char* text) override {
        if (!text) return E_POINTER;
        std::fprintf(stderr, "[text] %s\n", text);
        std::lock_guard lock(g_mutex);
        g_texts.emplace_back(text);
        return S_OK;
    }

    // Nothing here can fall out of order.
    HRESULT GetStatus() override { return S_OK; }

    IZarUnitSettings* GetUnitSettings() override { return &g_unitSettings; }
};

class UserIO final : public StaticObject<IZarUserIO> {
public:
    HRESULT MessageBox(const char16_t* text, const char16_t* caption, unsigned style, int* answer) override {
        const int button = platform::ShowMessageBox(true, Utf16ToUtf8(WideView(text)),
                                                    Utf16ToUtf8(WideView(caption)), style);
        if (answer) *answer = button;
        return S_OK;
    }
};

CommonObject g_commonObject;
UserIO g_userIO;

}  // namespace

std::vector<AssertionReport> RecordedAssertions() {
    std::lock_guard lock(g_mutex);
    return g_assertions;
}

void ClearRecordedAssertions() {
    std::lock_guard lock(g_mutex);
    g_assertions.clear();
}

std::vector<std::string> RecordedTexts() {
    std::lock_guard lock(g_mutex);
    return g_texts;
}

void ClearRecordedTexts() {
    std::lock_guard lock(g_mutex);
    g_texts.clear();
}

bool SetProjectUnitMultiplier(int unitType, int multiplier) {
    if (unitType < 0 || unitType >= kUnitTypes) return false;
    std::lock_guard lock(g_mutex);
    g_unitMultipliers[unitType] = multiplier < 0 ? -1 : multiplier;
    return true;
}

}  // namespace zar::host

extern "C" {
ZAR_API IZarCommonObject* ZAR_GetCommonObject() { return &zar::host::g_commonObject; }
ZAR_API IZarUserIO* GetIZarUserIO() { return &zar::host::g_userIO; }
}
