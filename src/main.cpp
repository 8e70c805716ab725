// notchprobe: prints the chosen display's top safe-area inset and the width of
// its camera housing as one line of JSON, then exits 0.
#include "display/display.hpp"
#include "metrics/screen_metrics.hpp"
#include "report/report_line.hpp"

namespace {

// The run's record. NOTE: process-wide, not in main's frame: the chosen display is
// held until the process ends, and leak checkers (`leaks --atExit`, memcheck) look
// for it only in memory that outlives main.
constinit metrics::ScreenMetrics run;

}  // namespace

// Arguments and environment are not read: the line depends on the displays alone.
int main() {
    report::guardStandardDescriptors();
    run.screen = display::selectScreen();
    metrics::measureNotch(run);
    report::writeReportLine(report::formatReportLine(run.top, run.notchWidth).text());
    return 0;
}
