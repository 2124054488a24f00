/*
 * Decides what a start of the program is to do and settles what needs no screen. parseCommandLine
 * turns the words into a CommandLine whose action names the outcome; answerWithoutScreen then
 * prints help, version or a usage error, and for a normal run checks that a given packet can be
 * opened. It returns true when the start is finished, with exitStatus set, and false when the
 * caller is to go on, with exitStatus untouched.
 */
#include "shell/command_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "config/config.h"

namespace brindlex {

namespace {

// "/T", "/t" or a longer word that begins with them; a word with a further
// '/' is a path such as /tmp/MAIL.QWK, not the option.
bool isTerminalWord(const char* word) {
    if (word[0] != '/' || (word[1] != 'T' && word[1] != 't')) return false;
    return std::strchr(word + 1, '/') == nullptr;
}

// A lone "-" is no option, so it is taken as a packet path.
bool isOption(const char* word) { return word[0] == '-' && word[1] != '\0'; }

CommandLine answering(CommandLineAction action, std::string problem = "") {
    CommandLine line{};
    line.action = action;
    line.problem = std::move(problem);
    return line;
}

// Writes the text and reports whether it all reached the stream.
bool writeToStream(FILE* stream, const std::string& text) {
    bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    // The flush stands first so that it runs even after a short write; buffered text may fail only
    // here, as on a full disk.
    return std::fflush(stream) == 0 && written;
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine line = answering(RUN_PROGRAM);
    // Only the first word can ask for the terminal; in a later place "/T" is an ordinary operand.
    // Words after argv[2] are not looked at.
    if (argc >= 2 && isTerminalWord(argv[1])) {
        line.runsTerminal = true;
        if (argc >= 3) {
            line.hasTerminalArgument = true;
            line.terminalArgument = argv[2];
        }
        return line;
    }
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        // The first "--" is dropped and what follows is operands, so "-- -x.qwk" names a packet
        // that begins with '-'.
        if (!optionsEnded && std::strcmp(word, "--") == 0) {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && isOption(word)) {
            // The first option met decides, and the answer is a fresh CommandLine: in "a.qwk
            // --help" the packet already noted is dropped.
            if (std::strcmp(word, "--help") == 0) return answering(SHOW_HELP);
            if (std::strcmp(word, "--version") == 0) return answering(SHOW_VERSION);
            return answering(BAD_USAGE, std::string("unrecognized option '") + word + "'");
        }
        // One packet at most: "a.qwk b.qwk" reports 'b.qwk'.
        if (line.hasPacket) return answering(BAD_USAGE, std::string("extra operand '") + word + "'");
        line.hasPacket = true;
        line.packetPath = word;
    }
    return line;
}

std::string helpText() {
    return "Usage: brindlex [PACKET]\n"
           "  or:  brindlex /T [ARGUMENT]\n"
           "A full-screen offline reader for QWK mail packets.\n"
           "\n"
           "  PACKET          open this QWK packet at start; its updates go back to it\n"
           "  /T [ARGUMENT]   run the terminal program once first, ARGUMENT appended\n"
           "      --help      show this help and exit\n"
           "      --version   show the name and version and exit\n"
           "\n"
           "In the reader, F2 finds a text in the packet (also in the conference list),\n"
           "F3 goes on to the next message found and F9 shows the thread of a message.\n"
           "\n"
           "Alt-R in the conference list or the reader lists the replies stored for the\n"
           "packet: Enter reads one, E edits it, Del deletes it. Alt-T in the reader keeps\n"
           "the message's tag line in TAGLINES beside BRINDLEX.INI; with no tag line set,\n"
           "each message offers the lines of TAGLINES. Ctrl-Z suspends the program to the\n"
           "shell wherever it waits for a key; fg brings it back.\n"
           "\n"
           "The settings file BRINDLEX.INI lives in $BRINDLEX_HOME when it is set, else\n"
           "beside a copy of the program in the user's own directory, else in ~/.brindlex.\n"
           "See brindlex(1) for the keys, the files and the archivers it runs.\n";
}

std::string versionText() { return std::string("brindlex ") + PROGRAM_VERSION + "\n"; }

// An empty result means no problem; other text completes the message of answerWithoutScreen. stat
// follows links, so a link to a plain file is accepted.
std::string packetFileProblem(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return std::strerror(errno);
    if (S_ISDIR(status.st_mode)) return std::strerror(EISDIR);
    // Only a plain file is opened to try it: a device or a FIFO is not.
    if (!S_ISREG(status.st_mode)) return "Not a regular file";
    // Opening finds what stat does not tell, such as missing read permission; the descriptor is
    // closed at once, as only the outcome matters.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    close(fd);
    return "";
}

bool answerWithoutScreen(const CommandLine& line, int& exitStatus) {
    switch (line.action) {
        case RUN_PROGRAM: {
            // Told before anything is made: no settings, no directories.
            if (!line.hasPacket) return false;
            std::string problem = packetFileProblem(line.packetPath);
            if (problem.empty()) return false;
            writeToStream(stderr, "brindlex: cannot open packet '" + line.packetPath + "': " + problem + "\n");
            exitStatus = EXIT_USAGE;
            return true;
        }
        // Help that could not be written in full ends with status 1, so a calling script can see
        // the failure.
        case SHOW_HELP: exitStatus = writeToStream(stdout, helpText()) ? 0 : 1; return true;
        case SHOW_VERSION: exitStatus = writeToStream(stdout, versionText()) ? 0 : 1; return true;
        case BAD_USAGE:
            writeToStream(stderr, "brindlex: " + line.problem + "\nTry 'brindlex --help' for more information.\n");
            exitStatus = EXIT_USAGE;
            return true;
    }
    return false;
}

}  // namespace brindlex
