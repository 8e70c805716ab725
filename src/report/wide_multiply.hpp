#pragma once
// The full 128-bit product of two 64-bit numbers, for the formatter's scaling.
#include <cstdint>

namespace report {

struct Uint128Parts {
    std::uint64_t high;
    std::uint64_t low;
};

// Returns a * b in full, from 32-bit halves; any C++ compiler on any target.
constexpr Uint128Parts multiplyPortable(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t aLow = a & 0xffffffff, aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xffffffff, bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t highLow = aHigh * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    const std::uint64_t highHigh = aHigh * bHigh;
    // Two halves below 2^32 and one product of at most (2^32 - 1)^2: below 2^64.
    const std::uint64_t middle = (lowLow >> 32) + (highLow & 0xffffffff) + lowHigh;
    return {highHigh + (highLow >> 32) + (middle >> 32), (middle << 32) | (lowLow & 0xffffffff)};
}

// Returns a * b in full: one instruction where the compiler has a 128-bit type.
// NOTE: 32-bit targets (i386, armhf) and some compilers have no unsigned __int128.
#if defined(__SIZEOF_INT128__)
inline Uint128Parts multiply(std::uint64_t a, std::uint64_t b) {
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
}
#else
inline Uint128Parts multiply(std::uint64_t a, std::uint64_t b) { return multiplyPortable(a, b); }
#endif

}  // namespace report
