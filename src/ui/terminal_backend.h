// The terminal backend: the program as users run it. The grid is shown on
// the terminal by sending only the cells that changed; keys and mouse
// presses are read from it and decoded with the key tables.
#pragma once

#include <cstdint>
#include <string>

#include "ui/backend.h"
#include "ui/screen.h"

namespace brindlex {

// terminal_backend.cpp: start and stop
//
// Enters full-screen mode and returns the backend to attach, or nullptr when
// standard input or output is not a terminal. From here on the terminal is
// restored on every way out: stopTerminalBackend, exit, SIGHUP and SIGTERM
// (which then end the program at once with status 128 + signal, leaving the
// work directory as it is) and a crash signal (which is raised again).
Backend* startTerminalBackend();
// Puts the terminal back as it was; safe to call twice.
void stopTerminalBackend();

// terminal_output.cpp: the bytes that show the grid
//
// What the encoder needs to know of the terminal.
struct OutputProfile {
    int colors;  // colours the terminal has: 0 (none), 8, 16 or more
    bool utf8;   // glyphs in UTF-8, else ASCII look-alikes
    bool mouse;  // mouse reporting is switched on and off
    std::string enterFullScreen;  // the terminal's own strings, where terminfo gives them
    std::string leaveFullScreen;
    std::string hideCursor;
    std::string showCursor;
    std::string wrapOff;
    std::string wrapOn;
};

// A profile with the sequences every xterm-like terminal knows.
OutputProfile standardProfile(int colors, bool utf8);

// Adds the change from the attribute the terminal has (-1: not known) to a
// PC attribute: bits 0-3 foreground, 4-6 background, 7 bright background.
// PC colours count blue, green, red where the terminal counts red, green,
// blue. With 8 colours bright foregrounds are bold and bright backgrounds
// take their dark twins; without colours, a coloured background is reverse.
void appendAttribute(std::string& out, int shownAttribute, uint8_t attribute, int colors);

// The bytes that turn a terminal showing `shown` into one showing `grid`:
// only changed cells, then the cursor. With no `shown` the terminal is
// cleared and every cell sent. Nothing for an unchanged grid.
std::string encodeScreen(const ScreenGrid& grid, const ScreenGrid* shown, const OutputProfile& profile);
// The same bytes added to out, whose room a caller keeps from screen to screen.
void appendScreen(std::string& out, const ScreenGrid& grid, const ScreenGrid* shown, const OutputProfile& profile);

// The notice shown while the terminal is smaller than 80 x 25.
std::string sizeNotice(const OutputProfile& profile, int columns, int rows);

// terminal_profile.cpp: the terminal in use
//
// Colours, the UTF-8 locale, mouse support and the terminal's own strings
// from terminfo; the standard profile when terminfo does not know it.
OutputProfile loadOutputProfile();

// terminal_output.cpp, continued: into full-screen mode (alternate screen, no line wrap, mouse reporting)
// and back to the terminal as the shell had it.
std::string enterSequence(const OutputProfile& profile);
std::string leaveSequence(const OutputProfile& profile);

}  // namespace brindlex
