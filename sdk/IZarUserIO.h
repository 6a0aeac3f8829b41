#pragma once
// The simulator's message interface ("GetIZarUserIO" of "ZAR_Common.dll").
#include "platform/unknown.h"

struct IZarUserIO : IUnknown {
    // style: Windows message-box style bits; answer: the button code (2 = Cancel).
    virtual HRESULT MessageBox(const char16_t* text, const char16_t* caption, unsigned style, int* answer) = 0;

protected:
    ~IZarUserIO() = default;
};

using GetIZarUserIOFn = IZarUserIO* (*)();
