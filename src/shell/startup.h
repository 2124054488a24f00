// Start-up and shutdown around the main menu loop.
#pragma once

#include <string>

#include "shell/command_line.h"

namespace brindlex {

// The longest start-up directory that still leaves room for the '/' and the
// NUL of the 80-byte area settings it is the default of.
constexpr int STARTUP_DIR_MAX_CHARS = 78;

// Chooses the start-up directory: brindlexHome when given (created when
// missing); else programDir when the user may write there and it is not a
// directory programs are installed in; else userHome/.brindlex, created
// when missing. The result is absolute and has no
// trailing '/'. False with a one-line reason when none can be used.
bool resolveStartupDir(const char* brindlexHome, const char* programDir, const char* userHome,
                       std::string& out, std::string& problem);

// Sets the process directories from the environment and
// the program file. False with a reason when no start-up directory works.
bool initProcessDirs(const char* programPath, std::string& problem);

// With the console attached: the start-up order up to the menu loop
// (settings, screen, mouse, desktop, the "/T" terminal run, the packet
// named on the command line).
void startUp(const CommandLine& line);
// Opens the packet at path (relative to initialDir) as File "Open" would,
// with the packet's own directory taking its update.
void openPacketFile(const std::string& path);
// After the confirmed exit: closes an open packet, removes the work
// directory when it is the program's own and empty, goes back to initialDir and clears the screen.
void shutDown();

}  // namespace brindlex
