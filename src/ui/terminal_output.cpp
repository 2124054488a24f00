// The only place that makes escape sequences: the grid, its attributes and
// the cursor turned into terminal bytes.
#include <cstring>
#include <string>
#include <string_view>

#include "services/cp437.h"
#include "ui/terminal_backend.h"

namespace brindlex {

namespace {

// The reset goes first because many terminals fill cleared cells with the current background
// colour.
constexpr const char* RESET_AND_CLEAR = "\x1b[0m\x1b[H\x1b[2J";

// PC colour numbers count blue, green, red; the terminal's red, green, blue.
int terminalColor(int pcColor) { return (pcColor & 1) << 2 | (pcColor & 2) | (pcColor & 4) >> 2; }

// Digits come out lowest first, so they are collected and then copied backwards. The do-while
// gives 0 its one digit. The number must not be negative, as no sign is written.
void appendNumber(std::string& out, int number) {
    char digits[12];
    int length = 0;
    do {
        digits[length++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number > 0);
    while (length > 0) out += digits[--length];
}

// At most four parameters go into one colour change.
struct Parameters {
    // Nothing checks the bound. The longest list is a bold cell on 8 colours after a reset: reset,
    // bold, foreground, background.
    int values[4];
    int count = 0;
    void push_back(int value) { values[count++] = value; }
};

// An empty list must send nothing, because a colour change without parameters means a reset to the
// terminal.
void appendParameters(std::string& out, const Parameters& parameters) {
    if (parameters.count == 0) return;
    out += "\x1b[";
    for (int i = 0; i < parameters.count; ++i) {
        if (i > 0) out += ';';
        appendNumber(out, parameters.values[i]);
    }
    out += 'm';
}

// Most cells are printable ASCII, which every profile sends as itself.
bool isPlainAscii(uint8_t character) { return character >= 0x20 && character < 0x7F; }

void appendGlyph(std::string& out, uint8_t character, const OutputProfile& profile) {
    if (isPlainAscii(character))
        out.push_back(static_cast<char>(character));
    else if (profile.utf8)
        out += cp437Glyph(character);
    else
        out += cp437LookAlike(character);
}

void appendCursorMove(std::string& out, int row, int column) {
    out += "\x1b[";
    if (row != 1 || column != 1) appendNumber(out, row);
    if (column != 1) {
        out += ';';
        appendNumber(out, column);
    }
    out += 'H';
}

size_t digitCount(int number) { return number < 10 ? 1 : number < 100 ? 2 : 3; }

// The length of a cursor move, worked out without making it: every gap
// between changed cells is weighed against one, and most are not moved over.
size_t cursorMoveLength(int row, int column) {
    size_t length = 3;  // ESC [ H
    if (row != 1 || column != 1) length += digitCount(row);
    if (column != 1) length += 1 + digitCount(column);
    return length;
}

size_t glyphLength(uint8_t character, const OutputProfile& profile) {
    return profile.utf8 && !isPlainAscii(character) ? cp437Glyph(character).size() : 1;
}

// Rows are compared four cells (eight bytes) at a time, then cell by cell
// within the four that differ.
constexpr int WORD_CELLS = 4;
static_assert(sizeof(Cell) == 2, "a cell is its character and attribute bytes");

uint64_t cellWord(const Cell* cells) {
    uint64_t word;
    std::memcpy(&word, cells, sizeof word);
    return word;
}

// The first column from column on (0-based) where the two rows differ;
// SCREEN_COLUMNS when there is none.
int firstDifferent(const Cell* now, const Cell* was, int column) {
    while (column + WORD_CELLS <= SCREEN_COLUMNS && cellWord(now + column) == cellWord(was + column)) column += WORD_CELLS;
    for (; column < SCREEN_COLUMNS; ++column)
        if (!(now[column] == was[column])) return column;
    return SCREEN_COLUMNS;
}

// The end of the stretch of changed cells that begins at column from: the
// first column after it that is the same in both rows.
int endOfChange(const Cell* now, const Cell* was, int from) {
    int to = from + 1;
    while (to < SCREEN_COLUMNS && !(now[to] == was[to])) ++to;
    return to;
}

// Unchanged cells (from up to to, excluded), all in the colour the
// terminal will have, cost less to send again than a cursor move of
// moveLength bytes.
bool gapCheaperThan(const Cell* cells, int from, int to, uint8_t colour, size_t moveLength, const OutputProfile& profile) {
    size_t gap = 0;
    for (int c = from; c < to; ++c) {
        if (cells[c].attribute != colour) return false;
        gap += glyphLength(cells[c].character, profile);
        if (gap >= moveLength) return false;
    }
    return true;
}

// Writes cells in order and keeps track of where the terminal's cursor is
// and which attribute it has, so that moves and colour changes are sent
// only when needed.
struct CellWriter {
    const OutputProfile& profile;
    std::string& out;
    int row = 0;  // the terminal cursor; 0 when not known
    int column = 0;
    // No real attribute is negative, so -1 makes the first cell send its attribute in full.
    int attribute = -1;

    void moveTo(int toRow, int toColumn) {
        if (row == toRow && column == toColumn) return;
        if (row > 0 && toRow == row + 1 && toColumn == 1)
            out += "\r\n";
        else
            appendCursorMove(out, toRow, toColumn);
        row = toRow;
        column = toColumn;
    }

    // Sends the cells of a row from column from up to column to (0-based,
    // to excluded), the cursor brought to the first of them. Plain text
    // goes out in one piece between colour changes.
    void writeCells(int atRow, const Cell* cells, int from, int to) {
        moveTo(atRow, from + 1);
        char text[SCREEN_COLUMNS];
        size_t length = 0;
        for (int c = from; c < to; ++c) {
            Cell cell = cells[c];
            if (cell.attribute != attribute) {
                out.append(text, length);
                length = 0;
                appendAttribute(out, attribute, cell.attribute, profile.colors);
                attribute = cell.attribute;
            }
            if (isPlainAscii(cell.character)) {
                text[length++] = static_cast<char>(cell.character);
                continue;
            }
            out.append(text, length);
            length = 0;
            appendGlyph(out, cell.character, profile);
        }
        out.append(text, length);
        column = to + 1;  // past the last column the next move is a fresh line or a jump
    }

    // The changed cells of a row, a stretch of them at a time; the
    // unchanged cells between two stretches go with them where sending
    // them again costs less than the move over them.
    void writeChangedCells(int atRow, const Cell* now, const Cell* was) {
        for (int from = firstDifferent(now, was, 0); from < SCREEN_COLUMNS;) {
            int to = endOfChange(now, was, from);
            int next = firstDifferent(now, was, to);
            // After a stretch the terminal has the attribute of its last cell.
            while (next < SCREEN_COLUMNS &&
                   gapCheaperThan(now, to, next, now[to - 1].attribute, cursorMoveLength(atRow, next + 1), profile)) {
                to = endOfChange(now, was, next);
                next = firstDifferent(now, was, to);
            }
            writeCells(atRow, now, from, to);
            from = next;
        }
    }
};

bool cursorShown(const ScreenGrid& grid) { return grid.cursorShape != CURSOR_HIDDEN; }

int clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

}  // namespace

OutputProfile standardProfile(int colors, bool utf8) {
    return OutputProfile{colors,          utf8,        true,        "\x1b[?1049h", "\x1b[?1049l",
                         "\x1b[?25l",     "\x1b[?25h", "\x1b[?7l",  "\x1b[?7h"};
}

// Example: 0x1E, yellow on blue, on an unknown terminal state gives ESC[0;93;44m with 16 colours
// and ESC[0;1;33;44m with 8.
void appendAttribute(std::string& out, int shownAttribute, uint8_t attribute, int colors) {
    int foreground = attribute & 0x0F;
    int background = attribute >> 4 & 0x0F;
    // For -1 the shown values below are meaningless, so each use of them is guarded by known, or
    // by fresh, which is true when nothing is known.
    bool known = shownAttribute >= 0;
    int shownForeground = shownAttribute & 0x0F;
    int shownBackground = shownAttribute >> 4 & 0x0F;
    Parameters parameters;
    // Each colour code replaces the one before it, so a known state needs no reset and only the
    // half that changed is sent.
    if (colors >= 16) {
        if (!known) parameters.push_back(0);
        if (!known || foreground != shownForeground)
            parameters.push_back(foreground < 8 ? 30 + terminalColor(foreground) : 90 + terminalColor(foreground - 8));
        if (!known || background != shownBackground)
            parameters.push_back(background < 8 ? 40 + terminalColor(background) : 100 + terminalColor(background - 8));
    } else if (colors >= 8) {
        bool bold = foreground >= 8;
        bool shownBold = known && shownForeground >= 8;
        bool fresh = !known || (shownBold && !bold);  // bold is only undone by a reset
        // A reset also drops both colours, so they are sent again even if unchanged: 0x0F to 0x07
        // gives ESC[0;37;40m.
        if (fresh) parameters.push_back(0);
        if (bold && (fresh || !shownBold)) parameters.push_back(1);
        if (fresh || (foreground & 7) != (shownForeground & 7)) parameters.push_back(30 + terminalColor(foreground & 7));
        // Only the low three bits count, so going from 0x07 to 0x87 sends nothing.
        if (fresh || (background & 7) != (shownBackground & 7)) parameters.push_back(40 + terminalColor(background & 7));
    } else {
        bool bold = foreground >= 8;
        bool reverse = (background & 7) != 0;
        // Attributes that look alike here need no bytes: 0x17 and 0x27 are both plain reverse.
        bool same = known && bold == (shownForeground >= 8) && reverse == ((shownBackground & 7) != 0);
        if (!same) {
            parameters.push_back(0);
            if (bold) parameters.push_back(1);
            if (reverse) parameters.push_back(7);
        }
    }
    appendParameters(out, parameters);
}

void appendScreen(std::string& out, const ScreenGrid& grid, const ScreenGrid* shown, const OutputProfile& profile) {
    CellWriter writer{profile, out};
    bool wasShown = shown != nullptr && cursorShown(*shown);
    bool showNow = cursorShown(grid);
    if (shown == nullptr) out += RESET_AND_CLEAR;
    // Hide the cursor before drawing when it is to go, so it is not seen
    // wandering; a shown cursor stays where it is until the cells are done.
    if (!showNow && (shown == nullptr || wasShown)) out += profile.hideCursor;
    bool drewCells = false;
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        const Cell* now = grid.cells[row - 1];
        if (shown == nullptr) {
            writer.writeCells(row, now, 0, SCREEN_COLUMNS);
            drewCells = true;
            continue;
        }
        const Cell* was = shown->cells[row - 1];
        if (std::memcmp(now, was, sizeof grid.cells[0]) == 0) continue;
        writer.writeChangedCells(row, now, was);
        drewCells = true;
    }
    if (!showNow) return;
    int cursorRow = clamp(grid.cursorRow, 1, SCREEN_ROWS);
    int cursorColumn = clamp(grid.cursorColumn, 1, SCREEN_COLUMNS);
    bool moved = shown == nullptr || shown->cursorRow != grid.cursorRow || shown->cursorColumn != grid.cursorColumn;
    if (drewCells || moved || !wasShown) appendCursorMove(out, cursorRow, cursorColumn);
    if (!wasShown) out += profile.showCursor;
}

std::string encodeScreen(const ScreenGrid& grid, const ScreenGrid* shown, const OutputProfile& profile) {
    std::string out;
    appendScreen(out, grid, shown, profile);
    return out;
}

std::string sizeNotice(const OutputProfile& profile, int columns, int rows) {
    static const char* const words[] = {"Brindlex", "needs", "a", "window", "of", "80", "x", "25.",
                                        "Please",   "make",  "it", "larger."};
    std::string out = RESET_AND_CLEAR + profile.hideCursor;
    int row = 1;
    int used = 0;
    for (const char* word : words) {
        int length = static_cast<int>(std::strlen(word));
        if (used > 0 && used + 1 + length > columns) {
            if (++row > rows) break;
            appendCursorMove(out, row, 1);
            used = 0;
        }
        if (used > 0) {
            out += ' ';
            ++used;
        }
        out += std::string_view(word).substr(0, static_cast<size_t>(columns > 0 ? columns : 0));
        used += length;
    }
    return out;
}

// Mode 1000 reports button presses and mode 1006 has them sent with decimal coordinates.
// leaveSequence must undo whatever is switched on here.
std::string enterSequence(const OutputProfile& profile) {
    std::string out = profile.enterFullScreen + profile.wrapOff;
    if (profile.mouse) out += "\x1b[?1000h\x1b[?1006h";
    return out;
}

std::string leaveSequence(const OutputProfile& profile) {
    std::string out;
    if (profile.mouse) out += "\x1b[?1006l\x1b[?1000l";
    out += "\x1b[0m";
    // Without an alternate screen the program's picture would stay behind.
    if (profile.leaveFullScreen.empty()) out += RESET_AND_CLEAR;
    // Line wrap and cursor are put back whether or not they were changed, before the alternate
    // screen is left.
    out += profile.wrapOn + profile.showCursor + profile.leaveFullScreen;
    return out;
}

}  // namespace brindlex
