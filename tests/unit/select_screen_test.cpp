#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "display/display.hpp"
#include "fake_display.hpp"

namespace {

using Calls = std::vector<std::string>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

fake::Display at(double x, double y, double width = 1512, double height = 982) {
    return {{{x, y}, {width, height}}, 0, std::nullopt, std::nullopt};
}

// Chooses with `script`, then checks that only the chosen display is still held
// and that the boundary saw no misuse. Returns the chosen display's log name.
std::string choose(const fake::Script& script) {
    fake::play(script);
    display::Screen* chosen = display::selectScreen();
    const std::string name = fake::nameOf(chosen);
    EXPECT_EQ(fake::faults(), Calls{});
    EXPECT_EQ(fake::heldNow(), chosen ? Calls{name} : Calls{}) << "list or unchosen display leaked";
    return name;
}

struct OrderCase {
    const char* what;
    fake::Script script;
    const char* chosen;
    Calls calls;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.what; }

class SelectScreenOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(SelectScreenOrder, AsksOnlyWhatTheChoiceNeedsAndLetsGoOfTheRest) {
    const OrderCase& c = GetParam();
    EXPECT_EQ(choose(c.script), c.chosen);
    EXPECT_EQ(fake::calls(), c.calls);
}

// NOTE: the table is a named function, not literals inside the macro: gtest's macro
// expands its arguments a second time in a dead branch, and GCC 12 at -O3 then
// warns that the vectors of those never-built temporaries may be uninitialized.
std::vector<OrderCase> orderCases() {
    return {// The first display at the origin wins; later ones are never taken.
            OrderCase{"first_at_origin_wins",
                      {{at(1920, 0), at(0, 0), at(0, 0)}, std::nullopt, std::nullopt},
                      "1",
                      {"screens", "screenCount", "screenAt 0", "frame 0", "release 0", "screenAt 1",
                       "frame 1", "release list"}},
            OrderCase{"single_display_at_origin",
                      {{at(0, 0)}, std::nullopt, std::nullopt},
                      "0",
                      {"screens", "screenCount", "screenAt 0", "frame 0", "release list"}},
            // The empty list is still let go of, and before mainScreen is asked.
            OrderCase{"empty_list_falls_to_main",
                      {{}, std::nullopt, at(0, 0)},
                      "main",
                      {"screens", "screenCount", "release list", "mainScreen"}},
            OrderCase{"empty_list_and_no_main",
                      {{}, std::nullopt, std::nullopt},
                      "null",
                      {"screens", "screenCount", "release list", "mainScreen"}},
            // Both members must be 0; the main screen is then taken untested, even a rejected one.
            OrderCase{"none_qualifies_main_is_taken_untested",
                      {{at(0, 1), at(1, 0)}, 1, std::nullopt},
                      "1",
                      {"screens", "screenCount", "screenAt 0", "frame 0", "release 0", "screenAt 1",
                       "frame 1", "release 1", "release list", "mainScreen"}},
            OrderCase{"none_qualifies_and_no_main",
                      {{at(-1512, 0), at(1512, 900)}, std::nullopt, std::nullopt},
                      "null",
                      {"screens", "screenCount", "screenAt 0", "frame 0", "release 0", "screenAt 1",
                       "frame 1", "release 1", "release list", "mainScreen"}}};
}

INSTANTIATE_TEST_SUITE_P(Cases, SelectScreenOrder, testing::ValuesIn(orderCases()),
                         [](const auto& info) { return info.param.what; });

struct OriginCase {
    const char* what;
    fake::Display display;
    bool qualifies;
};

void PrintTo(const OriginCase& c, std::ostream* os) { *os << c.what; }

class SelectScreenOrigin : public testing::TestWithParam<OriginCase> {};

// The display under test is listed alone; an unlisted main screen catches a rejection.
TEST_P(SelectScreenOrigin, QualifiesOnlyAtExactlyZeroZero) {
    const OriginCase& c = GetParam();
    EXPECT_EQ(choose({{c.display}, std::nullopt, at(0, 0)}), c.qualifies ? "0" : "main");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SelectScreenOrigin,
    testing::Values(OriginCase{"zero_zero", at(0, 0), true},
                    OriginCase{"negative_zero_x", at(-0.0, 0.0), true},  // IEEE equality: -0 == 0
                    OriginCase{"negative_zero_y", at(0.0, -0.0), true},
                    OriginCase{"nan_x", at(kNaN, 0), false},  // NaN equals nothing
                    OriginCase{"nan_y", at(0, kNaN), false},
                    OriginCase{"tiny_positive_x", at(1e-9, 0), false},  // no tolerance
                    OriginCase{"tiny_negative_x", at(-1e-9, 0), false},
                    OriginCase{"tiny_y", at(0, 1e-9), false},
                    OriginCase{"only_x_zero", at(0, 1), false},
                    OriginCase{"only_y_zero", at(1, 0), false},
                    OriginCase{"zero_size", at(0, 0, 0, 0), true},  // only the origin counts
                    OriginCase{"negative_size", at(0, 0, -1512, -982), true},
                    OriginCase{"nan_size", at(0, 0, kNaN, kNaN), true}),
    [](const auto& info) { return info.param.what; });

}  // namespace
