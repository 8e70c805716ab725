#pragma once
#include <cstddef>
#include <string_view>

#include "report/format_number.hpp"

namespace report {

// {"top":<number>,"notchWidth":<number>} at its longest.
inline constexpr std::size_t kMaxLineLength = 22 + 2 * kMaxNumberLength;

// One finished report line, without its line feed; built whole before any byte is written.
struct ReportLine {
    char bytes[kMaxLineLength];
    std::size_t size;

    std::string_view text() const { return {bytes, size}; }
};

// Returns {"top":<top>,"notchWidth":<notchWidth>}, both numbers as formatNumber writes them.
ReportLine formatReportLine(CGFloat top, CGFloat notchWidth);

// Opens /dev/null on whichever of descriptors 0, 1 and 2 is closed, so that no file
// opened later can take their place; call before anything else opens a file.
void guardStandardDescriptors();

// Hands `line` and one line feed to the buffered standard output, which the
// process exit flushes; never fails, never reports, never writes elsewhere.
void writeReportLine(std::string_view line);

}  // namespace report
