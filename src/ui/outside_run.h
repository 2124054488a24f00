// Outside programs that take over the terminal: the screen is left for the
// run and comes back cell for cell. User command lines run through
// /bin/sh -c.
#pragma once

#include <string>

namespace brindlex {

// outside_run.cpp
// Runs the argument vector in the foreground with the terminal handed over,
// starting in cwd (empty: the current directory), then shows the screen
// again as it was. The program's exit status, -1 when it did not start or
// did not exit normally.
int runTakingTerminal(const char* const* arguments, const std::string& cwd = "");
// The name in single quotes, safe to append to a shell command line.
std::string shellQuote(const std::string& name);
// Runs commandLine through /bin/sh -c, with " " and the quoted file name
// appended when fileName is given, starting in cwd (empty: the current
// directory), and waits for it. The screen is left for the run and drawn
// again afterwards. Returns the shell's exit status (127 when the command
// was not found), -1 when it did not start or did not exit normally; only
// the composer looks at it.
int runShown(const char* commandLine, const char* fileName = nullptr, const std::string& cwd = "");

}  // namespace brindlex
