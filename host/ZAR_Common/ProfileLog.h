#pragma once
// What the run-time profiler of the common object received: every zone begin
// and end, in order.
#include <string>
#include <vector>

#include "platform/api.h"

struct IZarRuntimeProfiler;

namespace zar::host {

struct ProfileEvent {
    enum class Kind { Begin, End };
    Kind kind = Kind::Begin;
    int zone = 0;      // an end names the zone it closed
    std::string name;
};

ZAR_API std::vector<ProfileEvent> RecordedProfileEvents();
// Zones begun and not yet ended.
ZAR_API int OpenProfileZones();
// Forgets the events and the open zones.
ZAR_API void ClearRecordedProfileEvents();

// The profiler that the common object hands out.
ZAR_API IZarRuntimeProfiler& RuntimeProfiler();

}  // namespace zar::host
