#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

#include "fake_display.hpp"
#include "metrics/screen_metrics.hpp"

namespace {

using Calls = std::vector<std::string>;
using display::CGRect;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

CGRect wide(double width) { return {{0, 0}, {width, 32}}; }

// Bit-exact, so +0 and -0 differ and a NaN matches a NaN.
testing::AssertionResult sameBits(double actual, double expected) {
    if (std::bit_cast<std::uint64_t>(actual) == std::bit_cast<std::uint64_t>(expected))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << std::hexfloat << actual << " is not " << expected;
}

struct Figures {
    double top, left, right, frameWidth, notchWidth;
};

// Measures `display` as the run's chosen screen; no display means no screen at all.
metrics::ScreenMetrics measure(const std::optional<fake::Display>& display) {
    fake::play({{}, std::nullopt, display});
    metrics::ScreenMetrics m;
    m.screen = display ? display::mainScreen() : nullptr;
    metrics::measureNotch(m);
    EXPECT_EQ(fake::faults(), Calls{});
    return m;
}

struct FigureCase {
    const char* what;
    std::optional<fake::Display> display;
    Figures expected;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const FigureCase& c, std::ostream* os) { *os << c.what; }

class MeasureNotchFigures : public testing::TestWithParam<FigureCase> {};

TEST_P(MeasureNotchFigures, StoresEachFigureExactly) {
    const FigureCase& c = GetParam();
    const metrics::ScreenMetrics m = measure(c.display);
    EXPECT_TRUE(sameBits(m.top, c.expected.top)) << "top";
    EXPECT_TRUE(sameBits(m.left, c.expected.left)) << "left";
    EXPECT_TRUE(sameBits(m.right, c.expected.right)) << "right";
    EXPECT_TRUE(sameBits(m.frameWidth, c.expected.frameWidth)) << "frameWidth";
    EXPECT_TRUE(sameBits(m.notchWidth, c.expected.notchWidth)) << "notchWidth";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MeasureNotchFigures,
    testing::Values(FigureCase{"no_screen", std::nullopt, {0.0, 0.0, 0.0, 0.0, 0.0}},
                    // An external display: no housing, whatever its width.
                    FigureCase{"no_areas",
                               fake::Display{wide(1920), 24, std::nullopt, std::nullopt},
                               {24, 0.0, 0.0, 1920, 0.0}},
                    FigureCase{"both_areas",
                               fake::Display{wide(800), 32, wide(300), wide(300)},
                               {32, 300, 300, 800, 200}},
                    // One strip is enough: the housing is all of the frame right of it.
                    FigureCase{"left_area_only",
                               fake::Display{wide(800), 32, wide(300), std::nullopt},
                               {32, 300, 0.0, 800, 500}},
                    FigureCase{"right_area_only",
                               fake::Display{wide(800), 32, std::nullopt, wide(300)},
                               {32, 0.0, 300, 800, 500}},
                    // Zero-wide strips do not count as a housing (strictly greater than 0).
                    FigureCase{"zero_wide_areas",
                               fake::Display{wide(800), 32, wide(0), wide(0)},
                               {32, 0.0, 0.0, 800, 0.0}},
                    // Stored unchanged, never clamped at 0.
                    FigureCase{"areas_wider_than_frame",
                               fake::Display{wide(100), 32, wide(60), wide(60)},
                               {32, 60, 60, 100, -20}},
                    // Left to right: one ulp above the double nearest 99.8.
                    FigureCase{"subtraction_order",
                               fake::Display{wide(100), 32, wide(0.1), wide(0.1)},
                               {32, 0.1, 0.1, 100, 99.80000000000001}},
                    // A NaN strip is not greater than 0.
                    FigureCase{"nan_left_zero_right",
                               fake::Display{wide(800), 32, wide(kNaN), wide(0)},
                               {32, kNaN, 0.0, 800, 0.0}},
                    // Widths come from CGRectGetWidth, which standardizes the rectangle.
                    FigureCase{"negative_widths",
                               fake::Display{wide(-800), 32, wide(-300), wide(-300)},
                               {32, 300, 300, 800, 200}},
                    FigureCase{"figures_kept_as_reported",
                               fake::Display{wide(1512), kNaN, wide(-0.0), wide(0.25)},
                               {kNaN, 0.0, 0.25, 1512, 1511.75}}),
    [](const auto& info) { return info.param.what; });

TEST(MeasureNotch, SubtractsOneStripAtATime) {
    // Guards the fixture above: the other grouping gives a different last bit.
    EXPECT_NE(99.80000000000001, 100 - (0.1 + 0.1));
    EXPECT_EQ((100 - 0.1) - 0.1, 99.80000000000001);
}

struct OrderCase {
    const char* what;
    std::optional<fake::Display> display;
    Calls calls;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.what; }

class MeasureNotchOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(MeasureNotchOrder, AsksTheChosenDisplayInOrder) {
    measure(GetParam().display);
    EXPECT_EQ(fake::calls(), GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MeasureNotchOrder,
    testing::Values(OrderCase{"no_screen_asks_nothing", std::nullopt, {}},
                    OrderCase{"both_areas",
                              fake::Display{wide(800), 32, wide(300), wide(299)},
                              {"mainScreen", "safeAreaInsets main", "auxiliaryTopLeftArea main",
                               "CGRectGetWidth 300", "auxiliaryTopRightArea main",
                               "CGRectGetWidth 299", "frame main", "CGRectGetWidth 800"}},
                    // An absent area is 0 without a width query; a zero-wide one is still measured.
                    OrderCase{"absent_and_empty_areas",
                              fake::Display{wide(800), 32, std::nullopt, wide(0)},
                              {"mainScreen", "safeAreaInsets main", "auxiliaryTopLeftArea main",
                               "auxiliaryTopRightArea main", "CGRectGetWidth 0", "frame main",
                               "CGRectGetWidth 800"}}),
    [](const auto& info) { return info.param.what; });

}  // namespace
