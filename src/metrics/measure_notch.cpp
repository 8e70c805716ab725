#include "metrics/screen_metrics.hpp"

namespace metrics {

namespace {

CGFloat widthOf(const std::optional<display::CGRect>& area) {
    return area ? display::CGRectGetWidth(*area) : 0.0;
}

}  // namespace

void measureNotch(ScreenMetrics& m) {
    if (m.screen == nullptr) return;  // every figure stays positive zero
    m.top = display::safeAreaInsets(m.screen).top;
    m.left = widthOf(display::auxiliaryTopLeftArea(m.screen));
    m.right = widthOf(display::auxiliaryTopRightArea(m.screen));
    // Asked afresh: the frame seen while choosing may be stale by now.
    m.frameWidth = display::CGRectGetWidth(display::frame(m.screen));
    // Strict tests: a NaN or zero-wide strip means no housing. Subtracting
    // one strip at a time keeps the last bit callers have always seen.
    if (m.left > 0 || m.right > 0) m.notchWidth = (m.frameWidth - m.left) - m.right;
}

}  // namespace metrics
