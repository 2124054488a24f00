// Framed, shadowed and titled screen rectangles that put back what they
// covered when closed. Windows close in the reverse order of opening.
#pragma once

#include <cstdint>

namespace brindlex {

enum FrameStyle : int16_t {
    FRAME_NONE = 0,
    FRAME_SINGLE = 1,
    FRAME_DOUBLE = 2,
    FRAME_DOUBLE_SIDES = 3,
    FRAME_DOUBLE_ENDS = 4,
    FRAME_BLOCK = 5,
};

enum TitlePlacement : int16_t { TITLE_TOP = 1, TITLE_BOTTOM = 2, TITLE_BAR = 3 };

constexpr int WINDOW_SAVE_BYTES = 4096;
constexpr int WINDOW_MAX_CELLS = 2048;

// The fields a window and a pick list share, in this order.
struct WindowHead {
    int16_t left, top, right, bottom;  // absolute, frame included
    int16_t foreground;
    int16_t background;  // the window attribute is background * 16 + foreground
    int16_t frameStyle;
    uint8_t savedCells[WINDOW_SAVE_BYTES];
    char title[40];
    int16_t titlePlacement;
    int16_t titleAttribute;  // 0: the window attribute, written back on open
    int16_t hasShadow;
    int16_t hasTitle;
};

struct TextWindow : WindowHead {
    int16_t hasText;
    int16_t textColor;  // negative: foreground
    char text[1024];
};

// The eight frame characters of a style: top-left, top line, bottom line,
// top-right, left side, right side, bottom-left, bottom-right. FRAME_NONE
// and unknown styles give eight blanks.
const uint8_t* frameCharacters(int style);

// window.cpp. A window whose saved area would leave the screen or exceed
// WINDOW_MAX_CELLS, a framed window narrower than 3 columns, or one whose
// right edge lies left of its left edge is not opened: openWindow returns
// false and draws nothing, and closeWindow of it puts nothing back.
bool openWindow(WindowHead& window);
bool openMessageWindow(TextWindow& window);
void closeWindow(WindowHead& window);
void saveUnderWindow(WindowHead& window);
void drawWindowBody(WindowHead& window);
void clearWindowArea(const WindowHead& window);
// Absolute row and column; runs on to the next rows but never scrolls, and
// leaves the console window and attribute as they were.
void putTextAt(const char* text, int row, int column, uint8_t attribute);
void fillCells(uint8_t character, int foreground, int background, int column, int row, int count);

}  // namespace brindlex
