#pragma once
// Element arrays of the value types are limited as on the simulator's 32-bit
// platform: an array whose byte size does not fit a 32-bit address range, or
// a negative element count, fails like an exhausted memory. The limit also
// keeps every index product of a valid array inside 32 bits.
#include <cstddef>
#include <cstdint>
#include <new>

class KAllocationTooLarge : public std::bad_alloc {
public:
    const char* what() const noexcept override { return "Array too large for the address range"; }
};

// count as a size, or throws KAllocationTooLarge.
inline std::size_t CheckedArrayCount(std::int64_t count, std::size_t elementSize) {
    constexpr std::uint64_t kAddressRange = std::uint64_t{1} << 32;
    if (count < 0 || static_cast<std::uint64_t>(count) > kAddressRange / elementSize) throw KAllocationTooLarge();
    return static_cast<std::size_t>(count);
}
