#pragma once
// Zones of the simulator's run-time profiler, which its common object hands
// out. Zones used: (22, "Device_Setup"), (16, "Device_Eval"),
// (17, "Device_Eval_DvDt").
struct IZarRuntimeProfiler;

// The profiler, obtained when it is not yet known; null (after the assertion
// "profile") while it cannot be had, and asked for again next time.
IZarRuntimeProfiler* GetRuntimeProfiler();

// A profiler zone for the lifetime of the object. Each zone ends only what it
// began itself, so that zones nest whatever the profiler answers.
class KProfileZone {
public:
    KProfileZone(int zone, const char* name);
    ~KProfileZone();
    KProfileZone(const KProfileZone&) = delete;
    KProfileZone& operator=(const KProfileZone&) = delete;

private:
    IZarRuntimeProfiler* m_profiler = nullptr;  // set while the zone is open
};
