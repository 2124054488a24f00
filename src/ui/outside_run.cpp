/*
 * Copies the screen grid, gives the terminal to the outside program and puts the copy back once it
 * ends.
 */
#include "ui/outside_run.h"

#include "services/program_run.h"
#include "ui/console.h"

namespace brindlex {

int runTakingTerminal(const char* const* arguments, const std::string& cwd) {
    ScreenGrid saved = console().grid;
    backend().suspend();
    int exitStatus = runAndWait(arguments, cwd);
    console().grid = saved;
    setCursorShape(CURSOR_HIDDEN);
    // The saved cells must be back first: the terminal's resume draws the grid it is given.
    backend().resume(console().grid);
    return exitStatus;
}

std::string shellQuote(const std::string& name) {
    std::string quoted = "'";
    for (char character : name) {
        // Nothing can be escaped inside single quotes, so the string is closed, an escaped quote
        // added and the string reopened: it's becomes 'it'\''s'.
        if (character == '\'')
            quoted += "'\\''";
        else
            quoted += character;
    }
    return quoted + "'";
}

int runShown(const char* commandLine, const char* fileName, const std::string& cwd) {
    std::string line = commandLine;
    if (fileName) line += " " + shellQuote(fileName);
    const char* arguments[] = {"/bin/sh", "-c", line.c_str(), nullptr};
    return runTakingTerminal(arguments, cwd);
}

}  // namespace brindlex
