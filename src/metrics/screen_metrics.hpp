#pragma once
#include "display/display.hpp"

namespace metrics {

using display::CGFloat;

// The figures of one run, in points, written once each in field order.
// Every figure the platform does not deliver stays positive zero.
struct ScreenMetrics {
    // The chosen display, held to the end; or none. NOTE: volatile, so that a record
    // that lives until exit keeps the display reachable there for leak checkers,
    // even where an optimiser sees the pointer never read again after measuring.
    display::Screen* volatile screen = nullptr;
    CGFloat top = 0.0;    // top safe-area inset
    CGFloat left = 0.0;   // width of the strip left of the housing
    CGFloat right = 0.0;  // width of the strip right of the housing
    CGFloat frameWidth = 0.0;
    CGFloat notchWidth = 0.0;  // width of the camera housing
};

// Fills every figure after `screen` from the chosen display; with no display, asks nothing.
void measureNotch(ScreenMetrics& metrics);

}  // namespace metrics
