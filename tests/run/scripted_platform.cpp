// Links with the real main() to make a notchprobe whose displays come from the
// environment, for whole-run tests:
//   NOTCHPROBE_FAKE_SCREENS  listed displays, separated by ';', each
//                            "frame=x,y,w,h [top=T] [left=x,y,w,h] [right=x,y,w,h]"
//   NOTCHPROBE_FAKE_MAIN     "listed:N", one display as above, or unset for none
//   NOTCHPROBE_FAKE_LOG      file that receives the platform calls, one a line
//   NOTCHPROBE_FAKE_OPENS    file that `screens` opens read-write and keeps open
// Misuse of the boundary, or holds left over at exit other than the chosen
// display's, go to standard error, which the tests require to stay empty.
#include <cstdio>
#include <cstdlib>

#include "fake_display.hpp"

namespace {

void reportAtExit() {
    if (const char* path = std::getenv("NOTCHPROBE_FAKE_LOG")) {
        if (FILE* file = std::fopen(path, "w")) {
            for (const auto& call : fake::calls()) std::fprintf(file, "%s\n", call.c_str());
            std::fclose(file);
        }
    }
    for (const auto& fault : fake::faults()) std::fprintf(stderr, "fault: %s\n", fault.c_str());
    const auto held = fake::heldNow();
    if (held.size() > 1 || (held.size() == 1 && held[0] == "list"))
        for (const auto& h : held) std::fprintf(stderr, "still held: %s\n", h.c_str());
}

const bool loaded = [] {
    auto script = fake::parseScript(std::getenv("NOTCHPROBE_FAKE_SCREENS"),
                                    std::getenv("NOTCHPROBE_FAKE_MAIN"));
    if (!script) {
        std::fprintf(stderr, "bad NOTCHPROBE_FAKE_* script\n");
        std::exit(2);
    }
    fake::hideOwnReferences();  // the displays' holders at exit: the tool, or nobody
    fake::play(*script);
    if (const char* path = std::getenv("NOTCHPROBE_FAKE_OPENS")) fake::openFileOnScreens(path);
    std::atexit(reportAtExit);
    return true;
}();

}  // namespace
