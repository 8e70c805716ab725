#pragma once
// A scripted, recording stand-in for the display boundary. It logs every
// platform call in order and tracks holds, so tests can check both what the
// tool asked and that it let go of exactly what it should.
#include <optional>
#include <string>
#include <vector>

#include "display/display.hpp"

namespace fake {

using display::CGRect;

struct Display {
    CGRect frame{};
    double top = 0.0;
    std::optional<CGRect> leftArea;
    std::optional<CGRect> rightArea;
};

struct Script {
    std::vector<Display> listed;
    // The main screen: a listed display by position, an unlisted one, or none.
    std::optional<std::size_t> mainListed;
    std::optional<Display> mainUnlisted;
};

// Starts a fresh platform that plays `script`; clears the log and all holds.
void play(const Script& script);

// Makes `screens` open `path` read-write and never close it, as a platform library may.
void openFileOnScreens(std::string path);

// Keeps the platform's own references to the displays it hands out where a leak
// checker cannot see them, so that it judges the tool's alone; before play().
void hideOwnReferences();

// Every platform call so far, e.g. "screens", "frame 1", "release 0", "release list",
// "mainScreen", "safeAreaInsets main", "CGRectGetWidth 300".
const std::vector<std::string>& calls();

// Holds the tool still has: "list", a listed position, or "main", once per hold.
std::vector<std::string> heldNow();

// Misuse seen: a display used or released while not held, a list used after release.
const std::vector<std::string>& faults();

// The name the log uses for a handle: its listed position, "main", "null", or
// "freed" for one that is no longer held.
std::string nameOf(display::Screen* screen);

// Parses a script from text; see scripted_platform.cpp for the format. Returns nothing on bad text.
std::optional<Script> parseScript(const char* listed, const char* main);

}  // namespace fake
