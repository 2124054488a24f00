/*
 * Builds and runs the windows that dialogs, notices and drop lists put over the screen. Each saves
 * the console state, hides the pointer and opens its window, then closes the window and restores
 * the state; openDialog and closeDialog split this around the caller's own work. Entry fields are
 * edited in a local buffer and reach the setting only when the edit is accepted.
 */
#include "config/dialog_frame.h"

#include <cstdio>
#include <cstring>

#include "config/color_scheme.h"
#include "config/config.h"
#include "qwk/text_field.h"
#include "ui/events.h"

namespace {

// Decimal digits only, as the digit fields allow; stops before it could
// pass the range of the setting.
int16_t parseNumber(const char* text) {
    int value = 0;
    for (; *text >= '0' && *text <= '9' && value < 10000; ++text) value = value * 10 + (*text - '0');
    return static_cast<int16_t>(value);
}

}  // namespace

TextWindow dialogWindow(const DialogLayout& layout) {
    TextWindow window{};
    window.left = layout.left;
    window.top = layout.top;
    window.right = layout.right;
    window.bottom = layout.bottom;
    window.foreground = layout.foreground;
    window.background = layout.background;
    window.frameStyle = FRAME_NONE;
    copyText(window.title, layout.title);
    window.titlePlacement = TITLE_BAR;
    window.titleAttribute = layout.titleAttribute;
    window.hasShadow = 1;
    window.hasTitle = 1;
    window.hasText = 1;
    window.textColor = layout.textColor;
    copyText(window.text, layout.text);
    return window;
}

void openDialog(OpenDialog& dialog, const DialogLayout& layout) {
    mouseHide();
    // Queried before the window opens, so that closeDialog brings back the state from before the
    // dialog.
    dialog.consoleBefore = queryConsole();
    dialog.window = dialogWindow(layout);
    openMessageWindow(dialog.window);
}

void closeDialog(OpenDialog& dialog) {
    mouseHide();
    closeWindow(dialog.window);
    // Restoring comes last, so it also undoes whatever closing the window did to the console.
    restoreConsole(dialog.consoleBefore);
}

void showNoticeWindow(TextWindow& box) {
    ConsoleState before = queryConsole();
    mouseHide();
    // A box that did not open has nothing to close, so there is no wait for an event either.
    if (!openMessageWindow(box)) return;
    waitEvent();
    mouseHide();
    closeWindow(box);
    restoreConsole(before);
}

EntryField dialogField(int16_t row, int16_t column, int16_t width, int16_t inputMode,
                       int16_t maxLength) {
    EntryField field{};
    field.row = row;
    field.column = column;
    field.width = width;
    field.foreground = colorScheme().white;
    field.background = colorScheme().black;
    field.inputMode = inputMode;
    field.maxLength = maxLength;
    return field;
}

int16_t editSetting(EntryField& field, char* setting) {
    // The edit works on this copy; a cancelled one returns before the setting is touched.
    char text[sizeof field.text];
    if (!editEntryField(field, text)) return 0;
    copyText(setting, CONFIG_STRING_BYTES, text);
    return 1;
}

void prefillNumber(EntryField& field, int16_t value) {
    // The longest int16_t, -32768, needs 7 bytes with its NUL.
    char text[8];
    std::snprintf(text, sizeof text, "%d", value);
    prefillEntryField(field, text);
}

int16_t editNumber(EntryField& field, int16_t& value) {
    char text[sizeof field.text];
    if (!editEntryField(field, text)) return 0;
    value = parseNumber(text);
    return 1;
}

int16_t runDropList(int16_t left, int16_t top, int16_t right, int16_t bottom, const char* const* items,
                    int count) {
    const ColorScheme& scheme = colorScheme();
    PickList list{};
    list.left = left;
    list.top = top;
    list.right = right;
    list.bottom = bottom;
    list.foreground = scheme.black;
    list.background = scheme.lightGray;
    list.frameStyle = FRAME_SINGLE;
    list.hasShadow = 1;
    list.decorations = PICK_PLAIN;
    list.normalAttribute = scheme.blackOnGray;
    list.highlightAttribute = scheme.white;
    // The frame uses the top and bottom rows: a list from row 2 to row 6 shows 6 - 2 - 1 = 3
    // items.
    list.visibleRows = static_cast<int16_t>(bottom - top - 1);
    const ConsoleState before = queryConsole();
    mouseHide();
    const int16_t choice = runPickList(list, items, count);
    mouseHide();
    closeWindow(list);
    restoreConsole(before);
    return choice;
}

int16_t runChoiceList(int16_t left, int16_t top, int16_t right, int16_t bottom, char* const* items,
                      const bool* marked, int count) {
    // The marks are written into the caller's own strings, so these must be writable and not
    // empty: the last character is found at length - 1. It is overwritten, which is why the items
    // end in blanks.
    for (int index = 0; index < count; ++index)
        items[index][std::strlen(items[index]) - 1] = marked[index] ? PICK_MARK : ' ';
    return runDropList(left, top, right, bottom, items, count);
}
