/*
 * Maps the Windows control-word calls onto the C library's floating-point environment. kBits pairs
 * each _EM_ mask bit with its FE_ exception. _controlfp switches traps bit by bit, then
 * CurrentControlWord rebuilds the word from fegetexcept.
 */
#include "platform/float_control.h"

#include <cfenv>

namespace {

struct ExceptionBit {
    unsigned mask;
    int except;
};

constexpr ExceptionBit kBits[] = {{_EM_INEXACT, FE_INEXACT},
                                  {_EM_UNDERFLOW, FE_UNDERFLOW},
                                  {_EM_OVERFLOW, FE_OVERFLOW},
                                  {_EM_ZERODIVIDE, FE_DIVBYZERO},
                                  {_EM_INVALID, FE_INVALID}};

unsigned CurrentControlWord() {
    const int enabled = fegetexcept();
    unsigned word = _EM_DENORMAL;
    for (const ExceptionBit& bit : kBits)
        if (!(enabled & bit.except)) word |= bit.mask;
    return word;
}

}  // namespace

void _fpreset() { std::fesetenv(FE_DFL_ENV); }

unsigned _controlfp(unsigned newValue, unsigned mask) {
    for (const ExceptionBit& bit : kBits) {
        if (!(mask & bit.mask)) continue;
        // A set bit in newValue masks the exception, which disables its trap; a clear bit enables
        // it. Bits outside mask are left as they are.
        if (newValue & bit.mask)
            fedisableexcept(bit.except);
        else
            feenableexcept(bit.except);
    }
    return CurrentControlWord();
}
