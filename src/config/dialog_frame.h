// What the dialogs share: the titled message window they open, their
// white-on-black entry fields, and the Configure menu's small choice lists.
#pragma once

#include <cstdint>

#include "ui/console.h"
#include "ui/entry.h"
#include "ui/picklist.h"
#include "ui/window.h"

// Colours that some dialogs keep in either colour mode.
constexpr int16_t TITLE_BLACK_ON_BRIGHT_WHITE = 0xF0;
constexpr int16_t LIGHT_GRAY_IN_BOTH_SCHEMES = 7;

struct DialogLayout {
    int16_t left, top, right, bottom;
    int16_t foreground, background;
    int16_t textColor;  // negative: the foreground
    const char* title;
    int16_t titleAttribute;
    const char* text;
};

// A dialog while it is on the screen, with the console state to put back.
struct OpenDialog {
    TextWindow window;
    ConsoleState consoleBefore;
};

// The frameless, shadowed, title-barred window of the layout, not yet open.
TextWindow dialogWindow(const DialogLayout& layout);
// Hides the pointer and opens the dialog's window.
void openDialog(OpenDialog& dialog, const DialogLayout& layout);
// Hides the pointer, closes the window and puts the console back.
void closeDialog(OpenDialog& dialog);
// Opens the prepared box with its text, waits for a key or click and closes
// it again; the console is left as it was.
void showNoticeWindow(TextWindow& box);

// A field at (row, column) of the dialog, in white on black.
EntryField dialogField(int16_t row, int16_t column, int16_t width, int16_t inputMode,
                       int16_t maxLength);
// Edits a text setting of 80 bytes in place: 1 when accepted, 0 when
// cancelled with the setting unchanged.
int16_t editSetting(EntryField& field, char* setting);
// Number settings: prefilled in decimal, read back with an empty text as 0.
void prefillNumber(EntryField& field, int16_t value);
int16_t editNumber(EntryField& field, int16_t& value);

// Runs a list dropped from the menu bar, one item a row inside its single
// frame, black on grey; then closes it and puts the console back. Returns
// the 1-based choice or 0.
int16_t runDropList(int16_t left, int16_t top, int16_t right, int16_t bottom, const char* const* items,
                    int count);
// A small choice list of the Configure menu, run as runDropList does. Each
// item's last character is its mark cell: « where marked[i], else a space.
int16_t runChoiceList(int16_t left, int16_t top, int16_t right, int16_t bottom, char* const* items,
                      const bool* marked, int count);
