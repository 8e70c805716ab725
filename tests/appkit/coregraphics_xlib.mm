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

// A connection to the X server named by DISPLAY, closed when it goes; null without one.
// Not copyable: a copy would close the same connection a second time.
struct XConnection {
    Display* const x = XOpenDisplay(nullptr);
    XConnection() = default;
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;
    ~XConnection() {
        if (x) XCloseDisplay(x);
    }
};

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
    const XConnection connection;
    if (!connection.x) return 1000;  // kCGErrorFailure
    const uint32_t screens = uint32_t(ScreenCount(connection.x));
    const uint32_t main = uint32_t(DefaultScreen(connection.x));
    *displayCount = screens;
    if (activeDisplays) {
        uint32_t n = 0;  // the main display first, then the others in X's order
        for (uint32_t i = 0; i < screens && n < maxDisplays; ++i)
            activeDisplays[n++] = ((main + i) % screens) + 1;
        *displayCount = n;
    }
    return kCGErrorSuccess;
}

CGDirectDisplayID CGMainDisplayID(void) {
    const XConnection connection;
    if (!connection.x) return kCGNullDirectDisplay;
    return CGDirectDisplayID(DefaultScreen(connection.x)) + 1;
}

CGRect CGDisplayBounds(CGDirectDisplayID display) {
    const XConnection connection;
    const int screen = int(display) - 1;
    if (!connection.x || screen < 0 || screen >= ScreenCount(connection.x))
        return CGRectMake(0, 0, 0, 0);
    return CGRectMake(0, 0, DisplayWidth(connection.x, screen),
                      DisplayHeight(connection.x, screen));
}

CGDirectDisplayID CGDisplayMirrorsDisplay(CGDirectDisplayID) { return kCGNullDirectDisplay; }

}  // extern "C"
