// Start-up and shutdown around the main menu loop.
#pragma once

#include <string>

// The longest start-up directory that still leaves room for the '/' and the
// NUL of the 80-byte area settings it is the default of.
constexpr int STARTUP_DIR_MAX_CHARS = 78;

// Chooses the start-up directory: brindlexHome when given (created when
// missing); else programDir when the user may write there; else
// userHome/.brindlex, created when missing. The result is absolute and has no
// trailing '/'. False with a one-line reason when none can be used.
bool resolveStartupDir(const char* brindlexHome, const char* programDir, const char* userHome,
                       std::string& out, std::string& problem);

// The "/T" option: true when the first argument begins with "/T" or "/t";
// argument is then the second argument, or nullptr when there is none.
bool terminalOption(int argc, char** argv, const char*& argument);

// Sets the process directories from the environment and
// the program file. False with a reason when no start-up directory works.
bool initProcessDirs(const char* programPath, std::string& problem);

// With the console attached: the start-up order up to the menu loop
// (settings, screen, mouse, desktop, the "/T" terminal run).
void startUp(int argc, char** argv);
// After the confirmed exit: closes an open packet, removes the work
// directory when it is the program's own and empty, goes back to initialDir and clears the screen.
void shutDown();
