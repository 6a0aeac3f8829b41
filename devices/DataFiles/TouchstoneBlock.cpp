/*
 * Writes one Touchstone block's parameters at a sweep point. The port count goes to index 1 and
 * the file path to index 2, the path being the only value written without the point. Each fixed
 * setting from the table then follows, written as an integer or a real by its flag.
 */
#include "DataFiles/TouchstoneBlock.h"

#include "Simulate/KModelComponent.h"

namespace {
// Indices 3 to 9: 3 to 7 and 9 integers, 8 the reference temperature in kelvin.
struct TouchstoneSetting {
    int index;
    bool integer;
    double value;
};
constexpr TouchstoneSetting kTouchstoneSettings[] = {
    {3, true, 0}, {4, true, 1}, {5, true, 1}, {6, true, 0}, {7, true, 1}, {8, false, 300.15}, {9, true, 2},
};
}  // namespace

void WriteTouchstoneBlock(KModelComponent& component, const KIndex& point, int ports, const std::u16string& path) {
    component.SetIntParam(1, point, ports);
    component.SetStringParam(2, path);
    for (const TouchstoneSetting& s : kTouchstoneSettings) {
        if (s.integer)
            component.SetIntParam(s.index, point, s.value);
        else
            component.SetRealParam(s.index, point, s.value);
    }
}
