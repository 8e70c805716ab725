#pragma once

namespace report {

// The floors of three logarithms, by one multiply and shift each. Each contract
// names the range the formatter asks for; the unit tests prove each exact there by
// exact integer arithmetic.

// Returns floor(log10(2^q)); exact for -1074 <= q <= 971, every binary exponent of
// a finite double's lowest bit.
constexpr int floorLog10Pow2(int q) { return (q * 315653) >> 20; }

// Returns floor(log10(3/4 * 2^q)); exact for -1073 <= q <= 971, the exponents of
// the powers of two above the subnormals.
constexpr int floorLog10ThreeQuartersPow2(int q) { return (q * 1262611 - 524031) >> 22; }

// Returns floor(log2(10^e)); exact for -292 <= e <= 324, the negated decimal
// exponents the two above give.
constexpr int floorLog2Pow10(int e) { return (e * 1741647) >> 19; }

}  // namespace report
