/*
 * Caches the profiler interface from the common object and opens scoped zones through it. Each
 * KProfileZone asks GetRuntimeProfiler and keeps the profiler only when its ZoneBegin succeeded.
 */
#include "utility/RuntimeProfile.h"

#include "sdk/IZarCommonObject.h"
#include "sdk/IZarRuntimeProfiler.h"
#include "simframe/HostBinding.h"
#include "utility/ReportAssertion.h"

namespace {
IZarRuntimeProfiler* g_profiler = nullptr;
}  // namespace

IZarRuntimeProfiler* GetRuntimeProfiler() {
    // Only success is cached; a failed lookup leaves g_profiler null, so the next call queries and
    // reports again.
    if (g_profiler) return g_profiler;
    if (IZarCommonObject* common = ZAR_GetCommonObject()) {
        void* profiler = nullptr;
        if (common->QueryInterface(IID_IZarRuntimeProfiler, &profiler) == S_OK)
            g_profiler = static_cast<IZarRuntimeProfiler*>(profiler);
    }
    if (!g_profiler) ReportAssertion("profile", "runtime_profile", __LINE__, "CF");
    return g_profiler;
}

KProfileZone::KProfileZone(int zone, const char* name) {
    if (IZarRuntimeProfiler* profiler = GetRuntimeProfiler())
        if (profiler->ZoneBegin(zone, name) == S_OK) m_profiler = profiler;
}

KProfileZone::~KProfileZone() {
    if (m_profiler) m_profiler->ZoneEnd();
}
