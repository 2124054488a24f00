#include "ui/terminal_backend.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iterator>
#include <string>

#include "services/exit_cleanup.h"
#include "ui/key_decoder.h"
#include "ui/keys.h"

namespace brindlex {

namespace {

using Clock = std::chrono::steady_clock;

struct PendingKey {
    uint16_t key;
    uint8_t shift;
};

// Everything the backend knows of the terminal and of the input not yet
// taken by the program.
struct TerminalState {
    bool started = false;
    bool exitHookSet = false;  // stopTerminalBackend runs at exit
    bool fullScreen = false;
    termios shellModes{};
    OutputProfile profile;
    int signalPipe[2] = {-1, -1};
    ScreenGrid shown{};  // what the terminal shows, when shownValid
    bool shownValid = false;
    std::string output;  // the bytes of the last screen sent; its room is kept
    bool tooSmall = false;
    std::string pending;  // input bytes that do not make a whole key yet
    Clock::time_point lastByte;  // when the pending bytes came, where a key waits for more
    // Bytes came in the last read: they have waited no time, and the clock
    // is read only if they leave a key unfinished.
    bool freshBytes = false;
    // The terminal was read to its end by the last wait: the next look for
    // a key can go without a poll of its own (what came since, the next
    // wait's poll sees at once).
    bool readToEnd = false;
    Clock::time_point start;
    std::deque<PendingKey> keys;
    bool pressPending[2] = {false, false};
    MousePress presses[2] = {};
    uint8_t shift = 0;
};

TerminalState terminal;

const int exitSignals[] = {SIGHUP, SIGTERM, SIGINT};
const int crashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT};
const int noticeSignals[] = {SIGWINCH, SIGCONT};
// SIGTSTP besides these.
constexpr size_t HANDLED_SIGNALS = std::size(exitSignals) + std::size(crashSignals) + std::size(noticeSignals) + 1;

struct SavedAction {
    int signal;
    struct sigaction action;
};

// What the signal handlers use, made beforehand: a handler may only call
// write and tcsetattr. The bytes give the terminal back.
struct SignalState {
    alignas(16) char alternateStack[1 << 16];  // a stack: aligned as one
    char restoreBytes[512];
    size_t restoreLength;
    volatile sig_atomic_t restoreNeeded;
    // The actions the handlers replaced, in the order they were replaced,
    // put back when the backend stops.
    SavedAction previousActions[HANDLED_SIGNALS];
    size_t savedActions;
};

SignalState signalState;

void restoreFromSignal() {
    if (!signalState.restoreNeeded) return;
    signalState.restoreNeeded = 0;
    ssize_t ignored = write(STDOUT_FILENO, signalState.restoreBytes, signalState.restoreLength);
    (void)ignored;
    tcsetattr(STDIN_FILENO, TCSANOW, &terminal.shellModes);
}

// Hang-up and termination: the terminal back, a reply packet being packed
// undone (its archiver and private directory), then out at once. Nothing
// of the normal shutdown runs, so the work directory keeps the replies.
void onExitSignal(int signal) {
    restoreFromSignal();
    runExitCleanup();
    _exit(128 + signal);
}

// The handler is reset on entry, so raising the signal again ends the
// program as the signal would have.
void onCrashSignal(int signal) {
    restoreFromSignal();
    raise(signal);
}

void onNoticeSignal(int signal) {
    int savedErrno = errno;
    char note = signal == SIGWINCH ? 'W' : 'C';
    ssize_t ignored = write(terminal.signalPipe[1], &note, 1);
    (void)ignored;
    errno = savedErrno;
}

// With keepPrevious, the action replaced is kept to be put back.
void installHandler(int signal, void (*handler)(int), int flags, bool keepPrevious) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    struct sigaction* previous = nullptr;
    if (keepPrevious && signalState.savedActions < HANDLED_SIGNALS) {
        SavedAction& saved = signalState.previousActions[signalState.savedActions++];
        saved.signal = signal;
        previous = &saved.action;
    }
    sigaction(signal, &action, previous);
}

// Stopped from outside (Ctrl-Z itself is a key here, see suspendToShell):
// the terminal goes back to the shell for the while; SIGCONT brings the
// screen back.
void onStopSignal(int) {
    int savedErrno = errno;
    restoreFromSignal();
    signal(SIGTSTP, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP);
    installHandler(SIGTSTP, onStopSignal, SA_RESTART, false);
    errno = savedErrno;
}

void installHandlers() {
    stack_t stack{};
    stack.ss_sp = signalState.alternateStack;
    stack.ss_size = sizeof signalState.alternateStack;
    sigaltstack(&stack, nullptr);
    for (int signal : exitSignals) installHandler(signal, onExitSignal, 0, true);
    for (int signal : crashSignals) installHandler(signal, onCrashSignal, SA_RESETHAND | SA_ONSTACK, true);
    for (int signal : noticeSignals) installHandler(signal, onNoticeSignal, SA_RESTART, true);
    installHandler(SIGTSTP, onStopSignal, SA_RESTART, true);
}

void removeHandlers() {
    // The last replaced first: SIGTSTP's goes back before the others.
    while (signalState.savedActions > 0) {
        const SavedAction& saved = signalState.previousActions[--signalState.savedActions];
        sigaction(saved.signal, &saved.action, nullptr);
    }
}

void prepareRestoreBytes() {
    // CAN first: it ends any escape sequence a signal may have cut short.
    std::string bytes = "\x18" + leaveSequence(terminal.profile);
    signalState.restoreLength = std::min(bytes.size(), sizeof signalState.restoreBytes);
    std::memcpy(signalState.restoreBytes, bytes.data(), signalState.restoreLength);
}

// The terminal is gone: end as a hang-up does.
[[noreturn]] void terminalLost() {
    raise(SIGHUP);
    _exit(128 + SIGHUP);
}

void writeToTerminal(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t written = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (written > 0) {
            done += static_cast<size_t>(written);
        } else if (written < 0 && errno == EAGAIN) {
            pollfd out{STDOUT_FILENO, POLLOUT, 0};
            poll(&out, 1, -1);
        } else if (written < 0 && errno != EINTR) {
            terminalLost();
        }
    }
}

void enterFullScreen() {
    termios raw = terminal.shellModes;
    cfmakeraw(&raw);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    writeToTerminal(enterSequence(terminal.profile));
    terminal.fullScreen = true;
    terminal.shownValid = false;
    signalState.restoreNeeded = 1;
}

void leaveFullScreen() {
    if (!terminal.fullScreen) return;
    signalState.restoreNeeded = 0;
    writeToTerminal(leaveSequence(terminal.profile));
    tcsetattr(STDIN_FILENO, TCSADRAIN, &terminal.shellModes);
    terminal.fullScreen = false;
    terminal.shownValid = false;
}

// Reads the window size; a window too small gets the notice, one large
// enough is drawn again in full at the next present.
void checkSize() {
    winsize size{};
    int columns = SCREEN_COLUMNS;
    int rows = SCREEN_ROWS;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        columns = size.ws_col;
        rows = size.ws_row;
    }
    terminal.tooSmall = columns < SCREEN_COLUMNS || rows < SCREEN_ROWS;
    terminal.shownValid = false;
    if (terminal.tooSmall) writeToTerminal(sizeNotice(terminal.profile, columns, rows));
}

int millisecondsSince(Clock::time_point then) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - then).count());
}

void drainSignalPipe(bool& resized, bool& continued) {
    char notes[64];
    ssize_t count;
    while ((count = read(terminal.signalPipe[0], notes, sizeof notes)) > 0)
        for (ssize_t i = 0; i < count; ++i) (notes[i] == 'W' ? resized : continued) = true;
}

// Ctrl-Z, which raw mode delivers as a key: the terminal goes back to the
// shell as at exit and the program stops, as job control expects. Once
// continued, the screen is taken again; the next present draws it whole.
void suspendToShell() {
    leaveFullScreen();
    raise(SIGTSTP);  // onStopSignal stops here; nothing is left to restore
    enterFullScreen();
    bool resized = false;
    bool continued = false;
    drainSignalPipe(resized, continued);  // old news: the size is read afresh
    checkSize();
}

// Turns the pending bytes into keys and presses, as far as they go.
// Nothing typed reaches the program while it cannot be seen.
void decodePending() {
    if (terminal.pending.empty()) return;
    size_t used = 0;
    int waited = terminal.freshBytes ? 0 : millisecondsSince(terminal.lastByte);
    while (used < terminal.pending.size()) {
        DecodeResult result = decodeInput(std::string_view(terminal.pending).substr(used), waited);
        if (result.status == DECODE_NEED_MORE) break;
        used += static_cast<size_t>(result.length);
        if (result.status == DECODE_KEY && result.key == KEY_CTRL_Z) {
            suspendToShell();
            continue;
        }
        if (terminal.tooSmall) continue;
        if (result.status == DECODE_KEY) terminal.keys.push_back({result.key, result.shift});
        if (result.status == DECODE_PRESS) {
            terminal.pressPending[result.press.button] = true;
            terminal.presses[result.press.button] = result.press;
        }
    }
    terminal.pending.erase(0, used);
    if (terminal.freshBytes && !terminal.pending.empty()) terminal.lastByte = Clock::now();
    terminal.freshBytes = false;
}

// Takes what standard input has now, without waiting.
// Takes what the terminal has sent. readable: a poll has just said so, and
// the first read needs no look of its own. A read that does not fill the
// buffer took everything there was.
void readTerminalInput(bool readable = false) {
    for (int rounds = 0; rounds < 16; ++rounds) {
        if (!readable) {
            pollfd in{STDIN_FILENO, POLLIN, 0};
            if (poll(&in, 1, 0) <= 0) return;
            if (!(in.revents & POLLIN)) terminalLost();
        }
        readable = false;
        char buffer[4096];
        ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
        if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN)) terminalLost();
        if (count <= 0) return;
        terminal.pending.append(buffer, static_cast<size_t>(count));
        terminal.freshBytes = true;
        if (static_cast<size_t>(count) < sizeof buffer) return;
    }
}

struct TerminalBackend : Backend {
    bool keyReady() override {
        if (terminal.keys.empty() && terminal.fullScreen) {
            if (!terminal.readToEnd) {
                readTerminalInput();
                decodePending();
            }
            terminal.readToEnd = false;
        }
        return !terminal.keys.empty();
    }

    uint16_t readKey() override {
        if (terminal.keys.empty()) return 0;
        PendingKey key = terminal.keys.front();
        terminal.keys.pop_front();
        terminal.shift = key.shift;
        return key.key;
    }

    uint8_t shiftState() override { return terminal.shift; }
    bool mouseReset() override { return terminal.profile.mouse; }

    bool takeButtonPress(int button, int& row, int& column) override {
        if (button < 0 || button > 1 || !terminal.pressPending[button]) return false;
        terminal.pressPending[button] = false;
        row = terminal.presses[button].row;
        column = terminal.presses[button].column;
        terminal.shift = terminal.presses[button].shift;
        return true;
    }

    uint32_t ticks() override {
        auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - terminal.start);
        return static_cast<uint32_t>(elapsed.count() * 182 / 10000);
    }

    // A terminal has no speaker of its own to drive.
    void tone(int, int) override {}
    void silence() override {}

    void present(const ScreenGrid& grid) override {
        if (!terminal.fullScreen || terminal.tooSmall) return;
        terminal.output.clear();
        appendScreen(terminal.output, grid, terminal.shownValid ? &terminal.shown : nullptr, terminal.profile);
        writeToTerminal(terminal.output);
        terminal.shown = grid;
        terminal.shownValid = true;
    }

    // Sleeps in the kernel until input or a signal arrives; only a pending
    // Esc sets a time limit.
    void waitForInput(const ScreenGrid& grid) override { waitForInputOr(grid, -1, -1); }

    bool waitForInputOr(const ScreenGrid& grid, int fd, int timeoutMs) override {
        if (!terminal.fullScreen) {
            pollfd watched{fd, POLLIN, 0};
            return fd >= 0 && poll(&watched, 1, timeoutMs) > 0;
        }
        present(grid);
        int timeout = timeoutMs;
        if (!terminal.pending.empty()) {
            int left = ESC_TIMEOUT_MS - millisecondsSince(terminal.lastByte) + 1;
            left = left > 0 ? left : 0;
            if (timeout < 0 || left < timeout) timeout = left;
        }
        pollfd watched[3] = {{STDIN_FILENO, POLLIN, 0}, {terminal.signalPipe[0], POLLIN, 0}, {fd, POLLIN, 0}};
        if (poll(watched, 3, timeout) < 0 && errno != EINTR) terminalLost();
        bool resized = false;
        bool continued = false;
        if (watched[1].revents != 0) drainSignalPipe(resized, continued);
        if (continued) enterFullScreen();
        if (resized || continued) {
            checkSize();
            present(grid);
        }
        if (watched[0].revents != 0) {
            if (!(watched[0].revents & POLLIN)) terminalLost();
            readTerminalInput(true);
        }
        decodePending();
        terminal.readToEnd = true;
        return fd >= 0 && watched[2].revents != 0;
    }

    void suspend() override { leaveFullScreen(); }

    void resume(const ScreenGrid& grid) override {
        if (!terminal.started || terminal.fullScreen) return;
        enterFullScreen();
        // What was noted while the outside program ran is old news: the size
        // is read afresh and the whole grid drawn in any case.
        bool resized = false;
        bool continued = false;
        drainSignalPipe(resized, continued);
        checkSize();
        present(grid);
    }
};

TerminalBackend theBackend;

}  // namespace

Backend* startTerminalBackend() {
    if (terminal.started) return &theBackend;
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return nullptr;
    if (tcgetattr(STDIN_FILENO, &terminal.shellModes) != 0) return nullptr;
    if (pipe2(terminal.signalPipe, O_NONBLOCK | O_CLOEXEC) != 0) return nullptr;
    terminal.profile = loadOutputProfile();
    terminal.start = Clock::now();
    prepareRestoreBytes();
    installHandlers();
    if (!terminal.exitHookSet) terminal.exitHookSet = std::atexit(stopTerminalBackend) == 0;
    terminal.started = true;
    enterFullScreen();
    checkSize();
    return &theBackend;
}

void stopTerminalBackend() {
    if (!terminal.started) return;
    leaveFullScreen();
    removeHandlers();
    close(terminal.signalPipe[0]);
    close(terminal.signalPipe[1]);
    terminal.signalPipe[0] = terminal.signalPipe[1] = -1;
    terminal.started = false;
}

}  // namespace brindlex
