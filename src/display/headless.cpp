// The platform where no window server can be reached: no displays at all,
// which is what AppKit reports to a process without one.
#include <cmath>

#include "display/display.hpp"

namespace display {

struct ScreenList {};

namespace {
ScreenList noDisplays;
}

ScreenList* screens() { return &noDisplays; }
std::size_t screenCount(ScreenList*) { return 0; }
Screen* screenAt(ScreenList*, std::size_t) { return nullptr; }
void release(ScreenList*) {}
void release(Screen*) {}
Screen* mainScreen() { return nullptr; }
CGRect frame(Screen*) { return {}; }
NSEdgeInsets safeAreaInsets(Screen*) { return {}; }
std::optional<CGRect> auxiliaryTopLeftArea(Screen*) { return std::nullopt; }
std::optional<CGRect> auxiliaryTopRightArea(Screen*) { return std::nullopt; }
CGFloat CGRectGetWidth(CGRect rect) { return std::fabs(rect.size.width); }

}  // namespace display
