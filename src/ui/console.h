// Console services over the screen grid: a clipping window, a cursor and a
// current attribute, with writes that wrap and scroll inside the window.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/backend.h"
#include "ui/screen.h"

namespace brindlex {

struct ConsoleWindow {
    int left, top, right, bottom;  // absolute, 1-based, inclusive
};

// What a routine notes so it can put the console back as it found it.
struct ConsoleState {
    ConsoleWindow window;
    uint8_t attribute;
};

struct Console {
    ScreenGrid grid;
    ConsoleWindow window;
    int column;  // cursor, relative to the window, 1-based
    int row;
    uint8_t attribute;
    Backend* backend;
};

// The process-wide console. attachBackend clears the grid and resets the
// window to the whole screen; the backend must outlive its use.
Console& console();
void attachBackend(Backend* backend);
Backend& backend();

// console.cpp: window, cursor, attribute
bool setWindow(int left, int top, int right, int bottom);  // refused when off the screen
void moveCursor(int column, int row);                      // relative to the window
int cursorColumn();
int cursorRow();
ConsoleState queryConsole();
void restoreConsole(const ConsoleState& state);
void setAttribute(uint8_t attribute);
uint8_t currentAttribute();
void setCursorShape(CursorShape shape);

// console.cpp: output. "\n" goes down a row in the same column, "\r" to column 1.
void writeChar(char character);
void writeString(const char* text);
void writeFormatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
void clearWindow();

// console.cpp: cell access, absolute rectangles, 2 bytes a cell
// (character, attribute), rows top down.
void readCells(int left, int top, int right, int bottom, uint8_t* out);
void writeCells(int left, int top, int right, int bottom, const uint8_t* cells);
void putCell(int column, int row, uint8_t character, uint8_t attribute);  // absolute
// The bytes of text as cells of one attribute from column on (absolute),
// cut where the row leaves the screen on either side.
void putRowText(int column, int row, std::string_view text, uint8_t attribute);
// Copies of one cell from column on along a row (absolute), cut where the
// row leaves the screen on either side.
void fillRow(int column, int row, int count, Cell cell);
Cell getCell(int column, int row);                                        // absolute
// Copies of one cell from the cursor onward, continuing on the next rows of
// the screen; the cursor does not move.
void repeatCell(uint8_t character, uint8_t attribute, int count);

// console.cpp: keyboard, clock, speaker, display
bool keyReady();
uint16_t readKey();
uint8_t shiftState();
uint32_t clockTicks();
void playTone(int hertz, int milliseconds);
void silenceSpeaker();
void presentScreen();  // show the grid now

}  // namespace brindlex
