// Whole runs of the real main(): the headless notchprobe as shipped, and the same
// main linked against the scripted platform. Each checks the exact bytes written,
// the exit status and an empty standard error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "process.hpp"

namespace {

using process::Outcome;
using process::Stdout;
using Calls = std::vector<std::string>;

// The newline is part of the expected output. A run that finds no display must write this same
// line, with zeros rather than nothing.
constexpr const char* kNoDisplayLine = "{\"top\":0.0,\"notchWidth\":0.0}\n";

// The meaning of status depends on exited: it is the exit code after a normal exit and the signal
// number otherwise, so the first check explains a failure of the second. The checks are EXPECT, so
// a caller goes on to compare the output even after one fails.
void expectClean(const Outcome& outcome) {
    EXPECT_TRUE(outcome.exited) << "killed by signal " << outcome.status;
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
}

// In screens, a semicolon separates displays and an empty string lists none. The text in main
// describes one display in the same form.
struct ScriptCase {
    const char* what;
    const char* screens;
    const char* main;  // nullptr: no main screen
    const char* bytes;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.what; }

class ScriptedRun : public testing::TestWithParam<ScriptCase> {};

// A null main or an empty log leaves its variable out of the environment altogether, while an
// empty screens is still passed, as an empty value.
Outcome runScripted(const char* screens, const char* main, const std::string& log = {}) {
    std::vector<std::string> env = {std::string("NOTCHPROBE_FAKE_SCREENS=") + screens};
    if (main) env.push_back(std::string("NOTCHPROBE_FAKE_MAIN=") + main);
    if (!log.empty()) env.push_back("NOTCHPROBE_FAKE_LOG=" + log);
    return process::run(SCRIPTED_NOTCHPROBE, {"notchprobe"}, env);
}

TEST_P(ScriptedRun, WritesExactlyTheLine) {
    const ScriptCase& c = GetParam();
    const Outcome outcome = runScripted(c.screens, c.main);
    expectClean(outcome);
    EXPECT_EQ(outcome.out, c.bytes);
}

// The expected width is the frame's width less both strips: "notched" gives 800 - 300 - 300 = 200,
// "fractional" 1512 - 655.875 - 655.875 = 200.25, and overlapping strips go negative, 100 - 60 -
// 60 = -20. In "external_at_origin" the notched display comes first but sits at x = 1920, so its
// 32 must not appear.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptedRun,
    testing::Values(
        ScriptCase{"no_display", "", nullptr, kNoDisplayLine},
        ScriptCase{"notched", "frame=0,0,800,500 top=32 left=0,468,300,32 right=500,468,300,32",
                   nullptr, "{\"top\":32.0,\"notchWidth\":200.0}\n"},
        ScriptCase{"fractional",
                   "frame=0,0,1512,982 top=37.5 left=0,950,655.875,32 right=856.125,950,655.875,32",
                   nullptr, "{\"top\":37.5,\"notchWidth\":200.25}\n"},
        ScriptCase{"strips_wider_than_frame",
                   "frame=0,0,100,50 top=32 left=0,0,60,32 right=40,0,60,32", nullptr,
                   "{\"top\":32.0,\"notchWidth\":-20.0}\n"},
        ScriptCase{"last_bit_kept", "frame=0,0,100,50 top=32 left=0,0,0.1,32 right=99.9,0,0.1,32",
                   nullptr, "{\"top\":32.0,\"notchWidth\":99.80000000000001}\n"},
        // Lid closed: the external display holds the origin and has no housing.
        ScriptCase{"external_at_origin",
                   "frame=1920,0,1512,982 top=32 left=1920,950,656,32 right=2776,950,656,32;"
                   "frame=0,0,1920,1080 top=0",
                   nullptr, "{\"top\":0.0,\"notchWidth\":0.0}\n"},
        ScriptCase{"main_screen_when_none_at_origin", "frame=10,0,800,500",
                   "frame=0,0,1512,982 top=32 left=0,950,656,32 right=856,950,656,32",
                   "{\"top\":32.0,\"notchWidth\":200.0}\n"},
        ScriptCase{"none_at_origin_and_no_main", "frame=0,1,800,500;frame=1,0,800,500", nullptr,
                   kNoDisplayLine}),
    [](const auto& info) { return info.param.what; });

// A file that cannot be opened yields an empty list, so a run that wrote no log fails the
// comparison instead of stopping the test.
Calls readLines(const std::string& path) {
    std::ifstream in(path);
    Calls lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(ScriptedRunCalls, ChosenDisplayIsAskedForItsFrameAgain) {
    const std::string log = testing::TempDir() + "notchprobe_calls.log";
    expectClean(runScripted("frame=0,0,800,500 top=32 left=0,468,300,32 right=500,468,300,32",
                            nullptr, log));
    // The first "frame 0" tests the origin during selection and the second supplies the width of
    // 800. The list is released between them, before the chosen display is measured, and no
    // "release 0" may appear for that display.
    EXPECT_EQ(readLines(log), (Calls{"screens", "screenCount", "screenAt 0", "frame 0",
                                     "release list", "safeAreaInsets 0", "auxiliaryTopLeftArea 0",
                                     "CGRectGetWidth 300", "auxiliaryTopRightArea 0",
                                     "CGRectGetWidth 300", "frame 0", "CGRectGetWidth 800"}));
    // Both log tests use the same path, so a file left here could be read as the next run's calls.
    std::remove(log.c_str());
}

// A frame at y = 1 is rejected, so the display is released, then the list, and only then is the
// main screen asked for. With none set, no inset, strip or width call may follow.
TEST(ScriptedRunCalls, NoDisplayMeansNoFurtherCalls) {
    const std::string log = testing::TempDir() + "notchprobe_calls.log";
    expectClean(runScripted("frame=0,1,800,500", nullptr, log));
    EXPECT_EQ(readLines(log), (Calls{"screens", "screenCount", "screenAt 0", "frame 0", "release 0",
                                     "release list", "mainScreen"}));
    std::remove(log.c_str());
}

// The shipped binary, where no window server is reachable.
TEST(HeadlessRun, ArgumentsAndEnvironmentChangeNothing) {
    const std::vector<std::vector<std::string>> argumentLists = {
        {"notchprobe"},
        {"notchprobe", "--help"},
        {"notchprobe", "-h", "--version", "-v", "--", "-"},
        {"notchprobe", "", ""},
        {"notchprobe", "\xff\xfe\x80", "caf\xc3\xa9", "%s%n"},  // not UTF-8; printf directives
        {"notchprobe", "{\"top\":1}", "> /dev/null"},
#ifdef __linux__
        {},  // no argv[0] at all; macOS refuses to exec that
#endif
        std::vector<std::string>(5000, "--top=99"),
    };
    for (const auto& args : argumentLists) {
        // Every argument list runs under both environments, 16 runs on Linux. The German locale
        // writes a decimal comma, which would show up as 0,0 if the output followed it. Spelling
        // out the first element's type is what lets the second be a bare list.
        for (const auto& env :
             {std::vector<std::string>{},
              {"LC_ALL=de_DE.UTF-8", "LANG=fr_FR", "DISPLAY=:0", "HOME=/nonexistent"}}) {
            const Outcome outcome = process::run(NOTCHPROBE, args, env);
            expectClean(outcome);
            // The count stands in for the arguments, since one list holds 5000 of them.
            EXPECT_EQ(outcome.out, kNoDisplayLine) << args.size() << " arguments";
        }
    }
}

// A process killed by the broken pipe's signal would fail here, because expectClean demands a
// normal exit. The output is not compared, as none can be delivered.
TEST(HeadlessRun, UnwritableOutputStillExitsZeroSilently) {
    for (Stdout mode : {Stdout::Closed, Stdout::Full, Stdout::BrokenPipe}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // Skips this one mode with continue, so that the broken pipe is still tested where
        // /dev/full is missing.
        if (mode == Stdout::Full && access("/dev/full", W_OK) != 0) continue;  // Linux only
        expectClean(process::run(NOTCHPROBE, {"notchprobe"}, {}, mode));
    }
}

}  // namespace
