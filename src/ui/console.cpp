/*
 * Keeps the process-wide console and draws text and cells into a grid in memory; here that grid
 * reaches the display only when presentScreen hands it to the backend. The cursor is stored
 * relative to the window, and syncCursor derives the absolute position the grid carries, so code
 * that moves the window or cursor has to end with it. Text goes through writeChar, which wraps and
 * scrolls inside the window, while the cell functions take absolute positions and ignore the
 * window. attachBackend must come first, since the backend pointer starts out null and the
 * forwarding functions use it unchecked.
 */
#include "ui/console.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "ui/ui_state.h"

namespace brindlex {

namespace {

UiState theUi{};

// Both edges belong to the window, hence the one added: columns 11 to 20 make a width of 10.
int windowWidth() { return theUi.console.window.right - theUi.console.window.left + 1; }
int windowHeight() { return theUi.console.window.bottom - theUi.console.window.top + 1; }

bool onScreen(int left, int top, int right, int bottom) {
    return left >= 1 && top >= 1 && right <= SCREEN_COLUMNS && bottom <= SCREEN_ROWS && left <= right &&
           top <= bottom;
}

// Moves the window's rows up by one and blanks the last row.
void scrollWindowUp() {
    ConsoleWindow& w = theUi.console.window;
    ScreenGrid& grid = theUi.console.grid;
    // Top row first, so a row is copied upward before it is overwritten itself; the other
    // direction would spread the bottom row over the whole window.
    for (int row = w.top; row < w.bottom; ++row)
        for (int column = w.left; column <= w.right; ++column)
            cellAt(grid, column, row) = cellAt(grid, column, row + 1);
    // The new row takes the current attribute, not the colours of the text that was there.
    for (int column = w.left; column <= w.right; ++column)
        cellAt(grid, column, w.bottom) = Cell{' ', theUi.console.attribute};
}

// The column is left alone, which is what makes a bare "\n" go straight down. On the last row the
// text moves instead of the cursor.
void nextRow() {
    if (theUi.console.row < windowHeight()) {
        ++theUi.console.row;
        return;
    }
    scrollWindowUp();
}

void syncCursor() {
    // Window and cursor both count from 1, so one is taken off: left edge 10 and column 3 give
    // screen column 12.
    theUi.console.grid.cursorColumn = theUi.console.window.left + theUi.console.column - 1;
    theUi.console.grid.cursorRow = theUi.console.window.top + theUi.console.row - 1;
}

}  // namespace

UiState& uiState() { return theUi; }

Console& console() { return theUi.console; }

void attachBackend(Backend* newBackend) {
    theUi.console.backend = newBackend;
    theUi.console.window = {1, 1, SCREEN_COLUMNS, SCREEN_ROWS};
    theUi.console.attribute = 0x07;
    theUi.console.column = 1;
    theUi.console.row = 1;
    for (auto& row : theUi.console.grid.cells)
        for (Cell& cell : row) cell = Cell{' ', 0x07};
    theUi.console.grid.cursorShape = CURSOR_HIDDEN;
    syncCursor();
}

Backend& backend() { return *theUi.console.backend; }

bool setWindow(int left, int top, int right, int bottom) {
    // A refused window leaves the old one, its cursor and its contents as they were.
    if (!onScreen(left, top, right, bottom)) return false;
    theUi.console.window = {left, top, right, bottom};
    theUi.console.column = 1;
    theUi.console.row = 1;
    syncCursor();
    return true;
}

void moveCursor(int column, int row) {
    // A position outside the window is ignored, not moved to the nearest edge.
    if (column < 1 || row < 1 || column > windowWidth() || row > windowHeight()) return;
    theUi.console.column = column;
    theUi.console.row = row;
    syncCursor();
}

int cursorColumn() { return theUi.console.column; }
int cursorRow() { return theUi.console.row; }

ConsoleState queryConsole() { return ConsoleState{theUi.console.window, theUi.console.attribute}; }

void restoreConsole(const ConsoleState& state) {
    // setWindow sends the cursor to column 1, row 1, and ConsoleState holds no cursor; a caller
    // that wants the old position must note it beforehand and call moveCursor afterwards.
    setWindow(state.window.left, state.window.top, state.window.right, state.window.bottom);
    theUi.console.attribute = state.attribute;
}

void setAttribute(uint8_t attribute) { theUi.console.attribute = attribute; }
uint8_t currentAttribute() { return theUi.console.attribute; }
void setCursorShape(CursorShape shape) { theUi.console.grid.cursorShape = shape; }

void writeChar(char character) {
    if (character == '\n') {
        nextRow();
    } else if (character == '\r') {
        theUi.console.column = 1;
    } else {
        int column = theUi.console.window.left + theUi.console.column - 1;
        int row = theUi.console.window.top + theUi.console.row - 1;
        cellAt(theUi.console.grid, column, row) = Cell{static_cast<uint8_t>(character), theUi.console.attribute};
        // The wrap happens as soon as the last column is filled, not at the next character, so
        // writing the window's bottom right cell scrolls it at once.
        if (theUi.console.column < windowWidth()) {
            ++theUi.console.column;
        } else {
            theUi.console.column = 1;
            nextRow();
        }
    }
    syncCursor();
}

void writeString(const char* text) {
    for (; *text; ++text) writeChar(*text);
}

void writeFormatted(const char* format, ...) {
    char buffer[2048];
    va_list arguments;
    va_start(arguments, format);
    // Output longer than 2047 characters is cut to fit the buffer.
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    writeString(buffer);
}

void clearWindow() {
    const ConsoleWindow& w = theUi.console.window;
    for (int row = w.top; row <= w.bottom; ++row) fillRow(w.left, row, w.right - w.left + 1, Cell{' ', theUi.console.attribute});
    theUi.console.column = 1;
    theUi.console.row = 1;
    syncCursor();
}

void readCells(int left, int top, int right, int bottom, uint8_t* out) {
    // Nothing is stored in out for a rectangle off the screen. Otherwise out needs two bytes for
    // each cell: 10 columns by 3 rows fill 60.
    if (!onScreen(left, top, right, bottom)) return;
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column) {
            Cell cell = cellAt(theUi.console.grid, column, row);
            *out++ = cell.character;
            *out++ = cell.attribute;
        }
}

void writeCells(int left, int top, int right, int bottom, const uint8_t* cells) {
    if (!onScreen(left, top, right, bottom)) return;
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column) {
            cellAt(theUi.console.grid, column, row) = Cell{cells[0], cells[1]};
            cells += 2;
        }
}

void putCell(int column, int row, uint8_t character, uint8_t attribute) {
    if (!onScreen(column, row, column, row)) return;
    cellAt(theUi.console.grid, column, row) = Cell{character, attribute};
}

namespace {

// The cells of a row from column on, count of them, cut at the screen's
// edges: the first one on the screen, how many were cut before it and how
// many are on it; no cells when none is.
struct RowStretch {
    Cell* cells;
    int skipped;
    int count;
};

RowStretch rowStretch(int column, int row, int count) {
    if (row < 1 || row > SCREEN_ROWS) return {nullptr, 0, 0};
    // Cells left of column 1 are dropped from the front: column -2 with count 10 skips 3 and
    // leaves 7 starting at column 1.
    const int skipped = column < 1 ? 1 - column : 0;
    column += skipped;
    // The second limit is the room up to the right edge. A start beyond that edge, or a stretch
    // ending before column 1, gives zero or less and so no cells.
    count = std::min(count - skipped, SCREEN_COLUMNS - column + 1);
    if (count <= 0) return {nullptr, 0, 0};
    return {&cellAt(theUi.console.grid, column, row), skipped, count};
}

}  // namespace

void putRowText(int column, int row, std::string_view text, uint8_t attribute) {
    // Limited before the cast, since a size above INT_MAX could turn into a negative count.
    const RowStretch stretch = rowStretch(column, row, static_cast<int>(std::min<size_t>(text.size(), INT_MAX)));
    for (int i = 0; i < stretch.count; ++i)
        stretch.cells[i] = Cell{static_cast<uint8_t>(text[static_cast<size_t>(stretch.skipped + i)]), attribute};
}

void fillRow(int column, int row, int count, Cell cell) {
    const RowStretch stretch = rowStretch(column, row, count);
    if (stretch.count == 0) return;
    Cell* cells = stretch.cells;
    count = stretch.count;
    // Four cells a store: their bytes as the grid holds them.
    const Cell four[] = {cell, cell, cell, cell};
    int i = 0;
    // A count of 10 takes two stores of four here and leaves two cells for the loop below.
    for (; i + 4 <= count; i += 4) std::memcpy(cells + i, four, sizeof four);
    for (; i < count; ++i) cells[i] = cell;
}

Cell getCell(int column, int row) {
    if (!onScreen(column, row, column, row)) return Cell{' ', 0x07};
    return cellAt(theUi.console.grid, column, row);
}

void repeatCell(uint8_t character, uint8_t attribute, int count) {
    // Zero-based index into the grid taken as one run of rows: with 80 columns, row 2, column 5
    // gives 84. The run ignores the window's edges and stops at the last cell of the screen.
    int offset = (theUi.console.grid.cursorRow - 1) * SCREEN_COLUMNS + theUi.console.grid.cursorColumn - 1;
    Cell* cells = &theUi.console.grid.cells[0][0];
    for (int i = 0; i < count && offset + i < SCREEN_CELLS; ++i) cells[offset + i] = Cell{character, attribute};
}

bool keyReady() { return theUi.console.backend->keyReady(); }
uint16_t readKey() { return theUi.console.backend->readKey(); }
uint8_t shiftState() { return theUi.console.backend->shiftState(); }
uint32_t clockTicks() { return theUi.console.backend->ticks(); }
void playTone(int hertz, int milliseconds) { theUi.console.backend->tone(hertz, milliseconds); }
void silenceSpeaker() { theUi.console.backend->silence(); }
void presentScreen() { theUi.console.backend->present(theUi.console.grid); }

}  // namespace brindlex
