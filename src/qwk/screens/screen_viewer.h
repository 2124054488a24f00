// The board's welcome, news and goodbye screens: CP437 text with ANSI
// colour and cursor sequences, drawn by the program itself into the grid.
#pragma once

#include <string>

#include "ui/screen.h"

namespace brindlex {

// screen_viewer.cpp
// Draws the bytes onto the grid as the DOS console with ANSI.SYS would
// show them, from the top left in light gray on black: SGR colours, cursor
// positions and moves, saved cursor, erasing the screen or the line.
// Every other escape sequence is dropped; Ctrl-Z ends the text.
void renderScreenFile(const std::string& bytes, ScreenGrid& grid);
// Shows the screen file of that name from the work directory over the
// whole screen, waits for a key, and puts the screen back. Only a plain
// name of a regular file in the work directory is shown; anything else
// gives a "File not found" notice instead.
void showScreenFile(const char* name);
// File "Welcome Screen", "Bulletin Screen" and "Log Off Screen": the
// screens named in the open packet's CONTROL.DAT.
void showWelcomeScreen();
void showBulletinScreen();
void showLogOffScreen();

}  // namespace brindlex
