#pragma once
// The floating-point control calls of the Windows C runtime, on the C
// library's floating-point environment. In the control word a set _EM_ bit
// masks (disables) the trap of that exception.
#include "platform/api.h"

constexpr unsigned _EM_INEXACT = 0x00000001;
constexpr unsigned _EM_UNDERFLOW = 0x00000002;
constexpr unsigned _EM_OVERFLOW = 0x00000004;
constexpr unsigned _EM_ZERODIVIDE = 0x00000008;
constexpr unsigned _EM_INVALID = 0x00000010;
constexpr unsigned _EM_DENORMAL = 0x00080000;
constexpr unsigned _MCW_EM = 0x0008001F;

// Back to the default environment: every exception masked, flags clear.
ZAR_API void _fpreset();
// Sets the bits of mask (only _MCW_EM bits are served) to those of newValue
// and answers the resulting control word. Denormal traps do not exist here:
// that bit always reads as masked.
ZAR_API unsigned _controlfp(unsigned newValue, unsigned mask);
