#include <csignal>
#include <cstdio>

#include "report/report_line.hpp"

namespace report {

void writeReportLine(std::string_view line) {
    // NOTE: a caller that reads only part of our output (`| head -c0`, a status
    // bar that timed out) closes the pipe; SIGPIPE would then kill us with
    // status 141 during the exit flush. A file-size limit (`ulimit -f`) would
    // likewise kill us with SIGXFSZ. Ignored, the failed write is just dropped.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

}  // namespace report
