// Checks on a real window server that the AppKit boundary sees the displays that
// CoreGraphics reports: the screen the tool measures starts at the origin with exactly
// the main display's size, and one screen is listed for each active display that
// mirrors no other.
// Prints one line of what each side saw, whatever the verdict.
// Exits 0 when they agree, 1 when they do not, and 77 (a skip) where the process has
// no window-server session or CoreGraphics reports no display.
// NOTE: AppKit's header only for the CoreGraphics declarations it brings along; the
// screens are reached through the boundary alone, as the tool reaches them.
#import <AppKit/AppKit.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "display/display.hpp"
#include "report/format_number.hpp"

namespace {

std::string number(double value) {
    char text[report::kMaxNumberLength];
    return {text, report::formatNumber(value, text)};
}

std::string size(double width, double height) { return number(width) + " x " + number(height); }

std::string rect(const std::optional<display::CGRect>& r) {
    if (!r) return "none";
    return "(" + number(r->origin.x) + ", " + number(r->origin.y) + ", " +
           size(r->size.width, r->size.height) + ")";
}

// What the boundary reports: how many screens it lists, and the one the tool measures.
struct BoundaryView {
    std::size_t listed = 0;
    std::optional<display::CGRect> measured;  // the screen selectScreen() chooses
    display::CGFloat topInset = 0;
    std::optional<display::CGRect> leftArea, rightArea;
    std::optional<display::CGRect> main;
};

// Returns what the boundary reports; releases every screen and list it is given, once.
BoundaryView askTheBoundary() {
    BoundaryView view;
    display::ScreenList* list = display::screens();
    view.listed = display::screenCount(list);
    display::release(list);
    if (display::Screen* main = display::mainScreen()) {
        view.main = display::frame(main);
        display::release(main);
    }
    if (display::Screen* measured = display::selectScreen()) {
        view.measured = display::frame(measured);
        view.topInset = display::safeAreaInsets(measured).top;
        view.leftArea = display::auxiliaryTopLeftArea(measured);
        view.rightArea = display::auxiliaryTopRightArea(measured);
        display::release(measured);
    }
    return view;
}

// What CoreGraphics reports, asked without AppKit.
struct CoreGraphicsView {
    bool session = false;
    CGError error = kCGErrorSuccess;
    std::uint32_t active = 0;
    // NOTE: with software mirroring every display of a mirror set is active, yet AppKit
    // gives the set one screen; a display that mirrors another (CGDisplayMirrorsDisplay)
    // has no screen of its own. With hardware mirroring only the set's primary is active.
    std::uint32_t unmirrored = 0;
    CGRect mainBounds = CGRectMake(0, 0, 0, 0);
};

CoreGraphicsView askCoreGraphics() {
    CoreGraphicsView view;
    const CFDictionaryRef session = CGSessionCopyCurrentDictionary();
    if (!session) return view;
    view.session = true;
    CFRelease(session);
    std::uint32_t count = 0;
    view.error = CGGetActiveDisplayList(0, nullptr, &count);
    std::vector<CGDirectDisplayID> displays(count);
    if (view.error == kCGErrorSuccess && count > 0)
        view.error = CGGetActiveDisplayList(count, displays.data(), &count);
    if (view.error != kCGErrorSuccess) return view;
    view.active = count;
    for (std::uint32_t i = 0; i < count; ++i)
        if (CGDisplayMirrorsDisplay(displays[i]) == kCGNullDirectDisplay) ++view.unmirrored;
    if (count > 0) view.mainBounds = CGDisplayBounds(CGMainDisplayID());
    return view;
}

// Returns why the two views disagree, or nothing when they agree.
std::optional<std::string> disagreement(const BoundaryView& seen, const CoreGraphicsView& cg) {
    if (seen.listed == 0) return "the boundary lists no screen";
    if (!seen.measured || seen.measured->origin.x != 0 || seen.measured->origin.y != 0)
        return "the screen the tool measures does not start at the origin";
    if (seen.measured->size.width != cg.mainBounds.size.width ||
        seen.measured->size.height != cg.mainBounds.size.height)
        return "the screen the tool measures is not the main display's size";
    if (seen.listed != cg.unmirrored)
        return "the boundary lists " + std::to_string(seen.listed) + " screens for " +
               std::to_string(cg.unmirrored) + " displays that mirror none";
    return std::nullopt;
}

}  // namespace

int main() {
    const BoundaryView seen = askTheBoundary();
    const CoreGraphicsView cg = askCoreGraphics();
    std::printf("coregraphics: %s, %u active displays (%u mirroring none), main display %s; "
                "boundary: %zu listed screens, measured screen %s, top inset %s, left area %s, "
                "right area %s, main screen %s\n",
                cg.session ? "in a window-server session" : "no window-server session", cg.active,
                cg.unmirrored, size(cg.mainBounds.size.width, cg.mainBounds.size.height).c_str(),
                seen.listed, rect(seen.measured).c_str(), number(seen.topInset).c_str(),
                rect(seen.leftArea).c_str(), rect(seen.rightArea).c_str(), rect(seen.main).c_str());
    if (!cg.session) {
        std::printf("skipped: no window-server session, so no display to compare\n");
        return 77;
    }
    if (cg.error != kCGErrorSuccess) {
        std::printf("failed: CGGetActiveDisplayList returned error %d\n", int(cg.error));
        return 1;
    }
    if (cg.active == 0) {
        std::printf("skipped: CoreGraphics reports no display\n");
        return 77;
    }
    if (const auto why = disagreement(seen, cg)) {
        std::printf("failed: %s\n", why->c_str());
        return 1;
    }
    std::printf("passed: the boundary sees the displays CoreGraphics reports\n");
    return 0;
}
