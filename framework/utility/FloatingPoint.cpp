/*
 * Resets the floating-point unit, then unmasks overflow and zero-divide exceptions.
 */
#include "utility/FloatingPoint.h"

#include "platform/float_control.h"

void ResetFloatingPoint() {
    _fpreset();
    _controlfp(_controlfp(0, 0) & ~(_EM_OVERFLOW | _EM_ZERODIVIDE), _MCW_EM);
}
