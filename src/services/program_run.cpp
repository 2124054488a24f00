#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <string>
#include <cstring>

#include "services/exit_cleanup.h"
#include "services/program_run.h"

extern char** environ;

namespace brindlex {

namespace {

// Variables through which the user's shell setup would change what the
// archivers do (options, name case, the JVM's memory).
constexpr const char* SCRUBBED_VARIABLES[] = {
    "ARJ_SW", "ZIP", "ZIPOPT", "UNZIP", "UNZIPOPT", "JAVA_TOOL_OPTIONS", "_JAVA_OPTIONS", "JDK_JAVA_OPTIONS",
};

bool isScrubbed(const char* entry) {
    for (const char* name : SCRUBBED_VARIABLES) {
        size_t length = std::strlen(name);
        if (std::strncmp(entry, name, length) == 0 && entry[length] == '=') return true;
    }
    return false;
}

std::vector<char*> cleanEnvironment() {
    std::vector<char*> env;
    for (char** entry = environ; *entry; ++entry)
        if (!isScrubbed(*entry)) env.push_back(*entry);
    env.push_back(nullptr);
    return env;
}

std::vector<char*> argumentPointers(const std::vector<std::string>& argv) {
    std::vector<char*> pointers;
    for (const std::string& arg : argv) pointers.push_back(const_cast<char*>(arg.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// The program's file in the absolute directories of PATH, looked up as
// execvp would but with access(): an exec that fails in each directory
// before the right one costs far more. Empty when not found before a
// relative directory, which only the spawn's own lookup can go by.
std::string programFile(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/bin:/usr/bin";
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = std::min(dirs.find(':', start), dirs.size());
        std::string dir = dirs.substr(start, end - start);
        if (dir.empty() || dir[0] != '/') return "";
        std::string candidate = dir + "/" + name;
        struct stat info;
        if (access(candidate.c_str(), X_OK) == 0 && stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            return candidate;
        start = end + 1;
    }
    return "";
}

// Spawns argv with stdin from /dev/null and stdout and stderr to outputFd
// (or /dev/null when it is -1), as the leader of a new process group.
pid_t spawnInGroup(const std::vector<std::string>& argv, const std::string& cwd, int outputFd) {
    if (argv.empty()) return -1;
    const std::string file = programFile(argv[0]);
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (outputFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, outputFd, 1);
        posix_spawn_file_actions_adddup2(&actions, outputFd, 2);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGHUP);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<char*> args = argumentPointers(argv);
    std::vector<char*> env = cleanEnvironment();
    pid_t pid = -1;
    int error = file.empty() ? posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), env.data())
                             : posix_spawn(&pid, file.c_str(), &actions, &attributes, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return error == 0 ? pid : -1;
}

void keepTail(std::string& output, const char* data, size_t size, size_t limit) {
    output.append(data, size);
    if (output.size() > limit) output.erase(0, output.size() - limit);
}

int exitStatusOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// A descriptor that polls readable when the process ends; -1 on kernels
// without pidfds, where the end of the output pipe has to tell instead.
int openPidFd(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }

bool havePidFds() {
    static const bool have = [] {
        int probe = openPidFd(getpid());
        if (probe < 0) return false;
        close(probe);
        return true;
    }();
    return have;
}

int reap(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return exitStatusOf(status);
}

// Reads what the pipe holds now; false at its end (or on an error).
bool drainChildOutput(int fd, std::string* output, size_t limit) {
    char buffer[4096];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) {
            if (output) keepTail(*output, buffer, size_t(got), limit);
            continue;
        }
        return got < 0 && (errno == EAGAIN || errno == EINTR);
    }
}

void closeDescriptor(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

}  // namespace

RunningProgram startProgram(const std::vector<std::string>& argv, const std::string& cwd) {
    RunningProgram program;
    if (havePidFds()) {
        program.pid = spawnInGroup(argv, cwd, -1);
        if (program.pid >= 0) program.pidFd = openPidFd(program.pid);
        if (program.pid < 0 || program.pidFd >= 0) return program;
        // Out of descriptors: the run is of no use without a way to see its end.
        killProgram(program);
        return program;
    }
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) return program;
    program.pid = spawnInGroup(argv, cwd, pipeFds[1]);
    close(pipeFds[1]);
    if (program.pid < 0) close(pipeFds[0]);
    else program.outputFd = pipeFds[0];
    return program;
}

int endDescriptor(const RunningProgram& program) {
    if (program.pid < 0) return -1;
    return program.pidFd >= 0 ? program.pidFd : program.outputFd;
}

bool reapIfEnded(RunningProgram& program, int& exitStatus) {
    if (program.pid < 0) return false;
    int status = 0;
    bool ended = waitpid(program.pid, &status, WNOHANG) == program.pid;
    if (ended) {
        exitStatus = exitStatusOf(status);
    } else if (program.pidFd < 0 && !drainChildOutput(program.outputFd, nullptr, 0)) {
        // Its output closed: the program is ending, so this wait is short.
        exitStatus = reap(program.pid);
        ended = true;
    }
    if (!ended) return false;
    closeDescriptor(program.pidFd);
    closeDescriptor(program.outputFd);
    program.pid = -1;
    return true;
}

void killProgram(RunningProgram& program) {
    if (program.pid < 0) return;
    kill(-program.pid, SIGKILL);
    reap(program.pid);
    closeDescriptor(program.pidFd);
    closeDescriptor(program.outputFd);
    program.pid = -1;
}

CapturedRun startCapturedRun(const std::vector<std::string>& argv, const std::string& cwd) {
    CapturedRun started;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) return started;
    started.pid = spawnInGroup(argv, cwd, pipeFds[1]);
    close(pipeFds[1]);
    if (started.pid < 0) {
        close(pipeFds[0]);
        return started;
    }
    started.outputFd = pipeFds[0];
    started.pidFd = openPidFd(started.pid);
    return started;
}

ProgramRun finishCapturedRun(CapturedRun& started, int timeoutSeconds, size_t outputLimit) {
    ProgramRun run{false, false, -1, {}};
    if (started.pid < 0) return run;
    run.started = true;
    const pid_t pid = started.pid;
    // An exit signal meanwhile ends its group too (its spawn made one).
    setExitCleanupProgram(pid);
    int& pidFd = started.pidFd;
    int& outputFd = started.outputFd;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
    bool exited = false;
    while (!exited) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            kill(-pid, SIGKILL);
            reap(pid);
            run.timedOut = true;
            break;
        }
        // The output pipe and the end of the program: whichever comes. A
        // pidfd also sees an end while something the program started still
        // holds the pipe open.
        pollfd watched[2] = {{outputFd, POLLIN, 0}, {pidFd, POLLIN, 0}};
        int ready = poll(watched, 2, int(left));
        if (ready < 0 && errno != EINTR) {
            kill(-pid, SIGKILL);
            reap(pid);
            break;
        }
        if (outputFd >= 0 && watched[0].revents != 0 && !drainChildOutput(outputFd, &run.output, outputLimit)) {
            closeDescriptor(outputFd);
            // Without a pidfd the end of its output is the sign: the
            // program is ending, so a plain wait is short.
            if (pidFd < 0) {
                run.exitStatus = reap(pid);
                exited = true;
            }
        }
        if (pidFd >= 0 && watched[1].revents != 0) {
            run.exitStatus = reap(pid);
            exited = true;
        }
    }
    // Collect what is left in the pipe without waiting for stragglers.
    if (outputFd >= 0) drainChildOutput(outputFd, &run.output, outputLimit);
    closeDescriptor(outputFd);
    closeDescriptor(pidFd);
    setExitCleanupProgram(-1);
    started.pid = -1;
    if (run.timedOut || !exited) run.exitStatus = -1;
    return run;
}

ProgramRun runProgram(const std::vector<std::string>& argv, const std::string& cwd, int timeoutSeconds,
                      size_t outputLimit) {
    CapturedRun started = startCapturedRun(argv, cwd);
    return finishCapturedRun(started, timeoutSeconds, outputLimit);
}

int runAndWait(const char* const* arguments, const std::string& cwd) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction oldInterrupt {};
    struct sigaction oldQuit {};
    sigaction(SIGINT, &ignore, &oldInterrupt);
    sigaction(SIGQUIT, &ignore, &oldQuit);

    pid_t child = fork();
    if (child == 0) {
        signal(SIGINT, SIG_DFL);
        signal(SIGQUIT, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // A directory that cannot be entered leaves the program where the caller is.
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) errno = 0;
        execvp(arguments[0], const_cast<char* const*>(arguments));
        _exit(127);
    }
    int exitStatus = -1;
    if (child > 0) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFEXITED(status)) exitStatus = WEXITSTATUS(status);
    }
    sigaction(SIGINT, &oldInterrupt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    return exitStatus;
}

}  // namespace brindlex
