#pragma once
// Message boxes shown through the simulator's message interface (IZarUserIO).
// Narrow texts are widened through the thread's ANSI code page.
#include "platform/types.h"

// Answers the button code the simulator sets (2 = Cancel), or 0 when it sets
// none or its message interface cannot be had (its binding shows a box of its
// own). A null caption leaves the choice of caption to the simulator.
int ShowHostMessageBox(const char* text, const char* caption, UINT style);
int ShowHostMessage(const char* text, UINT style);
