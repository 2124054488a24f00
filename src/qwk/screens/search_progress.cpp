#include "qwk/screens/search_progress.h"

#include <cstdio>

#include "qwk/screens/packet_status.h"
#include "qwk/screens/session_access.h"
#include "ui/console.h"
#include "ui/dialog.h"
#include "ui/events.h"
#include "ui/keys.h"
#include "ui/window.h"

namespace brindlex {

namespace {

constexpr int SEARCH_PROGRESS_LEFT = 15;
constexpr int SEARCH_PROGRESS_RIGHT = 65;

void showSearchCounts(const PacketSearch& search) {
    char text[80];
    std::snprintf(text, sizeof text, "%zu of %zu messages, %zu found", searchDone(search), searchTotal(search),
                  search.found.size());
    putCentredLine(text, 11, SEARCH_PROGRESS_LEFT, SEARCH_PROGRESS_RIGHT);
}

// Esc typed while the search runs; other keys typed meanwhile are dropped.
bool escTyped() {
    while (keyReady())
        if (readKey() == KEY_ESC) return true;
    return false;
}

}  // namespace

bool runSearchWithProgress(PacketSearch& search, size_t stepBytes) {
    if (continuePacketSearch(packetSession(), search, stepBytes)) return true;
    TextWindow window = packetWindow(SEARCH_PROGRESS_LEFT, 7, SEARCH_PROGRESS_RIGHT, 14, "Find");
    ConsolePlace place = keepConsolePlace();
    mouseHide();
    bool opened = openWindow(window);
    if (opened) {
        std::string looking = "Looking for \"" + search.typed + "\" ...";
        putCentredLine(looking.c_str(), 9, SEARCH_PROGRESS_LEFT, SEARCH_PROGRESS_RIGHT);
        putCentredLine("Esc stops the search", 13, SEARCH_PROGRESS_LEFT, SEARCH_PROGRESS_RIGHT);
    }
    bool finished = false;
    for (;;) {
        if (opened) showSearchCounts(search);
        presentScreen();
        if (escTyped()) break;
        if (continuePacketSearch(packetSession(), search, stepBytes)) {
            finished = true;
            break;
        }
    }
    if (opened) {
        closeWindow(window);
        returnToConsolePlace(place);
        mouseShow();
    }
    return finished;
}

}  // namespace brindlex
