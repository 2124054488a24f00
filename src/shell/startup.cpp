/*
 * Prepares the run before the menu loop and winds it up afterwards. initProcessDirs must succeed
 * first, because startUp loads the settings from the directory it chose. startUp then brings up
 * settings, colours and desktop before anything named on the command line runs, and shutDown
 * closes the packet before it gives up the work directory.
 */
#include "shell/startup.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "config/color_scheme.h"
#include "config/config.h"
#include "config/dialogs/dialogs.h"
#include "config/work_owner.h"
#include "qwk/close_packet.h"
#include "qwk/screens/close_screen.h"
#include "qwk/screens/open_screen.h"
#include "qwk/screens/session_access.h"
#include "services/files.h"
#include "services/process_dirs.h"
#include "shell/desktop.h"
#include "shell/external.h"
#include "ui/console.h"
#include "ui/events.h"

namespace brindlex {

namespace {

// The size test keeps "/" itself whole; "mail//" becomes "mail".
std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The directory made absolute and existing, or false.
bool absoluteDirectory(const std::string& path, bool create, std::string& out) {
    // The result of mkdir is not needed, as the next test finds out whether the directory is
    // there. One level is made, so the parent must exist already, and mode 0700 keeps the
    // directory to its owner.
    if (create && !isDirectory(path)) mkdir(path.c_str(), 0700);
    char resolved[PATH_MAX];
    if (!isDirectory(path) || !realpath(path.c_str(), resolved)) return false;
    out = resolved;
    return true;
}

bool fits(const std::string& dir) { return dir.size() <= static_cast<size_t>(STARTUP_DIR_MAX_CHARS); }

// True when the chosen directory is short enough, else false with the reason.
bool fitsOrExplain(const std::string& dir, std::string& problem) {
    if (fits(dir)) return true;
    problem = "the directory " + dir + " is longer than " + std::to_string(STARTUP_DIR_MAX_CHARS) + " characters";
    return false;
}

// The directory of the running program file.
std::string programDirectory(const char* programPath) {
    char link[PATH_MAX];
    // readlink writes no NUL and returns the length, so the path is built from that count.
    ssize_t length = readlink("/proc/self/exe", link, sizeof link - 1);
    std::string path;
    if (length > 0) {
        path.assign(link, static_cast<size_t>(length));
    } else {
        char resolved[PATH_MAX];
        if (!programPath || !realpath(programPath, resolved)) return "";
        path = resolved;
    }
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    // "/opt/x/brindlex" gives "/opt/x"; a program directly in the root gives "/" where the cut
    // would leave an empty text.
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Directories that hold the programs of the whole system: an installed
// program keeps its settings and mail in the user's home, even when the
// user (root) may write beside it.
bool isInstallDirectory(const std::string& dir) {
    static const char* const SYSTEM_PROGRAM_DIRS[] = {
        BRINDLEX_INSTALL_BINDIR, "/usr/bin", "/bin", "/usr/local/bin", "/usr/sbin", "/sbin", "/usr/local/sbin",
        "/usr/games", "/usr/local/games",
    };
    std::string plain = withoutTrailingSlash(dir);
    for (const char* system : SYSTEM_PROGRAM_DIRS)
        if (plain == system) return true;
    return false;
}

const char* userHomeDirectory() {
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset, and the user database is asked instead.
    if (home && *home) return home;
    const passwd* entry = getpwuid(getuid());
    return entry ? entry->pw_dir : nullptr;
}

}  // namespace

bool resolveStartupDir(const char* brindlexHome, const char* programDir, const char* userHome,
                       std::string& out, std::string& problem) {
    // A directory named this way is binding: if it cannot be used or is too long, the start fails
    // with the reason and does not fall back to another place.
    if (brindlexHome && *brindlexHome) {
        if (!absoluteDirectory(withoutTrailingSlash(brindlexHome), true, out)) {
            problem = std::string("BRINDLEX_HOME ") + brindlexHome + " is not a directory that can be made";
            return false;
        }
        return fitsOrExplain(out, problem);
    }
    // Any failed test here, an empty programDir included, passes on quietly to the home directory.
    // A path too long for fits may already stand in out by then; the fallback overwrites it.
    if (programDir && *programDir && access(programDir, W_OK) == 0 && !isInstallDirectory(programDir) &&
        absoluteDirectory(programDir, false, out) && fits(out))
        return true;
    if (!userHome || !*userHome) {
        problem = "no home directory to keep the settings in";
        return false;
    }
    // For the home "/" this makes "//.brindlex", which realpath brings down to one slash.
    std::string fallback = withoutTrailingSlash(userHome) + "/.brindlex";
    if (!absoluteDirectory(fallback, true, out)) {
        problem = "cannot make the directory " + fallback;
        return false;
    }
    return fitsOrExplain(out, problem);
}

bool initProcessDirs(const char* programPath, std::string& problem) {
    ProcessDirs& dirs = processDirs();
    const char* shell = std::getenv("SHELL");
    dirs.processor = shell && *shell ? shell : "/bin/sh";
    // Kept so that openPacketFile can resolve a relative packet name against the directory the
    // program was started in.
    dirs.initial = currentDir();
    std::string program = programDirectory(programPath);
    return resolveStartupDir(std::getenv("BRINDLEX_HOME"), program.c_str(), userHomeDirectory(),
                             dirs.startup, problem);
}

void startUp(const CommandLine& line) {
    setTextMode();
    // The settings come before the colours and the drawing, which depend on them, and before
    // runTerminal, which reads the terminal command from them.
    loadConfig(startupDir());
    applyColorScheme();
    setBrightBackground();
    mouseInit(1);
    setCursorShape(CURSOR_HIDDEN);
    drawDesktop();
    tellConfigProblems();
    if (line.runsTerminal) runTerminal(line.hasTerminalArgument ? line.terminalArgument.c_str() : nullptr);
    setAttribute(static_cast<uint8_t>(colorScheme().lightGray << 4 | colorScheme().black));
    mouseMoveTo(1, 1);
    mouseShow();
    // Last, so that the packet opens over a finished desktop with the pointer already shown.
    if (line.hasPacket) openPacketFile(line.packetPath);
}

void openPacketFile(const std::string& path) {
    // A name given as a directory ("mail/") is told by its own name.
    openPacketOnScreen(withoutTrailingSlash(path[0] == '/' ? path : std::string(initialDir()) + "/" + path));
}

void shutDown() {
    // Replies that cannot be saved stay in the work directory, which then
    // is not empty and so survives the removal below.
    if (packetInfo().packetOpen) closePacketOnScreen(CLOSE_FULL);
    releaseWorkDir(currentSession().workDir);
    mouseHide();
    setTextMode();
    presentScreen();
}

}  // namespace brindlex
