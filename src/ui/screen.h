// The 80 x 25 text screen as the program sees it: a grid of code page 437
// character bytes and PC attribute bytes. Everything draws into this grid;
// a backend only shows it.
#pragma once

#include <cstdint>

namespace brindlex {

constexpr int SCREEN_COLUMNS = 80;
constexpr int SCREEN_ROWS = 25;
constexpr int SCREEN_CELLS = SCREEN_COLUMNS * SCREEN_ROWS;

struct Cell {
    uint8_t character;
    uint8_t attribute;  // bits 0-3 foreground, 4-6 background, 7 bright background
};

inline bool operator==(Cell a, Cell b) { return a.character == b.character && a.attribute == b.attribute; }

enum CursorShape : uint8_t { CURSOR_HIDDEN = 0, CURSOR_NORMAL = 1 };

struct ScreenGrid {
    Cell cells[SCREEN_ROWS][SCREEN_COLUMNS];  // [row - 1][column - 1]
    int cursorColumn;                         // absolute, 1-based
    int cursorRow;
    CursorShape cursorShape;
};

inline Cell& cellAt(ScreenGrid& grid, int column, int row) { return grid.cells[row - 1][column - 1]; }
inline Cell cellAt(const ScreenGrid& grid, int column, int row) { return grid.cells[row - 1][column - 1]; }

}  // namespace brindlex
