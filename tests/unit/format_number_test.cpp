#include "report/format_number.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "reference_format.hpp"

namespace {

using std::uint64_t;

std::string format(double v) {
    char buffer[report::kMaxNumberLength];
    return {buffer, report::formatNumber(v, buffer)};
}

// Checks one value against the reference and that its text reads back to the same bits.
testing::AssertionResult formatsExactly(double v) {
    const std::string text = format(v);
    const std::string expected = referenceFormat(v);
    if (text != expected)
        return testing::AssertionFailure()
               << std::hexfloat << v << ": " << text << " != " << expected;
    char* end = nullptr;
    const double back = std::strtod(text.c_str(), &end);  // the tests never set a locale
    if (end != text.c_str() + text.size() ||
        std::bit_cast<uint64_t>(back) != std::bit_cast<uint64_t>(v))
        return testing::AssertionFailure()
               << text << " does not read back to " << std::hexfloat << v;
    return testing::AssertionSuccess();
}

struct Case {
    double value;
    const char* text;
};

TEST(FormatNumber, WorkedValues) {
    const Case cases[] = {
        {0.0, "0.0"},
        {32, "32.0"},
        {37.5, "37.5"},
        {0.5, "0.5"},
        {200.25, "200.25"},
        {1512, "1512.0"},  // whole: a point and one zero, never an exponent
        {1000000, "1000000.0"},
        {-20, "-20.0"},                            // hyphen-minus
        {0.001, "0.001"},                          // the plain range starts here
        {(100 - 0.1) - 0.1, "99.80000000000001"},  // never cut to a fixed precision
        {0.1 + 0.2, "0.30000000000000004"},
        {999999999999999.9, "999999999999999.9"},  // the last plain values below 1e15
        {-0.0019999999999999996, "-0.0019999999999999996"},
    };
    for (const Case& c : cases) EXPECT_EQ(format(c.value), c.text) << std::hexfloat << c.value;
}

TEST(FormatNumber, OutsideThePlainRange) {
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {-0.0, "-0.0"},                                      // keeps its sign, as it reads back
        {std::numeric_limits<double>::quiet_NaN(), "null"},  // JSON has no NaN or infinity
        {-std::numeric_limits<double>::quiet_NaN(), "null"},
        {inf, "null"},
        {-inf, "null"},
        {1e15, "1.0e15"},
        {0.0009999999999999998, "9.999999999999998e-4"},
        {1e-7, "1.0e-7"},
        {-2.5e-5, "-2.5e-5"},
        {1.5e300, "1.5e300"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e308"},
        {std::numeric_limits<double>::min(), "2.2250738585072014e-308"},
        {std::numeric_limits<double>::denorm_min(), "5.0e-324"},
        {2 * std::numeric_limits<double>::denorm_min(), "1.0e-323"},  // one digit, not 9.9e-324
        {-std::numeric_limits<double>::max(), "-1.7976931348623157e308"},
    };
    for (const Case& c : cases) EXPECT_EQ(format(c.value), c.text) << std::hexfloat << c.value;
    // Sign, 17 digits, point and a three-digit negative exponent fill the buffer exactly.
    EXPECT_EQ(format(-std::numeric_limits<double>::min()).size(), report::kMaxNumberLength);
}

// Powers of two have a lower neighbour twice as close as the upper one; check each
// with the values beside it, across every exponent.
TEST(FormatNumber, PowersOfTwoAndNeighbours) {
    for (int exponent = -1074; exponent <= 1023; ++exponent) {
        const uint64_t bits = std::bit_cast<uint64_t>(std::ldexp(1.0, exponent));
        for (int step = -2; step <= 2; ++step) {
            const double v = std::bit_cast<double>(bits + static_cast<uint64_t>(step));
            if (std::isfinite(v) && v != 0) {
                ASSERT_TRUE(formatsExactly(v));
            }
        }
    }
}

TEST(FormatNumber, IntegerPrecisionBoundaries) {
    for (double base : {0x1p52, 0x1p53, 0x1p54, 1e15, 1e16, 1e17}) {
        const uint64_t bits = std::bit_cast<uint64_t>(base);
        for (int step = -4; step <= 4; ++step)
            EXPECT_TRUE(formatsExactly(std::bit_cast<double>(bits + static_cast<uint64_t>(step))));
    }
}

// Values with exactly 1 to 17 significant digits, placed at every decimal scale.
TEST(FormatNumber, EveryDigitLength) {
    const std::string digits = "12345678901234567";
    for (std::size_t length = 1; length <= digits.size(); ++length) {
        for (int scale = -330; scale <= 310; ++scale) {
            const std::string text = digits.substr(0, length) + "e" + std::to_string(scale);
            const double v = std::strtod(text.c_str(), nullptr);
            if (std::isfinite(v) && v != 0) {
                ASSERT_TRUE(formatsExactly(v)) << text;
            }
        }
    }
}

// Figures a display reports: quarter points up to 10000, and the widths left after
// subtracting them (the notch).
TEST(FormatNumber, DisplayFigures) {
    for (int quarters = -4000; quarters <= 40000; ++quarters) {
        const double v = quarters / 4.0;
        ASSERT_TRUE(formatsExactly(v));
        ASSERT_TRUE(formatsExactly((1512.0 - v) - 0.1 * quarters));
    }
}

// Uniform over the plain range: random sign, binary exponent and mantissa. Ten
// million values in four shards of a fixed seed each, which ctest runs side by side.
class RandomPlainRange : public testing::TestWithParam<int> {};

TEST_P(RandomPlainRange, AgainstReference) {
    std::mt19937_64 random(20261216 + GetParam());
    const int lowest = std::ilogb(0.001), highest = std::ilogb(1e15);
    std::uniform_int_distribution<int> exponent(lowest, highest);
    int checked = 0;
    while (checked < 2'500'000) {
        const double v = std::ldexp(1.0 + std::ldexp(static_cast<double>(random() >> 12), -52),
                                    exponent(random)) *
                         ((random() & 1) ? -1 : 1);
        const double magnitude = std::fabs(v);
        if (magnitude < 0.001 || magnitude >= 1e15) continue;
        ASSERT_TRUE(formatsExactly(v));
        ++checked;
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, RandomPlainRange, testing::Range(0, 4));

// Uniform over bit patterns: mostly the exponent form, subnormals included.
TEST(FormatNumber, RandomBitsAgainstReference) {
    std::mt19937_64 random(16);
    for (int i = 0; i < 2'000'000; ++i) {
        const double v = std::bit_cast<double>(random());
        if (std::isfinite(v) && v != 0) {
            ASSERT_TRUE(formatsExactly(v));
        }
    }
}

}  // namespace
