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

struct IZarCommonObject : IUnknown {
    // Slots 4 to 69.
    ZAR_RESERVED_SLOT(04) ZAR_RESERVED_SLOT(05) ZAR_RESERVED_SLOT(06) ZAR_RESERVED_SLOT(07)
    ZAR_RESERVED_SLOT(08) ZAR_RESERVED_SLOT(09)
    ZAR_RESERVED_SLOTS_10(1) ZAR_RESERVED_SLOTS_10(2) ZAR_RESERVED_SLOTS_10(3)
    ZAR_RESERVED_SLOTS_10(4) ZAR_RESERVED_SLOTS_10(5) ZAR_RESERVED_SLOTS_10(6)
    // Slot 70. kind is "PF", "CF" or null; module is the reporting plug-in's file name.
    virtual HRESULT ReportAssertion(const char* expression, const char* sourceFile, int line, const char* kind,
                                    const char16_t* module) = 0;

protected:
    ~IZarCommonObject() = default;
};

#undef ZAR_RESERVED_SLOTS_10
#undef ZAR_RESERVED_SLOT

using ZarGetCommonObjectFn = IZarCommonObject* (*)();
