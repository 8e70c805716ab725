#pragma once
// Checks shared by the tests that run a whole notchprobe process.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "process.hpp"

namespace run_checks {

// What every run prints when no display can be chosen.
inline constexpr const char* kNoDisplayLine = "{\"top\":0.0,\"notchWidth\":0.0}\n";

// Requires a normal exit with status 0 and nothing on standard error.
inline void expectClean(const process::Outcome& outcome) {
    EXPECT_TRUE(outcome.exited) << "killed by signal " << outcome.status;
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
}

// What macOS itself writes to standard error in a process without a window-server
// session (over SSH with nobody logged in at the console, as another user, as a
// launchd daemon); the tool never writes there.
inline constexpr const char* kNoWindowServerNote =
    "_RegisterApplication(), FAILED TO establish the default connection to the "
    "WindowServer, _CGSDefaultConnection() is NULL.\n";

// As expectClean, for the shipped binary, which may run without a window-server
// session, as the tests may over SSH: standard error may then hold macOS's note alone.
inline void expectShippedClean(process::Outcome outcome) {
    if (outcome.err == kNoWindowServerNote) outcome.err.clear();
    expectClean(outcome);
}

// Returns whether `out` is exactly one report line, whatever the display's figures:
// {"top":N,"notchWidth":N} and a line feed, each N a JSON number with a point, or null.
inline bool isReportLine(const std::string& out) {
    static const std::string number = R"((-?(0|[1-9][0-9]*)\.[0-9]+(e-?[1-9][0-9]*)?|null))";
    static const std::regex shape(R"(\{"top":)" + number + R"(,"notchWidth":)" + number +
                                  R"(\}\n)");
    return std::regex_match(out, shape);
}

}  // namespace run_checks
