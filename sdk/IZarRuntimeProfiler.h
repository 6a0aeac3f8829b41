#pragma once
// The simulator's run-time profiler, answered by its common object
// ("ZAR_GetCommonObject" of "ZAR_Common.dll") through QueryInterface. Zone
// begin and end stand ninth and tenth in its table, QueryInterface first; the
// slots between are reserved here.
#include "platform/unknown.h"

struct IZarRuntimeProfiler : IUnknown {
    // Slots 4 to 8.
    virtual HRESULT ReservedSlot04() { return E_NOTIMPL; }
    virtual HRESULT ReservedSlot05() { return E_NOTIMPL; }
    virtual HRESULT ReservedSlot06() { return E_NOTIMPL; }
    virtual HRESULT ReservedSlot07() { return E_NOTIMPL; }
    virtual HRESULT ReservedSlot08() { return E_NOTIMPL; }
    // Slot 9: S_OK when the zone was opened; only then is it to be ended.
    virtual HRESULT ZoneBegin(int zone, const char* name) = 0;
    // Slot 10: closes the zone opened last.
    virtual HRESULT ZoneEnd() = 0;

protected:
    ~IZarRuntimeProfiler() = default;
};
inline constexpr IID IID_IZarRuntimeProfiler = MakeGuid("1D6A0E93-2AF5-47A6-92E3-F6B3FA9DA499");
