#pragma once
#include <cstdint>

// A sweep point: index into the first (frequency) sweep and into the second
// sweep, both from 0. Objects that keep one item per point in a flat array
// store point (row, col) at row + nFreq * col.
struct KIndex {
    std::int32_t row = 0;
    std::int32_t col = 0;

    friend constexpr bool operator==(const KIndex&, const KIndex&) = default;
};
