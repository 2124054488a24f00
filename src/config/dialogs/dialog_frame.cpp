/*
 * Turns the colour scheme and a few fixed positions into layouts and hands them to the windows,
 * lists and entry fields of ui/. Settings are edited in a local text that reaches the caller's
 * storage only on acceptance. Lists give back a 1-based choice or 0, which callers translate to
 * the numbering of their setting. Notices are put together in a buffer of fixed size and their box
 * grows upwards with the line breaks it counts, so long texts have to pass through wrapText first.
 * Colours are read at each call, so a layout or field made before a change of scheme keeps the old
 * ones.
 */
#include "config/dialogs/dialog_frame.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "config/color_scheme.h"
#include "config/config.h"
#include "services/text_field.h"

namespace brindlex {

namespace {

// Decimal digits only, as the digit fields allow; stops before it could
// pass the range of the setting.
int16_t parseNumber(const char* text) {
    int value = 0;
    // The first character that is not a digit ends the number: "12a" gives 12, "a12" gives 0.
    for (; *text >= '0' && *text <= '9' && value < 10000; ++text) value = value * 10 + (*text - '0');
    return static_cast<int16_t>(value);
}

// The list stands three columns inside the box on either side and starts two rows below its top;
// runChoiceDialog ends it one row above the box's bottom.
constexpr int16_t QUESTION_LEFT = 20, QUESTION_TOP = 6, QUESTION_RIGHT = 60;
constexpr int16_t QUESTION_LIST_LEFT = 23, QUESTION_LIST_TOP = 8, QUESTION_LIST_RIGHT = 57;

}  // namespace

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

bool editSetting(EntryField& field, char* setting) {
    char text[sizeof field.text];
    if (!editEntryField(field, text)) return false;
    // The setting must have room for CONFIG_STRING_BYTES, however short the field's own limit is.
    copyText(setting, CONFIG_STRING_BYTES, text);
    return true;
}

void prefillNumber(EntryField& field, int16_t value) {
    // Eight bytes hold the longest int16_t text, "-32768", and its terminator.
    char text[8];
    std::snprintf(text, sizeof text, "%d", value);
    prefillEntryField(field, text);
}

bool editNumber(EntryField& field, int16_t& value) {
    char text[sizeof field.text];
    if (!editEntryField(field, text)) return false;
    value = parseNumber(text);
    return true;
}

ListColors menuListColors() {
    const ColorScheme& scheme = colorScheme();
    return {scheme.black, scheme.lightGray, scheme.blackOnGray, scheme.white};
}

ListLayout dropListLayout(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    // The frame takes the top and bottom rows, so rows 2 to 6 leave 3 for items; callers choose
    // bottom to fit their count.
    return {left, top, right, bottom, menuListColors(), PICK_PLAIN, static_cast<int16_t>(bottom - top - 1), 1};
}

int16_t runChoiceList(int16_t left, int16_t top, int16_t right, int16_t bottom, char* const* items,
                      const bool* marked, int count) {
    // The mark is written into the caller's text, so items must be writable arrays, not literals,
    // and never empty.
    for (int index = 0; index < count; ++index)
        items[index][std::strlen(items[index]) - 1] = marked[index] ? PICK_MARK : ' ';
    return runDropList(dropListLayout(left, top, right, bottom), items, count);
}

int16_t runChoiceDialog(const char* title, int boxBottom, int visibleRows, const char* const* items, int count) {
    const ColorScheme& colors = colorScheme();
    const auto bottom = static_cast<int16_t>(boxBottom);
    const DialogLayout box = {QUESTION_LEFT, QUESTION_TOP, QUESTION_RIGHT, bottom, colors.yellow, colors.lightGray,
                              -1,            title,        colors.blackOnWhite, nullptr};
    const ListLayout list = {QUESTION_LIST_LEFT,  QUESTION_LIST_TOP,   QUESTION_LIST_RIGHT,
                             static_cast<int16_t>(bottom - 1), menuListColors(), PICK_BUTTONS_FRAMED,
                             static_cast<int16_t>(visibleRows), 0};
    return runBoxedList(box, list, items, count);
}

uint16_t askProblemNotice(const char* title, const char* text, const char* closingLine) {
    const ColorScheme& colors = colorScheme();
    char message[sizeof TextWindow::text];
    // A message too long for the window's text is cut at its end, where the closing line stands.
    std::snprintf(message, sizeof message, "\n\r%s\n\n\r%s", text, closingLine);
    // Four lines of text fit the box; a longer text raises its top.
    int textLines = 1;
    for (const char* at = text; *at; ++at) textLines += *at == '\n';
    // Six lines put the top at row 6; from eleven lines on it stays at row 1.
    const auto top = static_cast<int16_t>(textLines > 4 ? 8 - std::min(textLines - 4, 7) : 8);
    return showNotice({8, top, 72, 17, colors.red, colors.lightGray, colors.black, title, colors.yellowOnRed,
                       message, FRAME_SINGLE});
}

void showProblemNotice(const char* title, const char* text) {
    askProblemNotice(title, text, "                 Press any key to continue");
}

// Each pass moves at forward by at least one character, which ends the loop; this needs a width of
// at least 1.
std::string wrapText(const std::string& text, size_t width) {
    std::string lines;
    size_t at = 0;
    for (;;) {
        // A line break of the text's own ends the line there.
        size_t lineEnd = text.find('\n', at);
        if (lineEnd != std::string::npos && lineEnd - at <= width) {
            size_t next = lineEnd + (text.compare(lineEnd, 2, "\n\r") == 0 ? 2 : 1);
            lines += text.substr(at, next - at);
            at = next;
            continue;
        }
        if (text.size() - at <= width) break;
        // Else break at the last blank, or after the last '/' of a long path.
        size_t space = text.rfind(' ', at + width);
        // A slash stays on its line and so must lie within the width, while a blank is dropped and
        // may stand just after it. The later of the two wins.
        size_t slash = text.rfind('/', at + width - 1);
        size_t cut = at + width, next = cut;
        if (space != std::string::npos && space > at && (slash == std::string::npos || slash < space)) {
            cut = space;
            next = space + 1;
        } else if (slash != std::string::npos && slash > at) {
            // With width 10, "/home/user/work" breaks after "/home/" and leaves "user/work". With
            // neither a blank nor a slash to use, the line is cut at the full width.
            cut = next = slash + 1;
        }
        lines += text.substr(at, cut - at) + "\n\r";
        at = next;
    }
    return lines + text.substr(at);
}

}  // namespace brindlex
