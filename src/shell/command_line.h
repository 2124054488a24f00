// The command line: the "/T" terminal run with its argument, the GNU-style
// --help and --version, and a packet file to open at start. Read before the
// screen is taken, so that a wrong word is told on the terminal as it is.
#pragma once

#include <string>

namespace brindlex {

// Exit status for a command line the program does not understand.
constexpr int EXIT_USAGE = 2;

enum CommandLineAction : int {
    RUN_PROGRAM = 0,
    SHOW_HELP,
    SHOW_VERSION,
    BAD_USAGE,
};

struct CommandLine {
    CommandLineAction action;
    bool runsTerminal;               // "/T" or "/t" came first
    bool hasTerminalArgument;        // with a second word to append
    std::string terminalArgument;
    bool hasPacket;                  // a packet file was named
    std::string packetPath;          // as given, relative to the start directory
    std::string problem;             // BAD_USAGE: what was wrong, one line
};

// command_line.cpp
// What the words after the program name ask for.
CommandLine parseCommandLine(int argc, const char* const* argv);
// The text of --help: usage and the options, one line each.
std::string helpText();
// The text of --version: the name and version.
std::string versionText();
// Why the packet file at path cannot be opened, as the system words it
// ("No such file or directory", "Is a directory", "Permission denied"), or
// "" when it is a file that can be read.
std::string packetFileProblem(const std::string& path);
// For --help, --version, a wrong command line and a packet file that cannot
// be opened: writes the answer to standard output or standard error and
// gives the exit status. False when the program is to run, which needs the
// screen.
bool answerWithoutScreen(const CommandLine& line, int& exitStatus);

}  // namespace brindlex
