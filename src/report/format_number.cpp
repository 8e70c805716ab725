// Shortest round-trip digits after Giulietti's Schubfach method: scale the
// value and its rounding interval by a 128-bit power of ten, then pick the
// one candidate with fewer digits if it fits, else the nearer of the two
// integers around the scaled value.
#include "report/format_number.hpp"

#include <bit>
#include <cstdint>
#include <cstring>

#include "report/floor_log.hpp"
#include "report/wide_multiply.hpp"

namespace report {

namespace {

using std::uint64_t;

#include "report/pow10_table.inc"

struct Decimal {
    uint64_t digits;  // no trailing zeros
    int exponent;     // value = digits * 10^exponent
};

// Returns floor(g * cp / 2^128) with its lowest bit set when the quotient is
// inexact; the excess of the rounded-up table entry stays in the dropped bits.
uint64_t scaleRoundOdd(Uint128Parts g, uint64_t cp) {
    const uint64_t carried = multiply(g.low, cp).high;
    const Uint128Parts middle = multiply(g.high, cp);
    const uint64_t middleLow = middle.low + carried;
    const uint64_t middleHigh = middle.high + (middleLow < carried);
    return middleHigh | (middleLow != 0);
}

// Returns the shortest decimal that reads back to the double c * 2^q; requires c > 0.
Decimal shortestDecimal(uint64_t c, int q, bool irregular) {
    // An irregular value (a power of two above the subnormals) has a lower
    // neighbour twice as close as the upper one.
    const int k = irregular ? floorLog10ThreeQuartersPow2(q) : floorLog10Pow2(q);
    const int shift = q + floorLog2Pow10(-k) + 1;
    const Uint128Parts g = kPow10Table[-k - kPow10MinExponent];

    // Two extra bits keep the interval's half- and quarter-units exact.
    const uint64_t cb = c << 2;
    const uint64_t vb = scaleRoundOdd(g, cb << shift);
    const uint64_t vbl = scaleRoundOdd(g, (cb - (irregular ? 1 : 2)) << shift);
    const uint64_t vbr = scaleRoundOdd(g, (cb + 2) << shift);
    // Round-half-even reading includes the interval's ends only for an even c.
    const uint64_t open = c & 1;

    const uint64_t s = vb >> 2;
    if (s >= 10) {
        // The interval is under ten units wide, so at most one multiple of ten fits.
        const uint64_t shorter = s / 10 * 10;
        const bool lowerIn = vbl + open <= shorter << 2;
        const bool upperIn = ((shorter + 10) << 2) + open <= vbr;
        if (lowerIn != upperIn) return {lowerIn ? shorter : shorter + 10, k};
    }
    const uint64_t t = s + 1;
    const bool sIn = vbl + open <= s << 2;
    const bool tIn = (t << 2) + open <= vbr;
    if (sIn != tIn) return {sIn ? s : t, k};
    // Both fit: take the nearer, and the even one on an exact tie.
    const uint64_t midpoint = (s << 2) + 2;
    return {(vb < midpoint || (vb == midpoint && (s & 1) == 0)) ? s : t, k};
}

Decimal stripZeros(Decimal d) {
    while (d.digits % 100000000 == 0) d.digits /= 100000000, d.exponent += 8;
    if (d.digits % 10000 == 0) d.digits /= 10000, d.exponent += 4;
    if (d.digits % 100 == 0) d.digits /= 100, d.exponent += 2;
    if (d.digits % 10 == 0) d.digits /= 10, d.exponent += 1;
    return d;
}

// clang-format off
constexpr uint64_t kPowersOfTen[] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000,
    10000000000, 100000000000, 1000000000000, 10000000000000, 100000000000000,
    1000000000000000, 10000000000000000, 100000000000000000, 1000000000000000000};
// clang-format on

int digitCount(uint64_t n) {
    // log10(2) ~ 1233 / 4096: a first guess from the bit length, then one correction.
    const int guess = (std::bit_width(n | 1) * 1233) >> 12;
    return guess + ((n | 1) >= kPowersOfTen[guess]);  // n | 1: zero has one digit too
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the `count` (at most 8) decimal digits of `n` ending just before `end`.
void writeShortDigits(char* end, std::uint32_t n, int count) {
    for (; count >= 2; count -= 2, n /= 100) {
        end -= 2;
        std::memcpy(end, kDigitPairs + 2 * (n % 100), 2);
    }
    if (count == 1) *--end = static_cast<char>('0' + n);
}

// Writes the `count` decimal digits of `n` ending just before `end`, eight at a
// time in 32-bit arithmetic.
void writeDigits(char* end, uint64_t n, int count) {
    while (count > 8) {
        writeShortDigits(end, static_cast<std::uint32_t>(n % 100000000), 8);
        n /= 100000000, end -= 8, count -= 8;
    }
    writeShortDigits(end, static_cast<std::uint32_t>(n), count);
}

char* writeZeros(char* out, int count) {
    std::memset(out, '0', static_cast<std::size_t>(count));
    return out + count;
}

char* writeText(char* out, const char* text, std::size_t length) {
    std::memcpy(out, text, length);
    return out + length;
}

}  // namespace

char* formatNumber(CGFloat value, char* out) {
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    const int biasedExponent = static_cast<int>(bits >> 52) & 0x7ff;

    if (biasedExponent == 0x7ff) return writeText(out, "null", 4);
    if (bits >> 63) *out++ = '-';
    if (biasedExponent == 0 && fraction == 0) return writeText(out, "0.0", 3);

    const bool subnormal = biasedExponent == 0;
    const uint64_t c = subnormal ? fraction : fraction | uint64_t{1} << 52;
    const int q = subnormal ? -1074 : biasedExponent - 1075;
    const Decimal d = stripZeros(shortestDecimal(c, q, fraction == 0 && biasedExponent > 1));

    const int count = digitCount(d.digits);
    const int pointPosition = count + d.exponent;  // digits before the point
    char digits[20];
    writeDigits(digits + count, d.digits, count);

    if (pointPosition >= -2 && pointPosition <= 15) {  // 0.001 <= |value| < 1e15
        if (pointPosition <= 0) {
            out = writeText(out, "0.", 2);
            out = writeZeros(out, -pointPosition);
            return writeText(out, digits, static_cast<std::size_t>(count));
        }
        if (pointPosition < count) {
            out = writeText(out, digits, static_cast<std::size_t>(pointPosition));
            *out++ = '.';
            return writeText(out, digits + pointPosition,
                             static_cast<std::size_t>(count - pointPosition));
        }
        out = writeText(out, digits, static_cast<std::size_t>(count));
        out = writeZeros(out, pointPosition - count);
        return writeText(out, ".0", 2);
    }

    *out++ = digits[0];
    *out++ = '.';
    out = count > 1 ? writeText(out, digits + 1, static_cast<std::size_t>(count - 1))
                    : writeText(out, "0", 1);
    *out++ = 'e';
    int exponent = pointPosition - 1;
    if (exponent < 0) *out++ = '-', exponent = -exponent;
    const int exponentDigits = digitCount(static_cast<uint64_t>(exponent));
    writeDigits(out + exponentDigits, static_cast<uint64_t>(exponent), exponentDigits);
    return out + exponentDigits;
}

}  // namespace report
