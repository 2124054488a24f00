/*
 * Runs a search in steps and, between steps, redraws the counts and looks for Esc. The search
 * state lives in the caller's PacketSearch, so each step goes on from the last and a stopped
 * search keeps its results. A larger stepBytes means fewer redraws and a slower answer to Esc.
 */
#include "qwk/screens/search_progress.h"

#include <cstdio>
#include <string>

#include "qwk/screens/progress_window.h"
#include "qwk/screens/session_access.h"
#include "ui/events.h"
#include "ui/keys.h"
#include "ui/console.h"

namespace brindlex {

namespace {

void showSearchCounts(const ProgressWindow& shown, const PacketSearch& search) {
    char text[80];
    std::snprintf(text, sizeof text, "%zu of %zu messages, %zu found", searchDone(search), searchTotal(search),
                  search.found.size());
    putProgressLine(shown, text, 11);
}

// Esc typed while the search runs; other keys typed meanwhile are dropped.
bool escTyped() {
    while (keyReady())
        if (readKey() == KEY_ESC) return true;
    return false;
}

}  // namespace

bool runSearchWithProgress(PacketSearch& search, size_t stepBytes) {
    // The first step runs before any window is opened, so a search that ends within it leaves the
    // screen untouched.
    if (continuePacketSearch(packetSession(), search, stepBytes)) return true;
    ProgressWindow shown{};
    openProgressWindow(shown, "Find");
    std::string looking = "Looking for \"" + search.typed + "\" ...";
    putProgressLine(shown, looking.c_str(), 9);
    putProgressLine(shown, "Esc stops the search", 13);
    bool finished = false;
    for (;;) {
        showSearchCounts(shown, search);
        presentScreen();
        if (escTyped()) break;
        if (continuePacketSearch(packetSession(), search, stepBytes)) {
            finished = true;
            break;
        }
    }
    if (closeProgressWindow(shown)) mouseShow();
    return finished;
}

}  // namespace brindlex
