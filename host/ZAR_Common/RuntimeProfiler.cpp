// The run-time profiler of "ZAR_Common.dll": zones nest; an end closes the
// zone begun last.
#include <mutex>

#include "ZAR_Common/ProfileLog.h"
#include "sdk/IZarRuntimeProfiler.h"

namespace zar::host {
namespace {

std::mutex g_mutex;
std::vector<ProfileEvent> g_events;
std::vector<ProfileEvent> g_open;  // the stack of open zones

class Profiler final : public IZarRuntimeProfiler {
public:
    HRESULT QueryInterface(REFIID iid, void** ppvObject) override {
        if (!ppvObject) return E_POINTER;
        *ppvObject = iid == IID_IUnknown || iid == IID_IZarRuntimeProfiler ? this : nullptr;
        return *ppvObject ? S_OK : E_NOINTERFACE;
    }
    ULONG AddRef() override { return StaticAddRef(); }
    ULONG Release() override { return StaticRelease(); }

    // A zone needs a name and a number that is not negative.
    HRESULT ZoneBegin(int zone, const char* name) override {
        if (!name) return E_POINTER;
        if (zone < 0) return E_INVALIDARG;
        std::lock_guard lock(g_mutex);
        g_open.push_back({ProfileEvent::Kind::Begin, zone, name});
        g_events.push_back(g_open.back());
        return S_OK;
    }

    // E_UNEXPECTED when no zone is open.
    HRESULT ZoneEnd() override {
        std::lock_guard lock(g_mutex);
        if (g_open.empty()) return E_UNEXPECTED;
        ProfileEvent end = std::move(g_open.back());
        g_open.pop_back();
        end.kind = ProfileEvent::Kind::End;
        g_events.push_back(std::move(end));
        return S_OK;
    }
};

Profiler g_profiler;

}  // namespace

IZarRuntimeProfiler& RuntimeProfiler() { return g_profiler; }

std::vector<ProfileEvent> RecordedProfileEvents() {
    std::lock_guard lock(g_mutex);
    return g_events;
}

int OpenProfileZones() {
    std::lock_guard lock(g_mutex);
    return static_cast<int>(g_open.size());
}

void ClearRecordedProfileEvents() {
    std::lock_guard lock(g_mutex);
    g_events.clear();
    g_open.clear();
}

}  // namespace zar::host
