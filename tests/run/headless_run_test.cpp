// The shipped binary where it is the display-less stand-in: built only then, since
// an AppKit build prints whatever displays its machine has.
#include <gtest/gtest.h>

#include "process.hpp"
#include "run_checks.hpp"

namespace {

TEST(HeadlessRun, PrintsTheNoDisplayLine) {
    const process::Outcome outcome = process::run(NOTCHPROBE, {"notchprobe"}, {});
    run_checks::expectClean(outcome);
    EXPECT_EQ(outcome.out, run_checks::kNoDisplayLine);
}

}  // namespace
