/*
 * Draws framed text windows on the console grid and puts back what they covered. openWindow checks
 * the limits, copies the cells underneath into the record's savedCells, then draws body, shadow
 * and title in that order; closeWindow writes the copy back. Both work out the covered rectangle
 * from the record, so its position, size and shadow flag must not change in between, and
 * overlapping windows must close in reverse order of opening. The console's current window is
 * shared state: opening a window leaves it set to that window's rectangle, and closing does not
 * set it back.
 */
#include "ui/window.h"

#include <cstring>

#include "ui/console.h"
#include "ui/events.h"

namespace brindlex {

namespace {

// One row per style, in the order the frame is described by frameCharacters.
// Row 0 (no frame) is blank.
const uint8_t frameTable[6][8] = {
    {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '},
    {218, 196, 196, 191, 179, 179, 192, 217},
    {201, 205, 205, 187, 186, 186, 200, 188},
    {214, 196, 196, 183, 186, 186, 211, 189},
    {213, 205, 205, 184, 179, 179, 212, 190},
    {219, 223, 220, 219, 219, 219, 219, 219},
};

// Indexes into a row of frameTable, so the order here and the order of the table's columns must
// change together.
enum FramePiece { TOP_LEFT, TOP_LINE, BOTTOM_LINE, TOP_RIGHT, LEFT_SIDE, RIGHT_SIDE, BOTTOM_LEFT, BOTTOM_RIGHT };

struct Rectangle {
    int left, top, right, bottom;
};

// The cells a window covers: its own rectangle plus the shadow strips.
Rectangle savedRectangle(const WindowHead& window) {
    int shadowColumns = window.hasShadow ? 2 : 0;
    int shadowRows = window.hasShadow ? 1 : 0;
    return {window.left, window.top, window.right + shadowColumns, window.bottom + shadowRows};
}

// The shadow counts towards the limits: on 80 columns a shadowed window may reach column 78 at
// most, since its saved rectangle ends two further on. A frame needs three columns, which keeps
// the run between the corners at least one cell long.
bool fitsLimits(const WindowHead& window) {
    Rectangle saved = savedRectangle(window);
    if (window.left > window.right || window.top > window.bottom) return false;
    if (saved.left < 1 || saved.top < 1 || saved.right > SCREEN_COLUMNS || saved.bottom > SCREEN_ROWS) return false;
    if (window.frameStyle != FRAME_NONE && window.right - window.left + 1 < 3) return false;
    // A 40 x 10 window with a shadow takes 42 x 11 = 462 cells of savedCells.
    int cells = (saved.right - saved.left + 1) * (saved.bottom - saved.top + 1);
    return cells <= WINDOW_MAX_CELLS;
}

// Background in the high four bits, foreground in the low: 1 and 14 give 30 (0x1E).
uint8_t windowAttribute(const WindowHead& window) {
    return static_cast<uint8_t>(window.background * 16 + window.foreground);
}

void selectRectangle(const WindowHead& window) { setWindow(window.left, window.top, window.right, window.bottom); }

// Writes a run of one cell along a row, absolute coordinates.
void putRun(uint8_t character, uint8_t attribute, int column, int row, int count) {
    for (int i = 0; i < count; ++i) putCell(column + i, row, character, attribute);
}

// The frame is put cell by cell, so the bottom-right corner can never scroll
// the console window, even on the last screen row.
void drawFrame(const WindowHead& window, uint8_t attribute) {
    const uint8_t* piece = frameCharacters(window.frameStyle);
    int width = window.right - window.left + 1;
    putCell(window.left, window.top, piece[TOP_LEFT], attribute);
    putRun(piece[TOP_LINE], attribute, window.left + 1, window.top, width - 2);
    putCell(window.right, window.top, piece[TOP_RIGHT], attribute);
    putCell(window.left, window.bottom, piece[BOTTOM_LEFT], attribute);
    putRun(piece[BOTTOM_LINE], attribute, window.left + 1, window.bottom, width - 2);
    putCell(window.right, window.bottom, piece[BOTTOM_RIGHT], attribute);
    for (int row = window.top + 1; row < window.bottom; ++row) {
        putCell(window.left, row, piece[LEFT_SIDE], attribute);
        putCell(window.right, row, piece[RIGHT_SIDE], attribute);
    }
}

// A shadowed cell keeps its character; bright foregrounds lose their
// brightness and the background goes black.
uint8_t shadowAttribute(uint8_t attribute) {
    uint8_t foreground = attribute & 0x0F;
    // 9 to 15 become 1 to 7, so 0x1E turns into 0x06. Dark grey (8) stays as it is, because 0
    // would be black on black and hide the character.
    return foreground >= 9 ? foreground - 8 : foreground;
}

void darkenStrip(int left, int top, int right, int bottom) {
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column) {
            Cell cell = getCell(column, row);
            putCell(column, row, cell.character, shadowAttribute(cell.attribute));
        }
}

// The strips start one row down and two columns in, which gives the offset look. The lower one
// includes the corner, and the two do not overlap.
void drawShadow(const WindowHead& window) {
    darkenStrip(window.right + 1, window.top + 1, window.right + 2, window.bottom);
    darkenStrip(window.left + 2, window.bottom + 1, window.right + 2, window.bottom + 1);
}

void drawTitle(WindowHead& window) {
    if (window.hasTitle <= 0) return;
    // An attribute of 0 means the window's own colours; the result is stored in the record, which
    // is why the window is not const here.
    if (window.titleAttribute == 0) window.titleAttribute = windowAttribute(window);
    if (window.titlePlacement < TITLE_TOP || window.titlePlacement > TITLE_BAR) return;
    auto attribute = static_cast<uint8_t>(window.titleAttribute);
    int width = window.right - window.left + 1;
    int length = static_cast<int>(strnlen(window.title, sizeof window.title));
    // A title too long for the frame is left out whole, not cut.
    if (length >= width - 2) return;
    int row = window.titlePlacement == TITLE_BOTTOM ? window.bottom : window.top;
    if (window.titlePlacement == TITLE_BAR) putRun(' ', attribute, window.left, row, width);
    // This is the blank before the title. For a window from column 10 to 29 and a title of 4: 10 +
    // (19 - 2) / 2 - 1 = 17, so the text takes 18 to 21 and the closing blank 22.
    int column = window.left + ((window.right - window.left) - (length - 2)) / 2 - 1;
    putCell(column, row, ' ', attribute);
    for (int i = 0; i < length; ++i) putCell(column + 1 + i, row, static_cast<uint8_t>(window.title[i]), attribute);
    putCell(column + 1 + length, row, ' ', attribute);
}

// The text goes inside a margin of one frame cell and one blank column on
// each side and one row above and below, wrapping and scrolling there.
void drawMessageText(const TextWindow& window) {
    if (!window.hasText) return;
    if (!setWindow(window.left + 2, window.top + 1, window.right - 2, window.bottom - 1)) return;
    uint8_t before = currentAttribute();
    // A negative textColor stands for the window's foreground.
    int color = window.textColor >= 0 ? window.textColor : window.foreground;
    setAttribute(static_cast<uint8_t>(window.background * 16 + color));
    size_t length = strnlen(window.text, sizeof window.text);
    for (size_t i = 0; i < length; ++i) writeChar(window.text[i]);
    setAttribute(before);
    selectRectangle(window);
}

}  // namespace

// A style out of range gets the blank row, so the table is never read past its ends.
const uint8_t* frameCharacters(int style) {
    if (style < FRAME_NONE || style > FRAME_BLOCK) style = FRAME_NONE;
    return frameTable[style];
}

// Returns false before anything is touched when the window does not fit. The save must come before
// the drawing, and must cover the shadow strips too, as darkening them loses their colours.
bool openWindow(WindowHead& window) {
    if (!fitsLimits(window)) return false;
    mouseHide();
    saveUnderWindow(window);
    drawWindowBody(window);
    if (window.hasShadow) drawShadow(window);
    drawTitle(window);
    selectRectangle(window);
    return true;
}

bool openMessageWindow(TextWindow& window) {
    if (!openWindow(window)) return false;
    drawMessageText(window);
    return true;
}

void closeWindow(WindowHead& window) {
    if (!fitsLimits(window)) return;
    Rectangle saved = savedRectangle(window);
    writeCells(saved.left, saved.top, saved.right, saved.bottom, window.savedCells);
}

// Calling this again once the window is drawn would replace the saved background with the window
// itself.
void saveUnderWindow(WindowHead& window) {
    if (!fitsLimits(window)) return;
    Rectangle saved = savedRectangle(window);
    readCells(saved.left, saved.top, saved.right, saved.bottom, window.savedCells);
}

// Repaints the inside and frame without saving, shadow or title. The previous attribute is put
// back, but the console window stays on this rectangle.
void drawWindowBody(WindowHead& window) {
    if (!fitsLimits(window)) return;
    mouseHide();
    uint8_t before = currentAttribute();
    uint8_t attribute = windowAttribute(window);
    setAttribute(attribute);
    selectRectangle(window);
    clearWindow();
    if (window.frameStyle != FRAME_NONE) drawFrame(window, attribute);
    setAttribute(before);
}

void clearWindowArea(const WindowHead& window) {
    mouseHide();
    if (setWindow(window.left, window.top, window.right, window.bottom)) clearWindow();
}

// Row and column are absolute, not relative to the console window. A row below the screen writes
// nothing, and text reaching the last cell is cut there with the cursor left where it was.
void putTextAt(const char* text, int row, int column, uint8_t attribute) {
    mouseHide();
    // Cells are put directly, running on to the next rows like console
    // output, so a text ending in the last screen cell cannot scroll.
    if (row < 1 || column < 1 || column > SCREEN_COLUMNS) return;
    int offset = (row - 1) * SCREEN_COLUMNS + column - 1;
    Cell* cells = &console().grid.cells[0][0];
    for (; *text && offset < SCREEN_CELLS; ++text, ++offset) cells[offset] = Cell{static_cast<uint8_t>(*text), attribute};
    if (offset >= SCREEN_CELLS) return;
    const ConsoleWindow& window = console().window;
    // moveCursor counts from the console window's corner, so the absolute position is converted.
    // Two characters from row 3, column 80 end at offset 241, which is column 2 of row 4 before
    // the window's left and top are taken off.
    moveCursor(offset % SCREEN_COLUMNS + 1 - window.left + 1, offset / SCREEN_COLUMNS + 1 - window.top + 1);
}

// Unlike putTextAt, this takes the column before the row and counts both from the console window's
// corner, as moveCursor does.
void fillCells(uint8_t character, int foreground, int background, int column, int row, int count) {
    mouseHide();
    moveCursor(column, row);
    repeatCell(character, static_cast<uint8_t>(background * 16 + foreground), count);
}

}  // namespace brindlex
