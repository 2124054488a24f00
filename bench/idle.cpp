// What the program costs while the user thinks: build/brindlex runs idle at
// the desktop in a private tmux server for 10 seconds, and its processor
// time and wake-ups (voluntary context switches) are counted. A `cat`
// waiting on its own terminal in the same server is the reference: the
// least a program that waits for keys can do. Targets: under 1 ms and no
// wake-ups. Usage: bench_idle [path of brindlex]
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "bench_row.h"
#include "tmux_pane.h"

using namespace brindlex;

namespace {

constexpr int IDLE_SECONDS = 10;

std::string server;

std::string tmux(const std::string& arguments) { return tmux_pane::tmux(server, arguments); }

using tmux_pane::quoted;

struct Usage {
    long long cpuTicks = -1;  // utime + stime
    long long runNanoseconds = -1;
    long long wakeUps = -1;  // voluntary context switches
};

Usage usageOf(int pid) {
    Usage usage;
    std::string base = "/proc/" + std::to_string(pid);
    std::ifstream stat(base + "/stat");
    std::string line;
    if (std::getline(stat, line)) {
        // The fields after the command name, which is in parentheses.
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::string field;
        long long utime = 0, stime = 0;
        for (int index = 3; fields >> field; ++index) {
            if (index == 14) utime = std::stoll(field);
            if (index == 15) stime = std::stoll(field);
        }
        usage.cpuTicks = utime + stime;
    }
    std::ifstream schedstat(base + "/schedstat");
    schedstat >> usage.runNanoseconds;
    std::ifstream status(base + "/status");
    while (std::getline(status, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) usage.wakeUps = std::stoll(line.substr(24));
    return usage;
}

void print(const char* who, const Usage& before, const Usage& after) {
    double tick = 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    std::printf("%-28s processor %6.1f ms (stat)  %8.3f ms (schedstat)  wake-ups %lld\n", who,
                static_cast<double>(after.cpuTicks - before.cpuTicks) * tick,
                static_cast<double>(after.runNanoseconds - before.runNanoseconds) / 1e6, after.wakeUps - before.wakeUps);
}

bool waitForDesktop() {
    for (int tries = 0; tries < 100; ++tries) {
        if (tmux("capture-pane -p -t idle:0").find("\u2591\u2591\u2591\u2591") != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::string binary = argc > 1 ? argv[1] : tmux_pane::buildDir() + "brindlex";
    server = "brx-bench-idle-" + std::to_string(getpid());
    char homeTemplate[] = "/tmp/brx-idle-home-XXXXXX";
    if (mkdtemp(homeTemplate) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    std::string home = homeTemplate;
    // tmux sets TERM itself, so env sets it again; exec keeps the pane's pid.
    tmux("-f /dev/null new-session -d -s idle -x 80 -y 25 -e LC_ALL=C.UTF-8 -e BRINDLEX_HOME=" + home + " " +
         quoted("exec env TERM=xterm-256color \"" + binary + "\""));
    tmux("new-window -d -t idle:1 'exec cat'");
    bool shown = waitForDesktop();
    int programPid = std::atoi(tmux("display -p -t idle:0 '#{pane_pid}'").c_str());
    int referencePid = std::atoi(tmux("display -p -t idle:1 '#{pane_pid}'").c_str());
    if (!shown || programPid <= 0 || referencePid <= 0) {
        std::printf("%s did not show the desktop in a tmux pane; nothing measured\n", binary.c_str());
        tmux("kill-server");
        std::system(("rm -rf " + quoted(home)).c_str());
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));  // let the first drawing settle
    Usage programBefore = usageOf(programPid);
    Usage referenceBefore = usageOf(referencePid);
    std::this_thread::sleep_for(std::chrono::seconds(IDLE_SECONDS));
    Usage programAfter = usageOf(programPid);
    Usage referenceAfter = usageOf(referencePid);
    std::printf("idle at the desktop for %d s\n", IDLE_SECONDS);
    print("brindlex", programBefore, programAfter);
    print("reference: cat on a tty", referenceBefore, referenceAfter);
    std::printf("targets: under 1 ms of processor time, 0 wake-ups\n");
    printRow({"idle 10 s at the desktop: wake-ups (ref: cat)", "", double(programAfter.wakeUps - programBefore.wakeUps),
              double(referenceAfter.wakeUps - referenceBefore.wakeUps), TargetKind::VALUE_AT_MOST, 0});
    printRow({"idle 10 s at the desktop: processor (ref: cat)", "ms",
              double(programAfter.runNanoseconds - programBefore.runNanoseconds) / 1e6,
              double(referenceAfter.runNanoseconds - referenceBefore.runNanoseconds) / 1e6, TargetKind::VALUE_BELOW, 1});
    tmux("kill-server");
    std::system(("rm -rf " + quoted(home)).c_str());
    return 0;
}
