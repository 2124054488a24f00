// Brindlex: a full-screen offline reader for QWK mail packets.
#include <cstdio>
#include <string>

#include "qwk/screens/session_access.h"
#include "shell/command_line.h"
#include "shell/menu.h"
#include "shell/startup.h"
#include "ui/console.h"
#include "ui/terminal_backend.h"

using namespace brindlex;

int main(int argc, char** argv) {
    CommandLine line = parseCommandLine(argc, argv);
    int exitStatus = 0;
    if (answerWithoutScreen(line, exitStatus)) return exitStatus;
    std::string problem;
    if (!initProcessDirs(argc > 0 ? argv[0] : nullptr, problem)) {
        std::fprintf(stderr, "brindlex: %s\n", problem.c_str());
        return 1;
    }
    Backend* terminal = startTerminalBackend();
    if (!terminal) {
        std::fprintf(stderr, "brindlex: needs a terminal of at least 80 x 25 on standard input and output\n");
        return 1;
    }
    attachBackend(terminal);
    // The open packet's session lives as long as the run; the screens and
    // the commands reach it through the one accessor.
    Session session;
    attachSession(session);
    startUp(line);
    runMainMenu();
    shutDown();
    stopTerminalBackend();
    return 0;
}
