#pragma once
#include <cstddef>

namespace report {

using CGFloat = double;

// The longest text formatNumber writes: "-1.2345678901234567e-308".
inline constexpr std::size_t kMaxNumberLength = 24;

// Writes `value` as a JSON number and returns one past its last byte; requires
// kMaxNumberLength bytes at `out`. The digits are the shortest that read back to
// the same double (the nearest such when several tie). Zero and magnitudes in
// [0.001, 1e15) are plain decimals with at least one digit after the point
// (0.0, 32.0, 99.80000000000001); other finite values use the same digits with
// an exponent (1.0e-7, 1.0e15, -5.0e-324); -0.0 keeps its sign; NaN and the
// infinities, which JSON cannot express, write null.
char* formatNumber(CGFloat value, char* out);

}  // namespace report
