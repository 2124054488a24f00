// The dialogs' looks in the colour scheme: the white-on-black entry fields
// of the settings, the lists dropped from the menu bar, the question boxes
// of the composer and the Lakota door, and the problem notice. The boxes
// and lists themselves are built by ui/dialog.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "ui/dialog.h"
#include "ui/entry.h"

namespace brindlex {

// Colours that some dialogs keep in either colour mode.
constexpr int16_t TITLE_BLACK_ON_BRIGHT_WHITE = 0xF0;
constexpr int16_t LIGHT_GRAY_IN_BOTH_SCHEMES = 7;

// A field at (row, column) of the dialog, in white on black.
EntryField dialogField(int16_t row, int16_t column, int16_t width, int16_t inputMode,
                       int16_t maxLength);
// Edits a text setting of 80 bytes in place: true when accepted, false
// when cancelled with the setting unchanged.
bool editSetting(EntryField& field, char* setting);
// Number settings: prefilled in decimal, read back with an empty text as 0.
void prefillNumber(EntryField& field, int16_t value);
bool editNumber(EntryField& field, int16_t& value);

// The colours of every list of choices: black on grey, the current item
// in white.
ListColors menuListColors();
// A list dropped from the menu bar: one item a row inside a single frame,
// with a shadow.
ListLayout dropListLayout(int16_t left, int16_t top, int16_t right, int16_t bottom);
// A small choice list of the Configure menu, run as runDropList does. Each
// item's last character is its mark cell: « where marked[i], else a space.
int16_t runChoiceList(int16_t left, int16_t top, int16_t right, int16_t bottom, char* const* items,
                      const bool* marked, int count);
// A question of the composer or the Lakota door: a yellow-on-grey box with a
// title bar over columns 20 to 60, rows 6 to boxBottom, holding a framed
// list with OK and ESC buttons. Returns the 1-based choice, 0 on Esc.
int16_t runChoiceDialog(const char* title, int boxBottom, int visibleRows, const char* const* items, int count);
// The program's problem box (a reply packet that could not be written, an
// editor that did not start): red on grey in a single frame, until a key or
// click; the console is left as it was.
// A text of more than four lines raises the box's top.
void showProblemNotice(const char* title, const char* text);
// The same box with its own closing line (what the keys do); returns the
// key that ended it, a left click as KEY_ENTER.
uint16_t askProblemNotice(const char* title, const char* text, const char* closingLine);
// A text (or a path) in lines of at most width characters ("\n\r" between
// them), broken at a blank or after a '/' where there is one.
std::string wrapText(const std::string& text, size_t width = 56);

}  // namespace brindlex
