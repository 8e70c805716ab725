/*
 * Builds the JSON line in a single buffer: each step returns the end of what it wrote, and the
 * next step starts there.
 */
#include "report/report_line.hpp"

#include <cstring>

namespace report {

namespace {

template <std::size_t N>
char* append(char* out, const char (&piece)[N]) {
    // N counts the literal's closing NUL, which must stay out of the line.
    std::memcpy(out, piece, N - 1);
    return out + (N - 1);
}

}  // namespace

ReportLine formatReportLine(CGFloat top, CGFloat notchWidth) {
    ReportLine line;
    char* out = append(line.bytes, "{\"top\":");
    out = formatNumber(top, out);
    out = append(out, ",\"notchWidth\":");
    out = formatNumber(notchWidth, out);
    out = append(out, "}");
    line.size = static_cast<std::size_t>(out - line.bytes);
    return line;
}

}  // namespace report
