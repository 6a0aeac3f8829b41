// The common object and the message interface of "ZAR_Common.dll".
#include <cstdio>
#include <mutex>
#include <string>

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

// One lock guards all state in this file: the reports, the repeat tracking, the texts and the unit
// multipliers.
std::mutex g_mutex;
// Every report is kept here, repeats included; only printing collapses them.
std::vector<AssertionReport> g_assertions;
// A check failing at every sample or iteration of an analysis reports the
// same text hundreds of times: it is printed once, and then how often it came
// again (when a different report comes, or at FlushAssertionRepeats).
AssertionReport g_lastPrinted;
bool g_hasLastPrinted = false;
// The number of reports equal to g_lastPrinted that arrived since it was printed.
std::size_t g_repeats = 0;
std::vector<std::string> g_texts;
// Multiplier per unit type (UT_None .. UT_String); -1: the project sets none.
constexpr int kUnitTypes = 17;
// One entry per unit type code, indexed by that code.
int g_unitMultipliers[kUnitTypes] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

void PrintAssertion(const char* prefix, const AssertionReport& report) {
    // The line reads like "[assertion] x > 0 (unit:42, CF) in <module>"; the ", " appears only
    // with a kind.
    std::fprintf(stderr, "[assertion] %s%s (%s:%d%s%s) in %s\n", prefix, report.expression.c_str(),
                 report.sourceFile.c_str(), report.line, report.kind.empty() ? "" : ", ", report.kind.c_str(),
                 report.module.c_str());
}

// Called with g_mutex held.
void PrintRepeatsLocked() {
    if (g_repeats > 0) {
        // Three repeats print "repeated 3 more times: " before the report; one repeat prints "more
        // time".
        const std::string prefix =
            "repeated " + std::to_string(g_repeats) + (g_repeats == 1 ? " more time: " : " more times: ");
        PrintAssertion(prefix.c_str(), g_lastPrinted);
    }
    g_repeats = 0;
    // With this flag cleared, the next report prints in full even if it equals the last one.
    g_hasLastPrinted = false;
}

class UnitSettings final : public IZarUnitSettings {
public:
    HRESULT GetMultiplier(int unitType, int* multiplier) override {
        if (!multiplier) return E_POINTER;
        if (unitType < 0 || unitType >= kUnitTypes) return E_INVALIDARG;
        std::lock_guard lock(g_mutex);
        // An unset multiplier answers S_FALSE and leaves *multiplier untouched.
        if (g_unitMultipliers[unitType] < 0) return S_FALSE;
        *multiplier = g_unitMultipliers[unitType];
        return S_OK;
    }
};
UnitSettings g_unitSettings;

class CommonObject final : public StaticObject<IZarCommonObject> {
public:
    HRESULT QueryInterface(REFIID iid, void** ppvObject) override {
        // Besides the profiler, only IUnknown is answered, because StaticObject is given no own
        // IID here.
        if (ppvObject && iid == IID_IZarRuntimeProfiler) {
            *ppvObject = &RuntimeProfiler();
            return S_OK;
        }
        return StaticObject::QueryInterface(iid, ppvObject);
    }

    HRESULT ReportAssertion(const char* expression, const char* sourceFile, int line, const char* kind,
                            const char16_t* module) override {
        // Null strings become empty, so the comparison and printing below need no null checks. The
        // module name is converted from UTF-16 to UTF-8.
        AssertionReport report{expression ? expression : "", sourceFile ? sourceFile : "", line, kind ? kind : "",
                               Utf16ToUtf8(WideView(module))};
        std::lock_guard lock(g_mutex);
        // A repeat must match in every field, line and module included, through the defaulted ==.
        if (g_hasLastPrinted && report == g_lastPrinted) {
            ++g_repeats;
        } else {
            // A different report first prints the count owed to the previous one.
            PrintRepeatsLocked();
            PrintAssertion("", report);
            g_lastPrinted = report;
            g_hasLastPrinted = true;
        }
        g_assertions.push_back(std::move(report));
        return S_OK;
    }

    HRESULT PrintText(const char* text) override {
        if (!text) return E_POINTER;
        std::lock_guard lock(g_mutex);
        // A text ends a run of repeats, so their count reaches stderr before the text.
        PrintRepeatsLocked();
        std::fprintf(stderr, "[text] %s\n", text);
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
        // Any pending repeat count is printed before the box appears.
        FlushAssertionRepeats();
        const int button = platform::ShowMessageBox(true, Utf16ToUtf8(WideView(text)),
                                                    Utf16ToUtf8(WideView(caption)), style);
        // The answer pointer is optional; when it is null the button is dropped.
        if (answer) *answer = button;
        return S_OK;
    }
};

CommonObject g_commonObject;
UserIO g_userIO;

}  // namespace

std::vector<AssertionReport> RecordedAssertions() {
    std::lock_guard lock(g_mutex);
    // A copy taken under the lock, so callers can read it while reports keep arriving.
    return g_assertions;
}

void ClearRecordedAssertions() {
    std::lock_guard lock(g_mutex);
    // Only the record is cleared; the repeat tracking stays, so an equal report that follows still
    // counts as a repeat.
    g_assertions.clear();
}

void FlushAssertionRepeats() {
    std::lock_guard lock(g_mutex);
    PrintRepeatsLocked();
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
    // Every negative multiplier is stored as -1, the unset mark that GetMultiplier tests.
    g_unitMultipliers[unitType] = multiplier < 0 ? -1 : multiplier;
    return true;
}

}  // namespace zar::host

extern "C" {
// Both entry points answer the address of a static object that lives as long as the library.
ZAR_API IZarCommonObject* ZAR_GetCommonObject() { return &zar::host::g_commonObject; }
ZAR_API IZarUserIO* GetIZarUserIO() { return &zar::host::g_userIO; }
}
