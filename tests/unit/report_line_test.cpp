/*
 * Runs formatReportLine over pairs of figures and compares each result with the full expected
 * text, byte for byte. The expected lines have no trailing newline.
 */
#include "report/report_line.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct Case {
    const char* what;
    double top, notchWidth;
    const char* line;
};

TEST(FormatReportLine, WholeLines) {
    // The "last bit kept" width is left as a subtraction so that it carries the rounding of double
    // arithmetic: the result is 99.80000000000001, not 99.8.
    const Case cases[] = {
        {"no display", 0.0, 0.0, R"({"top":0.0,"notchWidth":0.0})"},
        {"14-inch MacBook Pro", 32, 185, R"({"top":32.0,"notchWidth":185.0})"},
        {"fractional figures", 37.5, 200.25, R"({"top":37.5,"notchWidth":200.25})"},
        {"strips wider than frame", 32, -20, R"({"top":32.0,"notchWidth":-20.0})"},
        {"last bit kept", 32, (100 - 0.1) - 0.1, R"({"top":32.0,"notchWidth":99.80000000000001})"},
        // A platform NaN must not break the caller's JSON parser.
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 0.0,
         R"({"top":null,"notchWidth":0.0})"},
        {"longest", -1.7976931348623157e308, -2.2250738585072014e-308,
         R"({"top":-1.7976931348623157e308,"notchWidth":-2.2250738585072014e-308})"},
    };
    for (const Case& c : cases) {
        const report::ReportLine line = report::formatReportLine(c.top, c.notchWidth);
        EXPECT_EQ(line.text(), c.line) << c.what;
        // The "longest" case presses hardest on this bound with 69 characters: two negative
        // 17-digit figures with three-digit exponents.
        EXPECT_LE(line.size, report::kMaxLineLength) << c.what;
    }
}

}  // namespace
