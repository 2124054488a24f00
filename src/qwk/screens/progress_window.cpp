/*
 * Each progress window goes through three calls that share one ProgressWindow: open, any number of
 * lines, close. The opened flag carries a failed open through, so lines are then skipped.
 */
#include "qwk/screens/progress_window.h"

#include "qwk/screens/packet_status.h"
#include "ui/events.h"

namespace brindlex {

namespace {

constexpr int PROGRESS_LEFT = 15;
constexpr int PROGRESS_TOP = 7;
constexpr int PROGRESS_RIGHT = 65;
constexpr int PROGRESS_BOTTOM = 14;

}  // namespace

void openProgressWindow(ProgressWindow& shown, const char* title) {
    shown.place = keepConsolePlace();
    shown.window = packetWindow(PROGRESS_LEFT, PROGRESS_TOP, PROGRESS_RIGHT, PROGRESS_BOTTOM, title);
    mouseHide();
    shown.opened = openWindow(shown.window);
}

void putProgressLine(const ProgressWindow& shown, const char* text, int row) {
    if (shown.opened) putCentredLine(text, row, PROGRESS_LEFT, PROGRESS_RIGHT);
}

bool closeProgressWindow(ProgressWindow& shown) {
    if (!shown.opened) return false;
    // Cleared first, so a second close returns false and does not restore the console twice.
    shown.opened = false;
    closeWindow(shown.window);
    returnToConsolePlace(shown.place);
    return true;
}

}  // namespace brindlex
