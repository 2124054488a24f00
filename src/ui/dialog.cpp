/*
 * Turns layouts into windows and lists and runs them from opening to closing. dialogWindow and
 * pickListWindow only fill in the structures; the other routines note the console state, open,
 * wait for an answer, close and restore. openDialog and closeDialog split that sequence for
 * callers that work while the box is up, and the OpenDialog between them carries the state to put
 * back.
 */
#include "ui/dialog.h"

#include <cstdio>

#include "ui/events.h"

namespace brindlex {

namespace {

// What boxes and lists share: the place, the colours, the frame, the shadow.
void placeHead(WindowHead& head, int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t foreground,
               int16_t background, int16_t frameStyle, int16_t hasShadow) {
    head.left = left;
    head.top = top;
    head.right = right;
    head.bottom = bottom;
    head.foreground = foreground;
    head.background = background;
    head.frameStyle = frameStyle;
    head.hasShadow = hasShadow;
}

void setTitle(WindowHead& window, const char* title, int16_t placement, int16_t attribute) {
    // Without a title the window keeps hasTitle at zero from its initialisation.
    if (!title) return;
    // A title too long for the field is cut, not refused.
    std::snprintf(window.title, sizeof window.title, "%s", title);
    window.titlePlacement = placement;
    window.titleAttribute = attribute;
    window.hasTitle = 1;
}

}  // namespace

ConsolePlace keepConsolePlace() { return ConsolePlace{queryConsole(), cursorColumn(), cursorRow()}; }

void returnToConsolePlace(const ConsolePlace& place) {
    // Must precede moveCursor: restoring the window homes the cursor, and the kept position is
    // relative to that window.
    restoreConsole(place.state);
    moveCursor(place.column, place.row);
}

// The window starts zeroed, so fields the layout does not mention stay 0; the shadow is always on.
TextWindow dialogWindow(const DialogLayout& layout) {
    TextWindow window{};
    placeHead(window, layout.left, layout.top, layout.right, layout.bottom, layout.foreground, layout.background,
              layout.frameStyle, 1);
    setTitle(window, layout.title, layout.titlePlacement, layout.titleAttribute);
    window.textColor = layout.textColor;
    if (layout.text) {
        window.hasText = 1;
        std::snprintf(window.text, sizeof window.text, "%s", layout.text);
    }
    return window;
}

void openDialog(OpenDialog& dialog, const DialogLayout& layout) { openDialogWindow(dialog, dialogWindow(layout)); }

bool openDialogWindow(OpenDialog& dialog, const TextWindow& window) {
    mouseHide();
    // Noted before opening, so closeDialog returns to the caller's window and attribute. The
    // cursor is not kept and ends at that window's top left.
    dialog.consoleBefore = queryConsole();
    dialog.window = window;
    return openMessageWindow(dialog.window);
}

void closeDialog(OpenDialog& dialog) {
    mouseHide();
    closeWindow(dialog.window);
    restoreConsole(dialog.consoleBefore);
}

uint16_t showNoticeWindow(TextWindow& box) {
    const ConsolePlace place = keepConsolePlace();
    mouseHide();
    // A box that did not open is neither waited on nor closed.
    if (!openMessageWindow(box)) return EVENT_NONE;
    const InputEvent key = waitEvent();
    mouseHide();
    closeWindow(box);
    returnToConsolePlace(place);
    return key;
}

uint16_t showNotice(const DialogLayout& layout) {
    TextWindow box = dialogWindow(layout);
    return showNoticeWindow(box);
}

uint16_t askDialog(const DialogLayout& layout, void (*whenOpen)()) {
    OpenDialog dialog;
    openDialog(dialog, layout);
    // Runs after the message is drawn and before the pointer appears, so it can add to the open
    // box.
    if (whenOpen) whenOpen();
    mouseShow();
    const uint16_t answer = waitEvent();
    closeDialog(dialog);
    return answer;
}

// Top title with attribute 0; the list's colours come from the layout.
PickList pickListWindow(const ListLayout& layout) {
    PickList list{};
    placeHead(list, layout.left, layout.top, layout.right, layout.bottom, layout.colors.foreground,
              layout.colors.background, layout.frameStyle, layout.hasShadow);
    setTitle(list, layout.title, TITLE_TOP, 0);
    list.decorations = layout.decorations;
    list.normalAttribute = layout.colors.normalAttribute;
    list.highlightAttribute = layout.colors.highlightAttribute;
    list.visibleRows = layout.visibleRows;
    return list;
}

int16_t runDropList(const ListLayout& layout, const char* const* items, int count) {
    PickList list = pickListWindow(layout);
    const ConsoleState before = queryConsole();
    mouseHide();
    const int16_t choice = runPickList(list, items, count);
    mouseHide();
    closeWindow(list);
    restoreConsole(before);
    return choice;
}

int16_t runBoxedList(const DialogLayout& boxLayout, const ListLayout& listLayout, const char* const* items,
                     int count) {
    const ConsoleState before = queryConsole();
    TextWindow box = dialogWindow(boxLayout);
    mouseHide();
    // The caller cannot tell this 0 from Esc.
    if (!openWindow(box)) return 0;
    PickList list = pickListWindow(listLayout);
    const int16_t choice = runPickList(list, items, count);
    mouseHide();
    // The list may not be open at this point, so its flag is checked. It lies over the box and is
    // closed first, the reverse of the opening order.
    if (list.isOpen) closeWindow(list);
    closeWindow(box);
    restoreConsole(before);
    return choice;
}

}  // namespace brindlex
