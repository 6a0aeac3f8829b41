#pragma once
// The settings with which every Touchstone block (the simulator's NPORT_F)
// of the device plug-ins is written at a sweep point.
#include <string>

#include "sdk/KIndex.h"

class KModelComponent;

// Indices 1 to 9: the port count and the file's full path, then 0, 1, 1,
// 0, 1 (integers), 300.15 (a real) and 2 (an integer).
void WriteTouchstoneBlock(KModelComponent& component, const KIndex& point, int ports, const std::u16string& path);
