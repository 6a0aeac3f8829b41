#pragma once
// The simulator's common object ("ZAR_GetCommonObject" of "ZAR_Common.dll"):
// among many services, the sink of the plug-ins' assertion reports, which
// stands seventieth in its table. The slots before it are reserved here.
#include "platform/unknown.h"

#define ZAR_RESERVED_SLOT(n) \
    virtual HRESULT ReservedSlot##n() { return E_NOTIMPL; }
#define ZAR_RESERVED_SLOTS_10(d)                                                                    \
    ZAR_RESERVED_SLOT(d##0) ZAR_RESERVED_SLOT(d##1) ZAR_RESERVED_SLOT(d##2) ZAR_RESERVED_SLOT(d##3) \
    ZAR_RESERVED_SLOT(d##4) ZAR_RESERVED_SLOT(d##5) ZAR_RESERVED_SLOT(d##6) ZAR_RESERVED_SLOT(d##7) \
    ZAR_RESERVED_SLOT(d##8) ZAR_RESERVED_SLOT(d##9)

// The unit settings of the simulator's project (operation 59 of the common
// object); no IUnknown part, owned by the common object.
struct IZarUnitSettings {
    // Operation 0: the multiplier code (UMT_...) the project shows values of
    // unitType in; multiplier is left as it is when the project sets none.
    virtual HRESULT GetMultiplier(int unitType, int* multiplier) = 0;

protected:
    ~IZarUnitSettings() = default;
};

struct IZarCommonObject : IUnknown {
    // Header slots count from 1 (IUnknown's three included); a slot N here is
    // vtable operation N - 1.
    ZAR_RESERVED_SLOT(04) ZAR_RESERVED_SLOT(05) ZAR_RESERVED_SLOT(06) ZAR_RESERVED_SLOT(07)
    // Slot 8: prints a text to the simulator's output window (and keeps it).
    virtual HRESULT PrintText(const char* text) = 0;
    ZAR_RESERVED_SLOT(09)
    ZAR_RESERVED_SLOT(10) ZAR_RESERVED_SLOT(11) ZAR_RESERVED_SLOT(12) ZAR_RESERVED_SLOT(13)
    ZAR_RESERVED_SLOT(14) ZAR_RESERVED_SLOT(15) ZAR_RESERVED_SLOT(16)
    // Slot 17: 0 while the simulator's common services are in order.
    virtual HRESULT GetStatus() = 0;
    ZAR_RESERVED_SLOT(18) ZAR_RESERVED_SLOT(19)
    ZAR_RESERVED_SLOTS_10(2) ZAR_RESERVED_SLOTS_10(3) ZAR_RESERVED_SLOTS_10(4)
    ZAR_RESERVED_SLOTS_10(5)
    // Slot 60: the project's unit settings.
    virtual IZarUnitSettings* GetUnitSettings() = 0;
    ZAR_RESERVED_SLOT(61) ZAR_RESERVED_SLOT(62) ZAR_RESERVED_SLOT(63) ZAR_RESERVED_SLOT(64)
    ZAR_RESERVED_SLOT(65) ZAR_RESERVED_SLOT(66) ZAR_RESERVED_SLOT(67) ZAR_RESERVED_SLOT(68)
    ZAR_RESERVED_SLOT(69)
    // Slot 70. kind is "PF", "CF" or null; module is the reporting plug-in's file name.
    virtual HRESULT ReportAssertion(const char* expression, const char* sourceFile, int line, const char* kind,
                                    const char16_t* module) = 0;

protected:
    ~IZarCommonObject() = default;
};

#undef ZAR_RESERVED_SLOTS_10
#undef ZAR_RESERVED_SLOT

using ZarGetCommonObjectFn = IZarCommonObject* (*)();
