// CoreGraphics' display calls answered by the X server, for coregraphics_check.mm on
// Linux: the session exists while the display opens, each X screen is an active
// display that mirrors none, and the default screen is the main display, at the
// origin with the screen's size (GNUstep's points are X's pixels).
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Sessions handed out and not yet released, checked when the process ends.
int heldSessions = 0;

void checkSessionsReleased() {
    if (heldSessions == 0) return;
    std::fprintf(stderr, "%d session dictionaries never released\n", heldSessions);
    std::fflush(nullptr);  // _Exit flushes nothing, and the check's line is still buffered
    std::_Exit(1);
}

// Returns the X screen for a display ID, or -1 with no such screen; closes nothing.
int screenOf(Display* x, CGDirectDisplayID display) {
    const int screen = int(display) - 1;
    return screen >= 0 && screen < ScreenCount(x) ? screen : -1;
}

}  // namespace

extern "C" {

CFDictionaryRef CGSessionCopyCurrentDictionary(void) {
    Display* x = XOpenDisplay(nullptr);
    if (!x) return nullptr;
    if (heldSessions++ == 0) std::atexit(checkSessionsReleased);
    return reinterpret_cast<CFDictionaryRef>(x);
}

void CFRelease(CFTypeRef session) {
    --heldSessions;
    XCloseDisplay(static_cast<Display*>(const_cast<void*>(session)));
}

CGError CGGetActiveDisplayList(uint32_t maxDisplays, CGDirectDisplayID* activeDisplays,
                               uint32_t* displayCount) {
    Display* x = XOpenDisplay(nullptr);
    if (!x) return 1000;  // kCGErrorFailure
    const uint32_t screens = uint32_t(ScreenCount(x));
    const uint32_t main = uint32_t(DefaultScreen(x));
    *displayCount = screens;
    if (activeDisplays) {
        uint32_t n = 0;  // the main display first, then the others in X's order
        for (uint32_t i = 0; i < screens && n < maxDisplays; ++i)
            activeDisplays[n++] = ((main + i) % screens) + 1;
        *displayCount = n;
    }
    XCloseDisplay(x);
    return kCGErrorSuccess;
}

CGDirectDisplayID CGMainDisplayID(void) {
    Display* x = XOpenDisplay(nullptr);
    if (!x) return kCGNullDirectDisplay;
    const CGDirectDisplayID main = CGDirectDisplayID(DefaultScreen(x)) + 1;
    XCloseDisplay(x);
    return main;
}

CGRect CGDisplayBounds(CGDirectDisplayID display) {
    CGRect bounds = CGRectMake(0, 0, 0, 0);
    if (Display* x = XOpenDisplay(nullptr)) {
        if (const int screen = screenOf(x, display); screen >= 0)
            bounds = CGRectMake(0, 0, DisplayWidth(x, screen), DisplayHeight(x, screen));
        XCloseDisplay(x);
    }
    return bounds;
}

CGDirectDisplayID CGDisplayMirrorsDisplay(CGDirectDisplayID) { return kCGNullDirectDisplay; }

}  // extern "C"
