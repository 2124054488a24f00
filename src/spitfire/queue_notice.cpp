/*
 * Picks the wording for an add or a drop, lays it out in one fixed box and passes that box to the
 * shared notice routine, which waits for a key or click before removing it.
 */
#include <cstdio>

#include "config/dialogs/dialog_frame.h"
#include "spitfire/queue_notice.h"
#include "ui/window.h"

namespace brindlex {

namespace {

// Fixed colours: the notice looks the same in both colour modes.
constexpr int NOTICE_FOREGROUND = 0;
constexpr int NOTICE_BACKGROUND = 7;
constexpr int NOTICE_TITLE_ATTRIBUTE = 0xF0;

}  // namespace

void showQueueChange(QueueChange change) {
    // As large as the window's own text field, so dialogWindow copies it without a second cut.
    char text[sizeof TextWindow::text];
    std::snprintf(text, sizeof text,
                  "\n\n\r  The Selected Conference Has Been %s Your Queue\n\n\n\r                  Press Any Key to "
                  "Continue",
                  change == QUEUE_ADDED ? "Added To" : "Dropped From");
    TextWindow box = dialogWindow({8, 6, 72, 14, NOTICE_FOREGROUND, NOTICE_BACKGROUND, -1, "Conference Utilities",
                                   NOTICE_TITLE_ATTRIBUTE, text});
    showNoticeWindow(box);
}

}  // namespace brindlex
