#pragma once
// Puts the floating-point unit back to its defaults, then lets overflow and
// division by zero trap.
void ResetFloatingPoint();
