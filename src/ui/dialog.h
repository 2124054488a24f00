// The program's boxes and lists, each built from one layout: titled boxes
// with a message, the notice that waits for a key, lists dropped from the
// menu bar and the small question boxes that hold a list. The caller
// passes the colours, so the toolkit knows no colour scheme.
#pragma once

#include <cstdint>

#include "ui/console.h"
#include "ui/picklist.h"
#include "ui/window.h"

namespace brindlex {

struct DialogLayout {
    int16_t left, top, right, bottom;
    int16_t foreground, background;
    int16_t textColor;  // negative: the foreground
    const char* title;  // shown as a bar
    int16_t titleAttribute;
    const char* text;   // nullptr: a box without a message
    int16_t frameStyle = FRAME_NONE;
    int16_t titlePlacement = TITLE_BAR;
};

// Where the console was: its window, attribute and cursor, kept while a box
// comes and goes, so text being written carries on where it was.
struct ConsolePlace {
    ConsoleState state;
    int column, row;
};

// A dialog while it is on the screen, with the console state to put back.
struct OpenDialog {
    TextWindow window;
    ConsoleState consoleBefore;
};

struct ListColors {
    int16_t foreground, background;
    int16_t normalAttribute, highlightAttribute;
};

struct ListLayout {
    int16_t left, top, right, bottom;
    ListColors colors;
    int16_t decorations;  // PickDecorations
    int16_t visibleRows;
    int16_t hasShadow;
    const char* title = nullptr;  // nullptr: no title; else shown at the top
    int16_t frameStyle = FRAME_SINGLE;
};

// dialog.cpp
ConsolePlace keepConsolePlace();
void returnToConsolePlace(const ConsolePlace& place);
// The shadowed, titled window of the layout, not yet open.
TextWindow dialogWindow(const DialogLayout& layout);
// Hides the pointer and opens the dialog's window with its message.
void openDialog(OpenDialog& dialog, const DialogLayout& layout);
// The same for a window built beforehand; false, with nothing drawn and
// nothing to close, when it does not fit the screen.
bool openDialogWindow(OpenDialog& dialog, const TextWindow& window);
// Hides the pointer, closes the window and puts the console back.
void closeDialog(OpenDialog& dialog);
// Opens the prepared box with its message, waits for a key or click and
// closes it again; the console goes back to where it was.
// Both return the key that ended it (a left click as KEY_ENTER, a right
// click as KEY_ESC), or EVENT_NONE when the box did not fit.
uint16_t showNoticeWindow(TextWindow& box);
uint16_t showNotice(const DialogLayout& layout);
// Opens the dialog with its message, calls whenOpen (when given), shows the
// pointer and waits for a key or click; then closes the dialog and puts the
// console state back. Returns the key or click.
uint16_t askDialog(const DialogLayout& layout, void (*whenOpen)() = nullptr);
// The list's window, not yet open; the caller runs and closes it.
PickList pickListWindow(const ListLayout& layout);
// Runs the list, then closes it and puts the console back. Returns the
// 1-based choice or 0.
int16_t runDropList(const ListLayout& layout, const char* const* items, int count);
// A list inside a box: the box opens, the list runs, both close and the
// console goes back. Returns the 1-based choice, 0 on Esc or when the box
// does not fit.
int16_t runBoxedList(const DialogLayout& box, const ListLayout& list, const char* const* items, int count);

}  // namespace brindlex
