// The interactive shell and the terminal program, which leave the
// full-screen mode and come back to the same screen, and the video services
// around them.
#pragma once

#include <string>

namespace brindlex {

// The terminal command line is built in a field of this size: the
// configured command with the start-up argument appended.
constexpr int TERMINAL_COMMAND_BYTES = 100;

// external_run.cpp
// Clears the screen to light gray on black, whole-screen window, cursor
// back at the top left in its normal shape.
void setTextMode();
// Attribute bit 7 always gives a bright background on a terminal, so there
// is nothing to switch; kept so the screen frame reads as everywhere else.
inline void setBrightBackground() {}
// Where the user's shell and terminal program start: the work directory
// while a packet is open, so its files are at hand, else the start-up
// directory. The program itself never changes its directory.
std::string outsideStartDir();
// "Shell to Dos": the command processor, interactively, until the user
// leaves it, started in outsideStartDir().
void runInteractiveShell();
// The terminal command with the argument appended directly, as the terminal
// run uses it. False (out empty) when it would not fit in
// TERMINAL_COMMAND_BYTES - 1 characters.
bool buildTerminalCommand(const char* terminalCommand, const char* argument, std::string& out);
// Runs terminalCommand (with the argument appended directly) started in
// terminalPath, else (empty or no directory) in outsideStartDir(). Nothing
// happens when terminalCommand is empty; a command line too long for its
// field is not run and a box says so.
void runTerminal(const char* argument = nullptr);

}  // namespace brindlex
