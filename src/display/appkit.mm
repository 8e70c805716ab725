// The display boundary over AppKit. Handles are the NSScreen and NSArray objects
// themselves, retained and released by hand (built with -fno-objc-arc).
#import <AppKit/AppKit.h>

#include "display/display.hpp"

// NOTE: the build's -Werror=unguarded-availability-new keeps the macOS 12 properties
// below from an older deployment target, but only where this project's flags are
// used. The floor is also checked here, against the target that clang and the SDK
// carry, so that any build compiling this file without those flags still stops.
#if (defined(__ENVIRONMENT_MAC_OS_X_VERSION_MIN_REQUIRED__) &&  \
     __ENVIRONMENT_MAC_OS_X_VERSION_MIN_REQUIRED__ < 120000) || \
    (defined(__MAC_OS_X_VERSION_MIN_REQUIRED) && __MAC_OS_X_VERSION_MIN_REQUIRED < 120000)
#error "notchprobe needs a deployment target of macOS 12.0 or later (CMAKE_OSX_DEPLOYMENT_TARGET)"
#endif

namespace display {

namespace {

NSArray* objc(ScreenList* list) { return reinterpret_cast<NSArray*>(list); }
NSScreen* objc(Screen* screen) { return reinterpret_cast<NSScreen*>(screen); }

CGRect fromNSRect(NSRect r) { return {{r.origin.x, r.origin.y}, {r.size.width, r.size.height}}; }

// NOTE: AppKit reports "no auxiliary area" as NSZeroRect, not as an optional.
std::optional<CGRect> areaOrNothing(NSRect r) {
    if (r.origin.x == 0 && r.origin.y == 0 && r.size.width == 0 && r.size.height == 0)
        return std::nullopt;
    return fromNSRect(r);
}

}  // namespace

// NOTE: each function drains its own pool. The tool has no run loop and no pool of
// its own, so anything AppKit autoreleases inside a getter would otherwise leak.

ScreenList* screens() {
    // NOTE: the array is autoreleased; retaining it inside our own pool keeps it
    // past the drain without leaving anything in a pool we do not own.
    @autoreleasepool {
        return reinterpret_cast<ScreenList*>([[NSScreen screens] retain]);
    }
}

std::size_t screenCount(ScreenList* list) {
    @autoreleasepool {
        return [objc(list) count];
    }
}

Screen* screenAt(ScreenList* list, std::size_t index) {
    @autoreleasepool {
        return reinterpret_cast<Screen*>([[objc(list) objectAtIndex:index] retain]);
    }
}

void release(ScreenList* list) {
    @autoreleasepool {
        [objc(list) release];
    }
}

void release(Screen* screen) {
    @autoreleasepool {
        [objc(screen) release];
    }
}

Screen* mainScreen() {
    @autoreleasepool {
        return reinterpret_cast<Screen*>([[NSScreen mainScreen] retain]);  // nil stays nullptr
    }
}

CGRect frame(Screen* screen) {
    @autoreleasepool {
        return fromNSRect([objc(screen) frame]);
    }
}

NSEdgeInsets safeAreaInsets(Screen* screen) {
    @autoreleasepool {
        const ::NSEdgeInsets insets = [objc(screen) safeAreaInsets];
        return {insets.top, insets.left, insets.bottom, insets.right};
    }
}

std::optional<CGRect> auxiliaryTopLeftArea(Screen* screen) {
    @autoreleasepool {
        return areaOrNothing([objc(screen) auxiliaryTopLeftArea]);
    }
}

std::optional<CGRect> auxiliaryTopRightArea(Screen* screen) {
    @autoreleasepool {
        return areaOrNothing([objc(screen) auxiliaryTopRightArea]);
    }
}

CGFloat CGRectGetWidth(CGRect rect) {
    return ::CGRectGetWidth(
        ::CGRectMake(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height));
}

}  // namespace display
