/*
 * Turns text with ANSI sequences into a grid of coloured cells and shows it over the whole screen
 * until an event arrives. The renderer walks the bytes once: characters go to the cell under the
 * cursor, control bytes move it, and bracket sequences are parsed into numbers, then run. Cursor,
 * saved cursor and pen travel together in one Terminal. No cell reaches the console before the
 * grid is complete, and the earlier screen is put back afterwards.
 */
#include "qwk/screens/screen_viewer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "qwk/packet.h"
#include "qwk/screens/session_access.h"
#include "services/files.h"
#include "ui/console.h"
#include "ui/events.h"

namespace brindlex {

namespace {

constexpr size_t MAX_SCREEN_FILE_BYTES = 4 << 20;
constexpr int MAX_PARAMETERS = 16;
constexpr uint8_t ESCAPE = 0x1B;

// ANSI colour numbers (red before blue) to PC colour numbers (blue first).
constexpr uint8_t PC_COLOR[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct Pen {
    uint8_t foreground = 7;  // 0..15, bright colours from 90-97
    uint8_t background = 0;  // 0..15, bright colours from 100-107
    bool bold = false, blink = false, reverse = false, concealed = false;
};

// Positions count from 1 and stay inside the grid: every move clamps or wraps, so cellAt is called
// without further checks.
struct Terminal {
    ScreenGrid& grid;
    int column = 1, row = 1;
    int savedColumn = 1, savedRow = 1;
    Pen pen;
};

// Bold and blink set bit 3 of their colour before the swap, so reverse carries brightness along.
// Bold red on blue is foreground 4 | 8 = 12 on background 1, giving 0x1C, and 0xC1 when reversed.
uint8_t penAttribute(const Pen& pen) {
    uint8_t foreground = pen.foreground | (pen.bold ? 8 : 0);
    uint8_t background = pen.background | (pen.blink ? 8 : 0);  // bit 7 is a bright background
    if (pen.reverse) std::swap(foreground, background);
    if (pen.concealed) foreground = background;
    return static_cast<uint8_t>((background & 0x0F) << 4 | (foreground & 0x0F));
}

// Clears a run in reading order, both ends included, with whole rows in between. The blanks take
// the pen's current colours, so a coloured background fills the erased area.
void eraseCells(Terminal& term, int fromColumn, int fromRow, int toColumn, int toRow) {
    Cell blank{' ', penAttribute(term.pen)};
    for (int row = fromRow; row <= toRow; ++row)
        for (int column = (row == fromRow ? fromColumn : 1); column <= (row == toRow ? toColumn : SCREEN_COLUMNS); ++column)
            cellAt(term.grid, column, row) = blank;
}

// Keeps the column, so text needs its own carriage return. On the bottom row the cursor stays put
// and the grid scrolls up instead.
void lineFeed(Terminal& term) {
    if (term.row < SCREEN_ROWS) {
        ++term.row;
        return;
    }
    std::memmove(&term.grid.cells[0], &term.grid.cells[1], sizeof term.grid.cells[0] * (SCREEN_ROWS - 1));
    eraseCells(term, 1, SCREEN_ROWS, SCREEN_COLUMNS, SCREEN_ROWS);
}

// Wraps as soon as the last column is written, so a line that fills the row and then sends its own
// line feed moves down twice.
void putGlyph(Terminal& term, uint8_t character) {
    cellAt(term.grid, term.column, term.row) = Cell{character, penAttribute(term.pen)};
    if (++term.column <= SCREEN_COLUMNS) return;
    term.column = 1;
    lineFeed(term);
}

void putControl(Terminal& term, uint8_t character) {
    switch (character) {
        case '\r': term.column = 1; break;
        case '\n': lineFeed(term); break;
        case '\b': term.column = std::max(1, term.column - 1); break;
        // From column 3 this writes six blanks and stops at column 9; from column 9 it goes on to
        // 17.
        case '\t':
            // The console writes a tab as blanks in the current colours up
            // to the next multiple of eight, wrapping like any text.
            do putGlyph(term, ' ');
            while ((term.column - 1) % 8 != 0);
            break;
        case 0x07: break;  // the bell: a terminal has no speaker to ring
        default: putGlyph(term, character); break;
    }
}

// Applies the numbers in order, so a 0 in the middle resets what came before it. Bold is kept
// apart from the colour: 1;31 draws as 4 | 8 = 12 and 22 takes it back to 4, while 90-97 carry a
// bright bit that 22 leaves alone.
void applySgr(Pen& pen, const int* values, int count) {
    if (count == 0) pen = Pen{};
    for (int i = 0; i < count; ++i) {
        int value = values[i];
        if (value == 0) pen = Pen{};
        else if (value == 1) pen.bold = true;
        else if (value == 2 || value == 22) pen.bold = false;
        else if (value == 5 || value == 6) pen.blink = true;
        else if (value == 25) pen.blink = false;
        else if (value == 7) pen.reverse = true;
        else if (value == 27) pen.reverse = false;
        else if (value == 8) pen.concealed = true;
        else if (value == 28) pen.concealed = false;
        else if (value >= 30 && value <= 37) pen.foreground = PC_COLOR[value - 30];
        else if (value == 39) pen.foreground = 7;
        else if (value >= 40 && value <= 47) pen.background = PC_COLOR[value - 40];
        else if (value == 49) pen.background = 0;
        else if (value >= 90 && value <= 97) pen.foreground = PC_COLOR[value - 90] | 8;
        else if (value >= 100 && value <= 107) pen.background = PC_COLOR[value - 100] | 8;
    }
}

// A parameter left out and one given as 0 both take the fallback, so ESC[0A still moves up one
// row.
int parameterOr(const int* values, int count, int index, int fallback) {
    return index < count && values[index] > 0 ? values[index] : fallback;
}

// Modes 0 and 1 include the cell under the cursor and leave the cursor in place; mode 2 also sends
// it home.
void eraseDisplay(Terminal& term, int mode) {
    if (mode == 0) eraseCells(term, term.column, term.row, SCREEN_COLUMNS, SCREEN_ROWS);
    if (mode == 1) eraseCells(term, 1, 1, term.column, term.row);
    if (mode != 2) return;
    eraseCells(term, 1, 1, SCREEN_COLUMNS, SCREEN_ROWS);
    term.column = term.row = 1;
}

void eraseLine(Terminal& term, int mode) {
    if (mode == 0) eraseCells(term, term.column, term.row, SCREEN_COLUMNS, term.row);
    if (mode == 1) eraseCells(term, 1, term.row, term.column, term.row);
    if (mode == 2) eraseCells(term, 1, term.row, SCREEN_COLUMNS, term.row);
}

void runCsi(Terminal& term, uint8_t final, const int* values, int count) {
    int n = parameterOr(values, count, 0, 1);
    switch (final) {
        case 'm': applySgr(term.pen, values, count); break;
        case 'H':
        case 'f':
            term.row = std::clamp(n, 1, SCREEN_ROWS);
            term.column = std::clamp(parameterOr(values, count, 1, 1), 1, SCREEN_COLUMNS);
            break;
        case 'A': term.row = std::max(1, term.row - n); break;
        case 'B': term.row = std::min(SCREEN_ROWS, term.row + n); break;
        case 'C': term.column = std::min(SCREEN_COLUMNS, term.column + n); break;
        case 'D': term.column = std::max(1, term.column - n); break;
        case 'J': eraseDisplay(term, count > 0 ? values[0] : 0); break;
        case 'K': eraseLine(term, count > 0 ? values[0] : 0); break;
        case 's': term.savedColumn = term.column, term.savedRow = term.row; break;
        case 'u': term.column = term.savedColumn, term.row = term.savedRow; break;
        default: break;
    }
}

// A control sequence after ESC [: parameters, then a final byte. Returns
// the position after it. Private or intermediate bytes make it one of the
// sequences that are dropped.
size_t readCsi(Terminal& term, const std::string& bytes, size_t at) {
    int values[MAX_PARAMETERS] = {};
    // count is the number of finished parameters and values[count] the one being read. For 1;31m
    // the semicolon raises count to 1, 31 builds up in values[1], and the final byte makes count
    // 2.
    int count = 0;
    bool plain = true, inNumber = false;
    for (; at < bytes.size(); ++at) {
        auto character = static_cast<uint8_t>(bytes[at]);
        if (character >= '0' && character <= '9') {
            // The cap keeps a long run of digits from overflowing, here and in the cursor sums;
            // digits past the last slot are dropped.
            if (count < MAX_PARAMETERS) values[count] = std::min(values[count] * 10 + (character - '0'), 9999);
            inNumber = true;
        } else if (character == ';') {
            count = std::min(count + 1, MAX_PARAMETERS);
            inNumber = false;
        } else if (character >= 0x40 && character <= 0x7E) {
            // With no digit and no semicolon count stays 0, which gives ESC[m its reset; a
            // trailing semicolon adds one more parameter of 0.
            if (inNumber || count > 0) count = std::min(count + 1, MAX_PARAMETERS);
            if (plain) runCsi(term, character, values, count);
            return at + 1;
        } else if (character >= 0x20 && character <= 0x3F) {
            plain = false;  // '?', '=', '<', '>' or an intermediate byte
        } else {
            return at;  // not a sequence after all: the byte is drawn normally
        }
    }
    return at;
}

// A refused name, an empty path or a failed open all give empty text. O_NOFOLLOW makes the open
// fail on a symbolic link.
std::string readScreenFile(const char* name) {
    if (!isPlainFileName(name)) return {};
    std::string path = memberPath(workDirectory(), name);
    if (path.empty()) return {};
    int descriptor = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) return {};
    std::string bytes = readUpTo(descriptor, MAX_SCREEN_FILE_BYTES);
    close(descriptor);
    return bytes;
}

bool screenFileExists(const char* name) { return isPlainFileName(name) && !memberPath(workDirectory(), name).empty(); }

}  // namespace

void renderScreenFile(const std::string& bytes, ScreenGrid& grid) {
    Terminal term{grid};
    // The pen still has its defaults here, so the grid starts as blanks with attribute 0x07,
    // whatever it held before.
    eraseCells(term, 1, 1, SCREEN_COLUMNS, SCREEN_ROWS);
    for (size_t at = 0; at < bytes.size();) {
        auto character = static_cast<uint8_t>(bytes[at++]);
        if (character == 0x1A) break;
        if (character != ESCAPE) {
            if (character < 0x20) putControl(term, character);
            else putGlyph(term, character);
            continue;
        }
        if (at < bytes.size() && bytes[at] == '[') {
            at = readCsi(term, bytes, at + 1);
        } else {
            // Any other escape (intermediate bytes, then a final byte) is dropped whole.
            while (at < bytes.size() && bytes[at] >= 0x20 && bytes[at] <= 0x2F) ++at;
            // For ESC ( B the loop skips the parenthesis and this line the B; a byte outside the
            // range stays for the main loop.
            if (at < bytes.size() && bytes[at] >= 0x30 && bytes[at] <= 0x7E) ++at;
        }
    }
    grid.cursorColumn = term.column;
    grid.cursorRow = term.row;
}

void showScreenFile(const char* name) {
    std::vector<uint8_t> saved(SCREEN_CELLS * 2);
    readCells(1, 1, SCREEN_COLUMNS, SCREEN_ROWS, saved.data());
    ConsoleState before = queryConsole();
    mouseHide();
    ScreenGrid view{};
    if (screenFileExists(name))
        renderScreenFile(readScreenFile(name), view);
    else
        renderScreenFile(std::string("File not found - ") + name + "\r\n", view);
    std::vector<uint8_t> cells;
    cells.reserve(SCREEN_CELLS * 2);
    for (int row = 1; row <= SCREEN_ROWS; ++row)
        for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
            cells.push_back(cellAt(view, column, row).character);
            cells.push_back(cellAt(view, column, row).attribute);
        }
    writeCells(1, 1, SCREEN_COLUMNS, SCREEN_ROWS, cells.data());
    setCursorShape(CURSOR_HIDDEN);
    waitEvent();
    writeCells(1, 1, SCREEN_COLUMNS, SCREEN_ROWS, saved.data());
    restoreConsole(before);
    mouseShow();
}

void showWelcomeScreen() { showScreenFile(packetInfo().welcomeFile); }
void showBulletinScreen() { showScreenFile(packetInfo().newsFile); }
void showLogOffScreen() { showScreenFile(packetInfo().goodbyeFile); }

}  // namespace brindlex
