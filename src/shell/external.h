// Outside programs that take over the terminal, and the video services
// around them.
// User command lines run through /bin/sh -c; the interactive shell and the
// terminal program leave the full-screen mode and come back to the same
// screen, cell for cell.
#pragma once

#include <string>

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
// The name in single quotes, safe to append to a shell command line.
std::string shellQuote(const std::string& name);
// Runs commandLine through /bin/sh -c, with " " and the quoted file name
// appended when fileName is given, and waits for it. The screen is left for
// the run and drawn again afterwards. Returns the shell's exit status (127
// when the command was not found), -1 when it did not start or did not
// exit normally; only the composer looks at it.
int runShown(const char* commandLine, const char* fileName = nullptr);
// runEditorOn's result when the saved text could not be brought back to
// code page 437; the File Error box has said so.
constexpr int EDITOR_TEXT_NOT_CONVERTED = -2;
// The user's editor on a file of the work directory, through runShown. In a
// UTF-8 locale the file's code page 437 text goes to the editor as UTF-8 and
// what the editor saves (also a file it creates) comes back as code page
// 437, so frames, quotes and accented letters look right and what the user
// types reaches the board in its code page. With boardText, lines an editor
// saved in UTF-8 in any other locale are brought back too.
int runEditorOn(const char* fileName, bool boardText = false);
// "Shell to Dos": the command processor, interactively, until the user
// leaves it; afterwards the current directory is the one before.
void runInteractiveShell();
// The terminal command with the argument appended directly, as the terminal
// run uses it. False (out empty) when it would not fit in
// TERMINAL_COMMAND_BYTES - 1 characters.
bool buildTerminalCommand(const char* terminalCommand, const char* argument, std::string& out);
// Runs terminalCommand (with the argument appended directly) in
// terminalPath, then returns to the directory before. Nothing happens when
// terminalCommand is empty; a command line too long for its field is not
// run and a box says so.
void runTerminal(const char* argument = nullptr);
