#include "display/display.hpp"

namespace display {

Screen* selectScreen() {
    ScreenList* list = screens();
    const std::size_t count = screenCount(list);
    for (std::size_t i = 0; i < count; ++i) {
        Screen* candidate = screenAt(list, i);
        const CGRect bounds = frame(candidate);
        // Exact comparison on purpose: -0.0 qualifies, NaN and near-zero never do.
        if (bounds.origin.x == 0 && bounds.origin.y == 0) {
            release(list);
            return candidate;
        }
        release(candidate);
    }
    // The list is let go of before mainScreen is asked, an empty list included.
    release(list);
    return mainScreen();
}

}  // namespace display
