// Peak memory of Read Text on a 200 MB packet: a ZIP packet of 80,000
// messages (built by a child process, so that building it does not count)
// opened by openPacket, then Read Text in a UTF-8 locale with the editor
// `true`: MESSAGES.TXT is written, recoded to UTF-8 for the editor and
// back. The reference is the size of MESSAGES.DAT. Target: under 16 MB.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "bench_row.h"
#include "bench_settings.h"
#include "config/color_scheme.h"
#include "config/config.h"
#include "fixture/fixture.h"
#include "qwk/close_packet.h"
#include "qwk/convert_text.h"
#include "qwk/open_packet.h"
#include "qwk/packet.h"
#include "qwk/screens/close_screen.h"
#include "qwk/screens/open_screen.h"
#include "qwk/screens/session_access.h"
#include "qwk/screens/text_conversion.h"
#include "services/files.h"
#include "shell/startup.h"
#include "support/scripted_backend.h"
#include "ui/console.h"
#include "ui/events.h"
#include "ui/keys.h"

using namespace brindlex;

namespace {

constexpr int MESSAGES = 80000;
constexpr int CONFERENCES = 200;
constexpr int BODY_LINES = 40;

// Each wait for input is answered with Enter at once, so the open, Read Text and the close go
// through with nobody at the keyboard.
struct EnterBackend : ScriptedBackend {
    void waitForInput(const ScreenGrid&) override { pressKeyNow(KEY_ENTER); }
};

// The packet's memory is taken in the child's own address space, so it never enters this process's
// high-water mark, which freeing would not lower again. False when the fork fails, the child is
// killed by a signal or the build fails.
bool buildInChild(const std::string& path) {
    pid_t child = fork();
    if (child == 0) {
        bool built = fixture::buildPacket(fixture::bigPacket(MESSAGES, CONFERENCES, BODY_LINES), 1, path);
        // _exit skips the exit handlers and the flushing of stdio buffers copied from the parent,
        // which could otherwise be written twice.
        _exit(built ? 0 : 1);
    }
    int status = 0;
    // The test of child comes first: after a failed fork it is -1, and waitpid(-1) would wait for
    // any child.
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// VmHWM is the highest resident size since the process began, given in kB: a line with 15360 kB
// returns 15.0. NAN when no such line is found.
double peakResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return NAN;
}

}  // namespace

int main() {
    std::string root = fixture::makeTempDir("brx-bench-readtext");
    std::string download = root + "/download/";
    mkdir(download.c_str(), 0700);
    setenv("BRINDLEX_HOME", root.c_str(), 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    std::string problem;
    initProcessDirs("/nonexistent/brindlex", problem);
    if (!buildInChild(download + "BIG.QWK")) {
        std::printf("read text memory: cannot build the packet\n");
        fixture::removeAll(root);
        return 0;
    }
    EnterBackend backend;
    attachBackend(&backend);
    mouseInit(1);
    useBenchSettings(root, download, root + "/");
    setBenchField(config().editorCommand, "true");

    if (openDownloadedPacket("BIG.QWK") != OPEN_OK) {
        std::printf("read text memory: the open failed\n");
        fixture::removeAll(root);
        return 0;
    }
    struct stat messages;
    double messagesMb = stat((root + "/BRDXTEMP/MESSAGES.DAT").c_str(), &messages) == 0 ? messages.st_size / 1048576.0 : NAN;
    runReadTextCommand();
    struct stat text;
    // Both the flag and the file are required; without them the row gets NAN, since a conversion
    // that did not run would show a flatteringly low peak.
    bool converted = packetInfo().textConverted && stat((root + "/BRDXTEMP/MESSAGES.TXT").c_str(), &text) == 0;
    // The figure covers the open as well as Read Text, whichever reached higher.
    double peak = peakResidentMb();
    std::printf("read text memory: MESSAGES.DAT %.1f MB, MESSAGES.TXT %s, peak resident memory %.2f MB\n", messagesMb,
                converted ? "written" : "NOT written", peak);
    BenchRow row{"Read Text of 200 MB: peak memory (ref: MESSAGES.DAT)", "MB", converted ? peak : NAN, messagesMb,
                 TargetKind::VALUE_BELOW, 16};
    printRow(row);
    closePacketOnScreen(CLOSE_FULL);
    fixture::removeAll(root);
    return 0;
}
