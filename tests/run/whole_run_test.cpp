// Whole runs of the real main(): the shipped notchprobe, and the same main linked
// against the scripted platform. Each checks the bytes written, the exit status and
// an empty standard error. Nothing here assumes which displays the machine has.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "process.hpp"
#include "run_checks.hpp"

namespace {

using process::Outcome;
using process::Stdout;
using run_checks::expectClean;
using run_checks::expectShippedClean;
using run_checks::isReportLine;
using run_checks::kNoDisplayLine;
using Calls = std::vector<std::string>;

constexpr const char* kNotched = "frame=0,0,800,500 top=32 left=0,468,300,32 right=500,468,300,32";

struct ScriptCase {
    const char* what;
    const char* screens;
    const char* main;  // nullptr: no main screen
    const char* bytes;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.what; }

class ScriptedRun : public testing::TestWithParam<ScriptCase> {};

Outcome runScripted(const char* screens, const char* main, std::vector<std::string> env = {},
                    Stdout mode = Stdout::Captured) {
    env.push_back(std::string("NOTCHPROBE_FAKE_SCREENS=") + screens);
    if (main) env.push_back(std::string("NOTCHPROBE_FAKE_MAIN=") + main);
    return process::run(SCRIPTED_NOTCHPROBE, {"notchprobe"}, env, mode);
}

TEST_P(ScriptedRun, WritesExactlyTheLine) {
    const ScriptCase& c = GetParam();
    const Outcome outcome = runScripted(c.screens, c.main);
    expectClean(outcome);
    EXPECT_EQ(outcome.out, c.bytes);
    EXPECT_TRUE(isReportLine(outcome.out));  // the shape the shipped-binary tests rely on
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptedRun,
    testing::Values(
        ScriptCase{"no_display", "", nullptr, kNoDisplayLine},
        ScriptCase{"notched", kNotched, nullptr, "{\"top\":32.0,\"notchWidth\":200.0}\n"},
        ScriptCase{"fractional",
                   "frame=0,0,1512,982 top=37.5 left=0,950,655.875,32 right=856.125,950,655.875,32",
                   nullptr, "{\"top\":37.5,\"notchWidth\":200.25}\n"},
        ScriptCase{"strips_wider_than_frame",
                   "frame=0,0,100,50 top=32 left=0,0,60,32 right=40,0,60,32", nullptr,
                   "{\"top\":32.0,\"notchWidth\":-20.0}\n"},
        ScriptCase{"last_bit_kept", "frame=0,0,100,50 top=32 left=0,0,0.1,32 right=99.9,0,0.1,32",
                   nullptr, "{\"top\":32.0,\"notchWidth\":99.80000000000001}\n"},
        // Menu bar moved to an external display: it holds the origin and has no
        // housing, so the notched 14-inch MacBook Pro beside it is passed over.
        ScriptCase{"external_at_origin",
                   "frame=1920,0,1512,982 top=32 left=1920,950,663,32 right=2768,950,664,32;"
                   "frame=0,0,1920,1080 top=0",
                   nullptr, "{\"top\":0.0,\"notchWidth\":0.0}\n"},
        ScriptCase{"main_screen_when_none_at_origin", "frame=10,0,800,500",
                   "frame=0,0,1512,982 top=32 left=0,950,663,32 right=848,950,664,32",
                   "{\"top\":32.0,\"notchWidth\":185.0}\n"},
        ScriptCase{"none_at_origin_and_no_main", "frame=0,1,800,500;frame=1,0,800,500", nullptr,
                   kNoDisplayLine}),
    [](const auto& info) { return info.param.what; });

Calls readLines(const std::string& path) {
    std::ifstream in(path);
    Calls lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

Calls callsOf(const char* screens) {
    // Named for the test, so that tests run side by side never share a log.
    const std::string log = testing::TempDir() + "notchprobe_calls_" +
                            testing::UnitTest::GetInstance()->current_test_info()->name();
    expectClean(runScripted(screens, nullptr, {"NOTCHPROBE_FAKE_LOG=" + log}));
    Calls calls = readLines(log);
    std::remove(log.c_str());
    return calls;
}

TEST(ScriptedRunCalls, ChosenDisplayIsAskedForItsFrameAgain) {
    EXPECT_EQ(
        callsOf(kNotched),
        (Calls{"screens", "screenCount", "screenAt 0", "frame 0", "release list",
               "safeAreaInsets 0", "auxiliaryTopLeftArea 0", "CGRectGetWidth 300",
               "auxiliaryTopRightArea 0", "CGRectGetWidth 300", "frame 0", "CGRectGetWidth 800"}));
}

TEST(ScriptedRunCalls, NoDisplayMeansNoFurtherCalls) {
    EXPECT_EQ(callsOf("frame=0,1,800,500"),
              (Calls{"screens", "screenCount", "screenAt 0", "frame 0", "release 0", "release list",
                     "mainScreen"}));
}

// Started without stdout (and stderr), the tool must not let a file that the platform
// opens become its stdout: that file would receive the line.
TEST(ScriptedRunDescriptors, ClosedStdoutNeverLandsInAPlatformFile) {
    const std::string file = testing::TempDir() + "notchprobe_platform_file";
    for (Stdout mode : {Stdout::Closed, Stdout::ClosedWithStderr}) {
        SCOPED_TRACE(static_cast<int>(mode));
        std::remove(file.c_str());
        const Outcome outcome =
            runScripted(kNotched, nullptr, {"NOTCHPROBE_FAKE_OPENS=" + file}, mode);
        EXPECT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.status, 0);
        struct stat opened{};
        ASSERT_EQ(stat(file.c_str(), &opened), 0) << "the platform never opened its file";
        EXPECT_EQ(opened.st_size, 0);
    }
    std::remove(file.c_str());
}

// The shape check the shipped-binary tests rest on must reject near misses.
TEST(ReportLineShape, RejectsNearMisses) {
    for (const char* out :
         {"{\"top\":32,\"notchWidth\":200.0}\n",        // no decimal point
          "{\"top\":32.0,\"notchWidth\":200.0}",        // no line feed
          "{\"top\":32.0, \"notchWidth\":200.0}\n",     // white space
          "{\"notchWidth\":200.0,\"top\":32.0}\n",      // members swapped
          "{\"top\":\"32.0\",\"notchWidth\":200.0}\n",  // quoted number
          "{\"top\":032.0,\"notchWidth\":200.0}\n",     // leading zero
          "{\"top\":0.0,\"notchWidth\":0.0}\n{\"top\":0.0,\"notchWidth\":0.0}\n", ""}) {
        EXPECT_FALSE(isReportLine(out)) << out;
    }
    EXPECT_TRUE(isReportLine("{\"top\":-0.0,\"notchWidth\":1.0e-7}\n"));
    EXPECT_TRUE(isReportLine("{\"top\":null,\"notchWidth\":5.0e15}\n"));
}

// The shipped binary, whatever displays this machine has: no arguments, no
// environment and no unwritable stdout changes what it does.
TEST(ShippedRun, ArgumentsAndEnvironmentChangeNothing) {
    const Outcome plain = process::run(NOTCHPROBE, {"notchprobe"}, {});
    expectShippedClean(plain);
    ASSERT_TRUE(isReportLine(plain.out)) << plain.out;

    const std::vector<std::vector<std::string>> argumentLists = {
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
        for (const auto& env :
             {std::vector<std::string>{},
              {"LC_ALL=de_DE.UTF-8", "LANG=fr_FR", "DISPLAY=:0", "HOME=/nonexistent"}}) {
            const Outcome outcome = process::run(NOTCHPROBE, args, env);
            expectShippedClean(outcome);
            EXPECT_EQ(outcome.out, plain.out) << args.size() << " arguments";
        }
    }
}

TEST(ShippedRun, UnwritableOutputStillExitsZeroSilently) {
    for (Stdout mode : {Stdout::Closed, Stdout::Full, Stdout::BrokenPipe, Stdout::SizeLimited}) {
        SCOPED_TRACE(static_cast<int>(mode));
        if (mode == Stdout::Full && access("/dev/full", W_OK) != 0) continue;  // Linux only
        const Outcome outcome = process::run(NOTCHPROBE, {"notchprobe"}, {}, mode);
        expectShippedClean(outcome);
        EXPECT_EQ(outcome.out, "");  // a file-size limit of 0 lets no byte through
    }
}

// The files that catch a run's output go where TMPDIR says, as the tests' other files
// do; a folder that cannot hold them fails the test by name instead of crashing it.
TEST(ProcessFiles, FollowTmpdir) {
    const char* given = std::getenv("TMPDIR");
    const bool hadTmpdir = given;
    const std::string saved = given ? given : "";
    const std::string usable = saved.empty() ? "/tmp" : saved;
    struct Case {
        std::string tmpdir;
        bool usable;
    };
    for (const Case& c : {Case{"/nonexistent/notchprobe-tmp", false},
                          Case{usable + "/", true}}) {  // macOS's TMPDIR ends in a slash
        SCOPED_TRACE(c.tmpdir);
        setenv("TMPDIR", c.tmpdir.c_str(), 1);
        try {
            const Outcome outcome = process::run(NOTCHPROBE, {"notchprobe"}, {});
            EXPECT_TRUE(c.usable) << "ran with its files somewhere other than TMPDIR";
            expectShippedClean(outcome);
        } catch (const std::runtime_error& e) {
            EXPECT_FALSE(c.usable) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.tmpdir), std::string::npos) << e.what();
        }
    }
    hadTmpdir ? setenv("TMPDIR", saved.c_str(), 1) : unsetenv("TMPDIR");
}

}  // namespace
