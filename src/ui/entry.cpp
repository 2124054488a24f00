/*
 * Draws a one-line field in the current window and edits its text at the end only: characters are
 * appended or the last one removed. The field's inputMode picks a row of modeRules, which decides
 * what is accepted, whether letters become capitals, whether Enter must wait and how long the text
 * may grow. Editing works directly in the caller's EntryField, and keepText must be set beforehand
 * where its old text should survive.
 */
#include "ui/entry.h"

#include <cstring>
#include <string_view>

#include "ui/console.h"
#include "ui/events.h"
#include "ui/keys.h"

namespace brindlex {

namespace {

constexpr int ENTRY_TEXT_MAX = 80;

enum CharacterClass { PRINTABLE, DIGITS, NUMBER, GLYPHS };

struct ModeRule {
    CharacterClass accepts;
    bool upperCase;
    bool mustBeFull;   // Enter and clicks wait until width characters are typed
    bool longScrolls;  // the text may reach maxLength and the display scrolls
};

// Indexed by EntryMode.
const ModeRule modeRules[] = {
    {PRINTABLE, false, false, false},  // ENTRY_TEXT
    {DIGITS, false, false, false},     // ENTRY_DIGITS
    {PRINTABLE, true, false, false},   // ENTRY_UPPER
    {PRINTABLE, false, true, false},   // ENTRY_TEXT_FULL
    {DIGITS, false, true, false},      // ENTRY_DIGITS_FULL
    {PRINTABLE, true, true, false},    // ENTRY_UPPER_FULL
    {PRINTABLE, false, false, true},   // ENTRY_LONG
    {PRINTABLE, true, false, true},    // ENTRY_LONG_UPPER
    {NUMBER, false, false, false},     // ENTRY_NUMBER
    {GLYPHS, false, false, true},      // ENTRY_LONG_GLYPHS
};

// A mode outside 0 to 9 counts as ENTRY_TEXT, which keeps the table index in range.
const ModeRule& ruleOf(const EntryField& field) {
    int mode = field.inputMode;
    if (mode < ENTRY_TEXT || mode > ENTRY_LONG_GLYPHS) mode = ENTRY_TEXT;
    return modeRules[mode];
}

// Bytes from 0x80 pass only under GLYPHS, which otherwise shares the printable test. Zero and
// control characters fail in every class, so editEntryField can pass on whatever a key carries.
bool accepts(const ModeRule& rule, uint8_t character) {
    bool digit = character >= '0' && character <= '9';
    switch (rule.accepts) {
    case DIGITS: return digit;
    case NUMBER: return digit || character == '.';
    case GLYPHS: if (character >= 0x80) return true; break;
    case PRINTABLE: break;
    }
    return character >= 32 && character <= 126;
}

char applyCase(const ModeRule& rule, char character) {
    if (rule.upperCase && character >= 'a' && character <= 'z') return static_cast<char>(character - 'a' + 'A');
    return character;
}

// With width 20 and maxLength 60 a scrolling mode takes 60 characters and the others 20; a
// maxLength of 200 is cut to 80, as text has 81 bytes.
int longestText(const EntryField& field) {
    int limit = ruleOf(field).longScrolls ? field.maxLength : field.width;
    return limit < ENTRY_TEXT_MAX ? limit : ENTRY_TEXT_MAX;
}

uint8_t fieldAttribute(const EntryField& field) { return static_cast<uint8_t>(field.background * 16 + field.foreground); }

// Absolute screen column of a column relative to the console window.
int screenColumn(int column) { return console().window.left + column - 1; }
int screenRow(const EntryField& field) { return console().window.top + field.row - 1; }

bool scrolled(const EntryField& field) { return ruleOf(field).longScrolls && field.length >= field.width; }

// Long texts show their tail with the cursor in the blank cell after it;
// otherwise the text shows from its start.
void displayText(const EntryField& field) {
    mouseHide();
    int shown = field.length < field.width ? field.length : field.width;
    // With width 10 and length 13 a scrolling field starts at index 3 and shows the last ten
    // characters.
    int first = scrolled(field) ? field.length - field.width : 0;
    uint8_t attribute = fieldAttribute(field);
    putRowText(screenColumn(field.column), screenRow(field), std::string_view(field.text + first, shown), attribute);
    // Blanks the cells behind the text, so that a character just removed disappears.
    fillRow(screenColumn(field.column + shown), screenRow(field), field.width - shown, Cell{' ', attribute});
    moveCursor(field.column + shown, field.row);
}

void emptyField(EntryField& field) {
    clearEntryField(field);
    field.text[0] = '\0';
    field.length = 0;
    moveCursor(field.column, field.row);
}

// Leaves editing: the attribute as it was, the cursor hidden.
bool finishEditing(uint8_t attributeBefore, bool accepted) {
    setAttribute(attributeBefore);
    setCursorShape(CURSOR_HIDDEN);
    mouseHide();
    return accepted;
}

void appendCharacter(EntryField& field, uint8_t character) {
    const ModeRule& rule = ruleOf(field);
    if (!accepts(rule, character) || field.length >= longestText(field)) return;
    field.text[field.length++] = applyCase(rule, static_cast<char>(character));
    field.text[field.length] = '\0';
    displayText(field);
}

void removeLastCharacter(EntryField& field) {
    if (field.length == 0) return;
    field.text[--field.length] = '\0';
    displayText(field);
}

bool enterWaitsForFullText(const EntryField& field) { return ruleOf(field).mustBeFull && field.length < field.width; }

}  // namespace

// A field of width 10 at column 5 clears columns 4 to 15; column 15 is where the cursor stands
// when the field is full.
void clearEntryField(const EntryField& field) {
    mouseHide();
    // The field and a margin cell on either side.
    fillRow(screenColumn(field.column - 1), screenRow(field), field.width + 2, Cell{' ', fieldAttribute(field)});
}

void showEntryField(EntryField& field, const char* initial) {
    uint8_t before = currentAttribute();
    clearEntryField(field);
    const ModeRule& rule = ruleOf(field);
    // At most 80 characters are taken, which leaves the last byte of text for the terminator.
    int length = static_cast<int>(strnlen(initial, ENTRY_TEXT_MAX));
    for (int i = 0; i < length; ++i) field.text[i] = applyCase(rule, initial[i]);
    field.text[length] = '\0';
    field.length = static_cast<int16_t>(length);
    displayText(field);
    setAttribute(before);
}

void prefillEntryField(EntryField& field, const char* initial) {
    showEntryField(field, initial);
    field.keepText = 1;
}

bool editEntryField(EntryField& field, char* out) {
    uint8_t attributeBefore = currentAttribute();
    setAttribute(fieldAttribute(field));
    if (!field.keepText) emptyField(field);
    // Recounts from the text itself, so with keepText set the stored length need not match it.
    field.length = static_cast<int16_t>(strnlen(field.text, ENTRY_TEXT_MAX));
    field.text[field.length] = '\0';
    displayText(field);
    setCursorShape(CURSOR_NORMAL);
    for (;;) {
        // Drawing the field hides the pointer, so each pass shows it again.
        mouseShow();
        InputEvent code = pollEvent();
        if (code == EVENT_NONE) continue;
        // Done before the next check, so that a click too is ignored while a field that must be
        // full is short, say 3 of 5 characters.
        if (code == EVENT_LEFT_CLICK) code = KEY_ENTER;
        if (code == KEY_ENTER && enterWaitsForFullText(field)) continue;
        if (code == EVENT_RIGHT_CLICK || code == KEY_ESC) {
            // Cancelling also discards the text held in the field, prefilled or not.
            emptyField(field);
            return finishEditing(attributeBefore, false);
        }
        if (code == KEY_ENTER) {
            // The extra byte is the terminator: 80 characters fill 81 bytes of out.
            std::memcpy(out, field.text, static_cast<size_t>(field.length) + 1);
            return finishEditing(attributeBefore, true);
        }
        if (code == KEY_BACKSPACE) removeLastCharacter(field);
        if (code == KEY_CTRL_X && field.length > 0) emptyField(field);
        // A character beyond ASCII comes alone; with a scan code the byte
        // belongs to a key.
        uint8_t character = keyCharacter(code);
        // Character 0 is then refused by accepts, so such a key types nothing even in
        // ENTRY_LONG_GLYPHS.
        if (character >= 0x80 && keyScanCode(code) != 0) character = 0;
        appendCharacter(field, character);
    }
}

}  // namespace brindlex
