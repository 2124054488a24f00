// One-line text entry fields inside a dialog window.
#pragma once

#include <cstdint>

namespace brindlex {

enum EntryMode : int16_t {
    ENTRY_TEXT = 0,
    ENTRY_DIGITS = 1,
    ENTRY_UPPER = 2,
    ENTRY_TEXT_FULL = 3,
    ENTRY_DIGITS_FULL = 4,
    ENTRY_UPPER_FULL = 5,
    ENTRY_LONG = 6,
    ENTRY_LONG_UPPER = 7,
    ENTRY_NUMBER = 8,
    // As ENTRY_LONG, and the characters beyond ASCII a terminal can type
    // in code page 437: a text to look for in messages.
    ENTRY_LONG_GLYPHS = 9,
};

struct EntryField {
    int16_t row;     // relative to the current console window
    int16_t column;  // first character, relative likewise
    int16_t width;
    int16_t foreground, background;
    int16_t inputMode;
    int16_t length;
    char text[81];
    int16_t keepText;
    int16_t maxLength;  // modes 6 and 7
};

// entry.cpp
void clearEntryField(const EntryField& field);
void showEntryField(EntryField& field, const char* initial);
void prefillEntryField(EntryField& field, const char* initial);
// True with the text copied into out (an empty string for an empty text);
// false when cancelled with out untouched. out holds at least 81 bytes.
bool editEntryField(EntryField& field, char* out);

}  // namespace brindlex
