/*
 * Opens a titled box, runs a pick list inside it and hands back the list's result, then closes the
 * list before the box and restores the console state taken at the start. The constants fix the
 * columns and top rows of both, while the caller chooses the bottom row and how many items show.
 */
#include "composer/choice_dialog.h"

#include <cstdio>

#include "config/color_scheme.h"
#include "qwk/packet_status.h"
#include "ui/console.h"
#include "ui/events.h"
#include "ui/picklist.h"
#include "ui/window.h"

namespace {

constexpr int BOX_LEFT = 20, BOX_TOP = 6, BOX_RIGHT = 60;
constexpr int LIST_LEFT = 23, LIST_TOP = 8, LIST_RIGHT = 57;

void setTitle(WindowHead& window, const char* title, int attribute) {
    std::snprintf(window.title, sizeof window.title, "%s", title);
    window.titlePlacement = TITLE_BAR;
    window.titleAttribute = static_cast<int16_t>(attribute);
    window.hasTitle = 1;
}

}  // namespace

int runChoiceDialog(const char* title, int boxBottom, int visibleRows, const char* const* items, int count) {
    const ColorScheme& colors = colorScheme();
    ConsoleState before = queryConsole();
    TextWindow box{};
    box.left = BOX_LEFT;
    box.top = BOX_TOP;
    box.right = BOX_RIGHT;
    box.bottom = static_cast<int16_t>(boxBottom);
    box.foreground = colors.yellow;
    box.background = colors.lightGray;
    box.frameStyle = FRAME_NONE;
    box.hasShadow = 1;
    setTitle(box, title, colors.blackOnWhite);
    mouseHide();
    // A box that cannot be opened gives 0, the same answer as Esc, so callers see a cancel.
    if (!openWindow(box)) return 0;

    PickList list{};
    list.left = LIST_LEFT;
    list.top = LIST_TOP;
    list.right = LIST_RIGHT;
    // With a boxBottom of 16 the list covers rows 8 to 15.
    list.bottom = static_cast<int16_t>(boxBottom - 1);
    list.foreground = colors.black;
    list.background = colors.lightGray;
    list.frameStyle = FRAME_SINGLE;
    list.decorations = PICK_BUTTONS_FRAMED;
    list.normalAttribute = colors.blackOnGray;
    list.highlightAttribute = colors.white;
    list.visibleRows = static_cast<int16_t>(visibleRows);
    int choice = runPickList(list, items, count);
    mouseHide();
    // Closed only if runPickList left it open.
    if (list.isOpen) closeWindow(list);
    closeWindow(box);
    restoreConsole(before);
    return choice;
}

void showComposeNotice(const char* title, const char* text) {
    // The notice puts the console back itself; the composer goes on drawing.
    showPacketNotice(title, text);
    mouseHide();
}
