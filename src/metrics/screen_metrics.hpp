#pragma once
#include "display/display.hpp"

namespace metrics {

using display::CGFloat;

// The figures of one run, in points, written once each in field order.
// Every figure the platform does not deliver stays positive zero.
struct ScreenMetrics {
    display::Screen* screen = nullptr;  // the chosen display, held to the end; or none
    CGFloat top = 0.0;                  // top safe-area inset
    CGFloat left = 0.0;                 // width of the strip left of the housing
    CGFloat right = 0.0;                // width of the strip right of the housing
    CGFloat frameWidth = 0.0;
    CGFloat notchWidth = 0.0;  // width of the camera housing
};

// Fills every figure after `screen` from the chosen display; with no display, asks nothing.
void measureNotch(ScreenMetrics& metrics);

}  // namespace metrics
