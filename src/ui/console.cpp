/*
 * Keeps the screen as a grid in memory and writes text into it through a window, a cursor and an
 * attribute. Text output turns the window-relative cursor into grid positions, wrapping and
 * scrolling inside the window, while the cell functions take absolute positions and ignore the
 * window. Changes stay in the grid until it is handed to the backend, as presentScreen does.
 * attachBackend must come first, because the keyboard, clock, sound and display calls go straight
 * through the backend pointer.
 */
#include "ui/console.h"

#include <cstdarg>
#include <cstdio>

namespace {

Console theConsole;

// Both edges belong to the window, hence the 1: columns 10 to 70 make 61.
int windowWidth() { return theConsole.window.right - theConsole.window.left + 1; }
int windowHeight() { return theConsole.window.bottom - theConsole.window.top + 1; }

// Also refuses rectangles whose edges are swapped; a single cell passes.
bool onScreen(int left, int top, int right, int bottom) {
    return left >= 1 && top >= 1 && right <= SCREEN_COLUMNS && bottom <= SCREEN_ROWS && left <= right &&
           top <= bottom;
}

// Moves the window's rows up by one and blanks the last row.
void scrollWindowUp() {
    ConsoleWindow& w = theConsole.window;
    ScreenGrid& grid = theConsole.grid;
    // Going top down copies each row before it is overwritten. In a window of one row this loop
    // does nothing and the row is just blanked.
    for (int row = w.top; row < w.bottom; ++row)
        for (int column = w.left; column <= w.right; ++column)
            cellAt(grid, column, row) = cellAt(grid, column, row + 1);
    for (int column = w.left; column <= w.right; ++column)
        cellAt(grid, column, w.bottom) = Cell{' ', theConsole.attribute};
}

// On the last row the text moves instead of the cursor. The column is left alone, which is why
// "\n" does not return to column 1.
void nextRow() {
    if (theConsole.row < windowHeight()) {
        ++theConsole.row;
        return;
    }
    scrollWindowUp();
}

// Both positions count from 1, so one is taken off: window left 10 and column 3 give 12. It has to
// follow every change of window, column or row, since repeatCell starts from the grid's cursor.
void syncCursor() {
    theConsole.grid.cursorColumn = theConsole.window.left + theConsole.column - 1;
    theConsole.grid.cursorRow = theConsole.window.top + theConsole.row - 1;
}

}  // namespace

Console& console() { return theConsole; }

void attachBackend(Backend* newBackend) {
    // The pointer is only stored; nothing here deletes the backend.
    theConsole.backend = newBackend;
    theConsole.window = {1, 1, SCREEN_COLUMNS, SCREEN_ROWS};
    theConsole.attribute = 0x07;
    theConsole.column = 1;
    theConsole.row = 1;
    for (auto& row : theConsole.grid.cells)
        for (Cell& cell : row) cell = Cell{' ', 0x07};
    theConsole.grid.cursorShape = CURSOR_HIDDEN;
    syncCursor();
}

Backend& backend() { return *theConsole.backend; }

bool setWindow(int left, int top, int right, int bottom) {
    // A refused window leaves the old window and cursor as they were; an accepted one puts the
    // cursor at its top left.
    if (!onScreen(left, top, right, bottom)) return false;
    theConsole.window = {left, top, right, bottom};
    theConsole.column = 1;
    theConsole.row = 1;
    syncCursor();
    return true;
}

void moveCursor(int column, int row) {
    // A position outside the window is ignored, not moved to the nearest edge.
    if (column < 1 || row < 1 || column > windowWidth() || row > windowHeight()) return;
    theConsole.column = column;
    theConsole.row = row;
    syncCursor();
}

int cursorColumn() { return theConsole.column; }
int cursorRow() { return theConsole.row; }

ConsoleState queryConsole() { return ConsoleState{theConsole.window, theConsole.attribute}; }

// The state holds no cursor position, so the cursor ends at column 1, row 1 of the restored
// window.
void restoreConsole(const ConsoleState& state) {
    setWindow(state.window.left, state.window.top, state.window.right, state.window.bottom);
    theConsole.attribute = state.attribute;
}

void setAttribute(uint8_t attribute) { theConsole.attribute = attribute; }
uint8_t currentAttribute() { return theConsole.attribute; }
void setCursorShape(CursorShape shape) { theConsole.grid.cursorShape = shape; }

void writeChar(char character) {
    if (character == '\n') {
        nextRow();
    } else if (character == '\r') {
        theConsole.column = 1;
    } else {
        int column = theConsole.window.left + theConsole.column - 1;
        int row = theConsole.window.top + theConsole.row - 1;
        cellAt(theConsole.grid, column, row) = Cell{static_cast<uint8_t>(character), theConsole.attribute};
        // The wrap comes right after the last column is filled, not with the next character.
        // Writing the bottom right cell of the window therefore scrolls it at once; putCell fills
        // that cell without scrolling.
        if (theConsole.column < windowWidth()) {
            ++theConsole.column;
        } else {
            theConsole.column = 1;
            nextRow();
        }
    }
    syncCursor();
}

void writeString(const char* text) {
    for (; *text; ++text) writeChar(*text);
}

void writeFormatted(const char* format, ...) {
    // Formatted text is cut to 2047 characters.
    char buffer[2048];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    writeString(buffer);
}

void clearWindow() {
    const ConsoleWindow& w = theConsole.window;
    for (int row = w.top; row <= w.bottom; ++row)
        for (int column = w.left; column <= w.right; ++column)
            cellAt(theConsole.grid, column, row) = Cell{' ', theConsole.attribute};
    theConsole.column = 1;
    theConsole.row = 1;
    syncCursor();
}

// The caller provides two bytes a cell: 3 columns by 2 rows need 12. For a rectangle off the
// screen nothing is written to out.
void readCells(int left, int top, int right, int bottom, uint8_t* out) {
    if (!onScreen(left, top, right, bottom)) return;
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column) {
            Cell cell = cellAt(theConsole.grid, column, row);
            *out++ = cell.character;
            *out++ = cell.attribute;
        }
}

// Takes the layout that readCells produces, so a saved area can be put back with the same four
// edges.
void writeCells(int left, int top, int right, int bottom, const uint8_t* cells) {
    if (!onScreen(left, top, right, bottom)) return;
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column) {
            cellAt(theConsole.grid, column, row) = Cell{cells[0], cells[1]};
            cells += 2;
        }
}

void putCell(int column, int row, uint8_t character, uint8_t attribute) {
    if (!onScreen(column, row, column, row)) return;
    cellAt(theConsole.grid, column, row) = Cell{character, attribute};
}

Cell getCell(int column, int row) {
    // Off the screen the answer is the same blank cell that attachBackend fills the grid with.
    if (!onScreen(column, row, column, row)) return Cell{' ', 0x07};
    return cellAt(theConsole.grid, column, row);
}

void repeatCell(uint8_t character, uint8_t attribute, int count) {
    // Index of the cursor's cell counted row by row from 0: row 2, column 1 gives SCREEN_COLUMNS.
    // The run passes the window's right edge and stops at the end of the grid.
    int offset = (theConsole.grid.cursorRow - 1) * SCREEN_COLUMNS + theConsole.grid.cursorColumn - 1;
    Cell* cells = &theConsole.grid.cells[0][0];
    for (int i = 0; i < count && offset + i < SCREEN_CELLS; ++i) cells[offset + i] = Cell{character, attribute};
}

bool keyReady() { return theConsole.backend->keyReady(); }
uint16_t readKey() { return theConsole.backend->readKey(); }
uint8_t shiftState() { return theConsole.backend->shiftState(); }
uint32_t clockTicks() { return theConsole.backend->ticks(); }
void playTone(int hertz, int milliseconds) { theConsole.backend->tone(hertz, milliseconds); }
void silenceSpeaker() { theConsole.backend->silence(); }
void presentScreen() { theConsole.backend->present(theConsole.grid); }
