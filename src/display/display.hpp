#pragma once
// The display boundary: the only way the tool learns about displays.
// Exactly one platform file defines these (appkit.mm on macOS, headless.cpp
// elsewhere, or a test double); the build picks it at link time.
#include <cstddef>
#include <optional>

namespace display {

// clang-format off
using CGFloat = double;
struct CGPoint { CGFloat x; CGFloat y; };
struct CGSize { CGFloat width; CGFloat height; };
struct CGRect { CGPoint origin; CGSize size; };
struct NSEdgeInsets { CGFloat top; CGFloat left; CGFloat bottom; CGFloat right; };
// clang-format on

struct Screen;      // one display; the platform owns it
struct ScreenList;  // the platform's ordered list of displays

// Returns the ordered display list, held for the caller; never null.
ScreenList* screens();
// Returns the number of displays in `list`; requires a held list.
std::size_t screenCount(ScreenList* list);
// Returns the display at `index`, now held for the caller; requires index < screenCount(list).
Screen* screenAt(ScreenList* list, std::size_t index);
// Lets go of a list returned by screens().
void release(ScreenList* list);
// Lets go of a display returned by screenAt() or mainScreen().
void release(Screen* screen);
// Returns the main display, held for the caller, or nullptr when there is none.
Screen* mainScreen();
// Returns the display's frame in global screen coordinates; requires a held display.
CGRect frame(Screen* screen);
// Returns the display's safe-area insets; requires a held display.
NSEdgeInsets safeAreaInsets(Screen* screen);
// Returns the unobscured strip left of the camera housing, or nothing; requires a held display.
std::optional<CGRect> auxiliaryTopLeftArea(Screen* screen);
// Returns the unobscured strip right of the camera housing, or nothing; requires a held display.
std::optional<CGRect> auxiliaryTopRightArea(Screen* screen);
// Returns the width of the standardized rectangle, never negative.
CGFloat CGRectGetWidth(CGRect rect);

// Returns the display to measure, held for the caller, or nullptr:
// the first listed display whose frame origin is exactly (0, 0), else the main screen.
Screen* selectScreen();

}  // namespace display
