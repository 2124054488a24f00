#include <cstdio>

#include "composer/choice_dialog.h"
#include "spitfire/queue_requests.h"
#include "ui/window.h"

namespace {

// Fixed colours: the notice looks the same in both colour modes.
constexpr int NOTICE_FOREGROUND = 0;
constexpr int NOTICE_BACKGROUND = 7;
constexpr int NOTICE_TITLE_ATTRIBUTE = 0xF0;

}  // namespace

void showQueueChange(ComposeKind kind) {
    TextWindow box{};
    box.left = 8;
    box.top = 6;
    box.right = 72;
    box.bottom = 14;
    box.foreground = NOTICE_FOREGROUND;
    box.background = NOTICE_BACKGROUND;
    box.frameStyle = FRAME_NONE;
    box.hasShadow = 1;
    std::snprintf(box.title, sizeof box.title, "Conference Utilities");
    box.titlePlacement = TITLE_BAR;
    box.titleAttribute = NOTICE_TITLE_ATTRIBUTE;
    box.hasTitle = 1;
    box.hasText = 1;
    box.textColor = -1;
    std::snprintf(box.text, sizeof box.text,
                  "\n\n\r  The Selected Conference Has Been %s Your Queue\n\n\n\r                  Press Any Key to "
                  "Continue",
                  kind == COMPOSE_ADD ? "Added To" : "Dropped From");
    showNoticeWindow(box);
}
