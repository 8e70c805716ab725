/*
 * Plays the display platform from a script held in memory and records what is asked of it.
 * parseScript turns text into a Script, play() loads that into one process-wide Platform, and the
 * display functions at the end answer from it. Those that take a handle log the call first, then
 * check that the handle is held, noting a fault instead of stopping when it is not. hold and letGo
 * create and free the object behind a display handle, so calls(), faults() and heldNow() can show
 * afterwards what was asked, misused and kept.
 */
#include "fake_display.hpp"

#include <fcntl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>

namespace display {
// A display as the tool holds it: a heap object of its own, made at the first hold
// and freed at the last release, as a reference-counted platform object is.
struct Screen {};
struct ScreenList {
    int holds = 0;
};
}  // namespace display

namespace fake {

namespace {

// reference is nonzero exactly while holds is above 0: hold and letGo change the two together, and
// lookups use it to skip displays without a live object.
struct Slot {
    std::string name;
    Display data;
    int holds = 0;
    std::uintptr_t reference = 0;  // the live object's address, hidden or not; 0: none
};

struct Platform {
    std::string opensFile;
    std::vector<Slot> listed;
    std::optional<Slot> unlistedMain;
    std::optional<std::size_t> mainListed;
    display::ScreenList list;
    std::vector<std::string> calls;
    std::vector<std::string> faults;
    // NOTE: a leak checker counts every word that looks like an address. With
    // references hidden (complemented), the tool's must be the only ones it finds.
    std::uintptr_t hiding = 0;
};

// Never destroyed: the displays it hands out outlive main, as the platform's do.
Platform& platform() {
    static Platform& instance = *new Platform;
    return instance;
}

// Every display the script knows: the listed ones, then an unlisted main screen.
std::vector<Slot*> slots() {
    Platform& p = platform();
    // The pointers reach into the platform's own slots, so they last only until play() replaces
    // those.
    std::vector<Slot*> all;
    for (Slot& slot : p.listed) all.push_back(&slot);
    if (p.unlistedMain) all.push_back(&*p.unlistedMain);
    return all;
}

display::Screen* objectOf(const Slot& slot) {
    return reinterpret_cast<display::Screen*>(slot.reference ^ platform().hiding);
}

// The slot whose live object `screen` is, found without touching the object.
Slot* slotOf(display::Screen* screen) {
    // Without the nonzero test, an unheld slot would decode to null when nothing is hidden and so
    // match a null handle.
    for (Slot* slot : slots())
        if (slot->reference != 0 && objectOf(*slot) == screen) return slot;
    return nullptr;
}

display::Screen* hold(Slot& slot) {
    // Only the first hold makes an object. Two holds of display 0 give the same address and need
    // two releases.
    if (slot.holds++ == 0)
        slot.reference = reinterpret_cast<std::uintptr_t>(new display::Screen) ^ platform().hiding;
    return objectOf(slot);
}

void letGo(Slot& slot) {
    if (--slot.holds > 0) return;
    // objectOf decodes reference, so the delete has to come before it is cleared.
    delete objectOf(slot);
    slot.reference = 0;
}

// Default stream formatting keeps six significant digits and drops trailing zeros, so 300.0 is
// logged as "300".
std::string number(double v) {
    std::ostringstream text;
    text << v;
    return text.str();
}

void log(std::string call) { platform().calls.push_back(std::move(call)); }

// Returns null after recording the fault, so each caller needs an answer for that case.
Slot* requireHeld(display::Screen* screen, const char* what) {
    Slot* slot = slotOf(screen);
    if (slot == nullptr)
        platform().faults.push_back(std::string(what) + " of unheld " + nameOf(screen));
    return slot;
}

void requireHeld(display::ScreenList* list, const char* what) {
    if (list != &platform().list || list->holds <= 0)
        platform().faults.push_back(std::string(what) + " of unheld list");
}

std::optional<double> parseNumber(const std::string& text) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);  // takes nan, inf and -0
    // Empty text needs its own test because strtod then stops at the terminator, just as after a
    // full match. "32x" fails on the leftover x.
    if (text.empty() || *end != '\0') return std::nullopt;
    return v;
}

// "x,y,width,height"
std::optional<CGRect> parseRect(const std::string& text) {
    std::istringstream in(text);
    std::string token;
    double v[4];
    for (double& member : v) {
        if (!std::getline(in, token, ',')) return std::nullopt;
        auto n = parseNumber(token);
        if (!n) return std::nullopt;
        member = *n;
    }
    // A fifth number, as in "0,0,800,500,7", is refused rather than ignored.
    if (std::getline(in, token)) return std::nullopt;
    return CGRect{{v[0], v[1]}, {v[2], v[3]}};
}

std::optional<Display> parseDisplay(const std::string& text) {
    Display d;
    std::istringstream in(text);
    std::string field;
    bool framed = false;
    // Fields are split at white space and may come in any order; a repeated key keeps its last
    // value. Only frame is required: "frame=0,0,800,500" alone gives top 0 and no strips.
    while (in >> field) {
        const auto eq = field.find('=');
        if (eq == std::string::npos) return std::nullopt;
        const std::string key = field.substr(0, eq), value = field.substr(eq + 1);
        if (key == "top") {
            auto top = parseNumber(value);
            if (!top) return std::nullopt;
            d.top = *top;
            continue;
        }
        auto rect = parseRect(value);
        if (!rect) return std::nullopt;
        if (key == "frame")
            d.frame = *rect, framed = true;
        else if (key == "left")
            d.leftArea = rect;
        else if (key == "right")
            d.rightArea = rect;
        else
            return std::nullopt;
    }
    if (!framed) return std::nullopt;
    return d;
}

}  // namespace

void play(const Script& script) {
    Platform& p = platform();
    // The previous platform goes away with whatever the tool still held of it.
    for (Slot* slot : slots())
        if (slot->reference != 0) delete objectOf(*slot);
    // The assignment below resets everything, but hiding is a setting for the whole process and
    // must survive. The deletes above still need it to decode their references.
    const std::uintptr_t hiding = p.hiding;
    p = Platform{};
    p.hiding = hiding;
    for (std::size_t i = 0; i < script.listed.size(); ++i)
        p.listed.push_back({std::to_string(i), script.listed[i]});
    p.mainListed = script.mainListed;
    if (script.mainUnlisted) p.unlistedMain = Slot{"main", *script.mainUnlisted};
}

// play() clears this path, so set it after play() and before the tool runs.
void openFileOnScreens(std::string path) { platform().opensFile = std::move(path); }

// XOR with all ones complements an address, and a second XOR restores it. A reference stored under
// the old mask would decode to a wrong address, so nothing may be held when this changes.
void hideOwnReferences() { platform().hiding = ~std::uintptr_t{0}; }

const std::vector<std::string>& calls() { return platform().calls; }
const std::vector<std::string>& faults() { return platform().faults; }

std::vector<std::string> heldNow() {
    Platform& p = platform();
    // A list released too often has a negative count, which would become a huge size without the
    // clamp.
    std::vector<std::string> held(static_cast<std::size_t>(std::max(p.list.holds, 0)), "list");
    for (const Slot* slot : slots()) held.insert(held.end(), std::max(slot->holds, 0), slot->name);
    return held;
}

std::string nameOf(display::Screen* screen) {
    if (screen == nullptr) return "null";
    const Slot* slot = slotOf(screen);
    return slot ? slot->name : "freed";
}

std::optional<Script> parseScript(const char* listed, const char* main) {
    Script script;
    std::istringstream in(listed ? listed : "");
    std::string item;
    while (std::getline(in, item, ';')) {
        // Blank items take no position: in "a;;b", b is display 1.
        if (item.find_first_not_of(' ') == std::string::npos) continue;
        auto d = parseDisplay(item);
        if (!d) return std::nullopt;
        script.listed.push_back(*d);
    }
    const std::string m = main ? main : "";
    if (m.rfind("listed:", 0) == 0) {
        script.mainListed = std::strtoul(m.c_str() + 7, nullptr, 10);
        // With two displays, "listed:2" is refused here, so mainScreen can index the list with
        // this value.
        if (*script.mainListed >= script.listed.size()) return std::nullopt;
    } else if (!m.empty()) {
        script.mainUnlisted = parseDisplay(m);
        if (!script.mainUnlisted) return std::nullopt;
    }
    return script;
}

}  // namespace fake

namespace display {

using fake::log;
using fake::platform;

ScreenList* screens() {
    log("screens");
    // The descriptor is dropped on purpose and stays open. open takes the lowest free number, so
    // with only stdout closed the file would become descriptor 1.
    if (!platform().opensFile.empty()) open(platform().opensFile.c_str(), O_RDWR | O_CREAT, 0600);
    ++platform().list.holds;
    return &platform().list;
}

std::size_t screenCount(ScreenList* list) {
    log("screenCount");
    fake::requireHeld(list, "screenCount");
    return platform().listed.size();
}

Screen* screenAt(ScreenList* list, std::size_t index) {
    log("screenAt " + std::to_string(index));
    fake::requireHeld(list, "screenAt");
    // Each call adds a hold that the caller must release; an index past the end throws
    // std::out_of_range.
    return fake::hold(platform().listed.at(index));
}

void release(ScreenList* list) {
    log("release list");
    fake::requireHeld(list, "release");
    --list->holds;
}

void release(Screen* screen) {
    // The name is looked up before letGo, since after the last release it would be "freed".
    log("release " + fake::nameOf(screen));
    if (fake::Slot* slot = fake::requireHeld(screen, "release")) fake::letGo(*slot);
}

Screen* mainScreen() {
    log("mainScreen");
    auto& p = platform();
    // A listed main screen shares its slot with screenAt, so both give the same handle while it is
    // held, and it is logged by position, not as "main".
    fake::Slot* slot = p.mainListed     ? &p.listed.at(*p.mainListed)
                       : p.unlistedMain ? &*p.unlistedMain
                                        : nullptr;
    // Autoreleased by AppKit; the boundary hands it over held.
    return slot ? fake::hold(*slot) : nullptr;
}

CGRect frame(Screen* screen) {
    log("frame " + fake::nameOf(screen));
    const fake::Slot* slot = fake::requireHeld(screen, "frame");
    return slot ? slot->data.frame : CGRect{};
}

NSEdgeInsets safeAreaInsets(Screen* screen) {
    log("safeAreaInsets " + fake::nameOf(screen));
    const fake::Slot* slot = fake::requireHeld(screen, "safeAreaInsets");
    return slot ? NSEdgeInsets{slot->data.top, 0, 0, 0} : NSEdgeInsets{};
}

std::optional<CGRect> auxiliaryTopLeftArea(Screen* screen) {
    log("auxiliaryTopLeftArea " + fake::nameOf(screen));
    const fake::Slot* slot = fake::requireHeld(screen, "auxiliaryTopLeftArea");
    return slot ? slot->data.leftArea : std::nullopt;
}

std::optional<CGRect> auxiliaryTopRightArea(Screen* screen) {
    log("auxiliaryTopRightArea " + fake::nameOf(screen));
    const fake::Slot* slot = fake::requireHeld(screen, "auxiliaryTopRightArea");
    return slot ? slot->data.rightArea : std::nullopt;
}

CGFloat CGRectGetWidth(CGRect rect) {
    // Logs the width as given but returns its magnitude: -300 is logged as "-300" and measured as
    // 300.
    log("CGRectGetWidth " + fake::number(rect.size.width));
    return std::fabs(rect.size.width);
}

}  // namespace display
