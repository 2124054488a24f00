#include <string>

#include "config/config.h"
#include "config/dialogs.h"
#include "qwk/member_file.h"
#include "services/cp437.h"
#include "services/files.h"
#include "services/process_dirs.h"
#include "services/program_run.h"
#include "shell/external.h"
#include "shell/menu.h"
#include "ui/console.h"

namespace {

// The frame around every run that uses the terminal: the screen is kept,
// the terminal is handed to the program, and the screen comes back as it was.
int runWithScreenHandling(const char* const* arguments) {
    ScreenGrid saved = console().grid;
    backend().suspend();
    int exitStatus = runAndWait(arguments);
    console().grid = saved;
    setCursorShape(CURSOR_HIDDEN);
    setBrightBackground();
    backend().resume(console().grid);
    return exitStatus;
}

int runThroughShell(const std::string& commandLine) {
    const char* arguments[] = {"/bin/sh", "-c", commandLine.c_str(), nullptr};
    return runWithScreenHandling(arguments);
}

}  // namespace

void setTextMode() {
    setWindow(1, 1, SCREEN_COLUMNS, SCREEN_ROWS);
    setAttribute(0x07);
    clearWindow();  // also puts the cursor at the top left
    setCursorShape(CURSOR_NORMAL);
}

std::string shellQuote(const std::string& name) {
    std::string quoted = "'";
    for (char character : name) {
        if (character == '\'')
            quoted += "'\\''";
        else
            quoted += character;
    }
    return quoted + "'";
}

int runShown(const char* commandLine, const char* fileName) {
    std::string line = commandLine;
    if (fileName) line += " " + shellQuote(fileName);
    return runThroughShell(line);
}

int runEditorOn(const char* fileName, bool boardText) {
    // A file the editor is to create (a new message) has nothing to convert
    // on the way there; what the editor saves comes back all the same.
    bool handedUtf8 = localeIsUtf8() && (!fileExists(fileName) || recodeOwnFile(fileName, cp437ToUtf8));
    int status = runShown(config().editorCommand, fileName);
    std::string (*back)(const std::string&) = handedUtf8 ? utf8ToCp437 : boardText ? utf8LinesToCp437 : nullptr;
    if (!back || !fileExists(fileName)) return status;
    if (recodeOwnFile(fileName, back)) return status;
    showFileError();
    return EDITOR_TEXT_NOT_CONVERTED;
}

void runInteractiveShell() {
    std::string before = currentDir();
    const char* arguments[] = {commandProcessor(), nullptr};
    runWithScreenHandling(arguments);
    changeDir(before.c_str());
}

bool buildTerminalCommand(const char* terminalCommand, const char* argument, std::string& out) {
    out = terminalCommand;
    if (argument) out += argument;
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
    std::string before = currentDir();
    if (settings.terminalPath[0]) changeDir(settings.terminalPath);
    runThroughShell(commandLine);
    changeDir(before.c_str());
}
