/*
 * Runs the user's shell and terminal program outside the full-screen mode. Both normally start in
 * outsideStartDir; a configured terminal directory that exists takes its place for the terminal
 * program.
 */
#include <string>

#include "config/config.h"
#include "qwk/packet.h"
#include "qwk/screens/session_access.h"
#include "qwk/work_directory.h"
#include "services/files.h"
#include "services/process_dirs.h"
#include "shell/external.h"
#include "shell/menu.h"
#include "ui/console.h"
#include "ui/outside_run.h"

namespace brindlex {

void setTextMode() {
    setWindow(1, 1, SCREEN_COLUMNS, SCREEN_ROWS);
    setAttribute(0x07);
    clearWindow();  // also puts the cursor at the top left
    setCursorShape(CURSOR_NORMAL);
}

std::string outsideStartDir() {
    return packetInfo().packetOpen ? workDirectory() : std::string(startupDir());
}

void runInteractiveShell() {
    // The list ends with a null pointer and passes the shell no arguments, which leaves it
    // interactive.
    const char* arguments[] = {commandProcessor(), nullptr};
    runTakingTerminal(arguments, outsideStartDir());
}

bool buildTerminalCommand(const char* terminalCommand, const char* argument, std::string& out) {
    out = terminalCommand;
    // No space is put between the two, so one that is needed must be part of either text.
    if (argument) out += argument;
    // One byte of the field is kept for the NUL: a 90-character command takes a 9-character
    // argument, while 10 make 100 and are refused.
    if (out.size() <= static_cast<size_t>(TERMINAL_COMMAND_BYTES - 1)) return true;
    out.clear();
    return false;
}

void runTerminal(const char* argument) {
    const Config& settings = config();
    if (!settings.terminalCommand[0]) return;
    std::string commandLine;
    if (!buildTerminalCommand(settings.terminalCommand, argument, commandLine)) {
        showShellNotice("Terminal",
                        "\n\r  The terminal command with its argument is longer than"
                        "\n\r  99 characters and was not started.\n\n\r"
                        "                 press any key");
        return;
    }
    // The path is checked at the time of the run, so a directory removed since it was configured
    // falls back to outsideStartDir.
    const bool inTerminalPath = settings.terminalPath[0] && isDirectory(settings.terminalPath);
    runShown(commandLine.c_str(), nullptr, inTerminalPath ? std::string(settings.terminalPath) : outsideStartDir());
}

}  // namespace brindlex
