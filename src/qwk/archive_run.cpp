/*
 * Starts outside programs in their own process group and, for runProgram, collects their output
 * under a deadline. Both entry points share spawnInGroup, which sets up descriptors, signals,
 * directory and environment. runProgram then alternates between reading the pipe and polling for
 * the exit, because a program's end and the pipe's end can come in either order. The pid doubles
 * as the group id, which lets a timeout kill helpers the program started.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "qwk/archiver.h"

extern char** environ;

namespace {

// Variables through which the user's shell setup would change what the
// archivers do (options, name case, the JVM's memory).
constexpr const char* SCRUBBED_VARIABLES[] = {
    "ARJ_SW", "ZIP", "ZIPOPT", "UNZIP", "UNZIPOPT", "JAVA_TOOL_OPTIONS", "_JAVA_OPTIONS", "JDK_JAVA_OPTIONS",
};

// The character after the name must be an equals sign, or a short name would match longer ones:
// ZIPOPT=x agrees with ZIP in three characters, but its fourth is O, so only the ZIPOPT entry
// matches it.
bool isScrubbed(const char* entry) {
    for (const char* name : SCRUBBED_VARIABLES) {
        size_t length = std::strlen(name);
        if (std::strncmp(entry, name, length) == 0 && entry[length] == '=') return true;
    }
    return false;
}

// The pointers borrow the strings of environ, so the result must be used before the environment
// changes. posix_spawnp needs the closing null.
std::vector<char*> cleanEnvironment() {
    std::vector<char*> env;
    for (char** entry = environ; *entry; ++entry)
        if (!isScrubbed(*entry)) env.push_back(*entry);
    env.push_back(nullptr);
    return env;
}

// The pointers refer to the strings in argv, which must outlive them. The cast only satisfies the
// spawn interface, which does not write to the arguments.
std::vector<char*> argumentPointers(const std::vector<std::string>& argv) {
    std::vector<char*> pointers;
    for (const std::string& arg : argv) pointers.push_back(const_cast<char*>(arg.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// Spawns argv with stdin from /dev/null and stdout and stderr to outputFd
// (or /dev/null when it is -1), as the leader of a new process group.
pid_t spawnInGroup(const std::vector<std::string>& argv, const std::string& cwd, int outputFd) {
    if (argv.empty()) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (outputFd >= 0) {
        // The pipe was opened close-on-exec; the duplicates on 1 and 2 are not, so the child keeps
        // just these two.
        posix_spawn_file_actions_adddup2(&actions, outputFd, 1);
        posix_spawn_file_actions_adddup2(&actions, outputFd, 2);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    // Ignored signals and the blocked mask survive an exec. Both are reset so that the child
    // reacts to these signals whatever the reader has set for itself.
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
    // Each attribute set above takes effect only if its flag is named here.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<char*> args = argumentPointers(argv);
    std::vector<char*> env = cleanEnvironment();
    pid_t pid = -1;
    // posix_spawnp returns the error number instead of setting errno, so callers learn only that
    // the start failed.
    int error = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return error == 0 ? pid : -1;
}

// Drops from the front once the limit is passed: with a limit of 16384, 16000 bytes held and 1000
// more arriving, the oldest 616 go.
void keepTail(std::string& output, const char* data, size_t size, size_t limit) {
    output.append(data, size);
    if (output.size() > limit) output.erase(0, output.size() - limit);
}

int exitStatusOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

}  // namespace

// The caller has to wait for the returned pid, or the ended child remains as a zombie.
pid_t startProgram(const std::vector<std::string>& argv, const std::string& cwd) {
    return spawnInGroup(argv, cwd, -1);
}

ProgramRun runProgram(const std::vector<std::string>& argv, const std::string& cwd, int timeoutSeconds,
                      size_t outputLimit) {
    ProgramRun run{false, false, -1, {}};
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return run;
    pid_t pid = spawnInGroup(argv, cwd, pipeFds[1]);
    // The parent's copy of the write end has to go, or the pipe would never report its end.
    close(pipeFds[1]);
    if (pid < 0) {
        close(pipeFds[0]);
        return run;
    }
    run.started = true;

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
    bool pipeOpen = true;
    int status = 0;
    bool exited = false;
    while (!exited) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            // The negative pid addresses the whole group, including children of the archiver. The
            // waitpid after it reaps the leader; output read so far is kept.
            kill(-pid, SIGKILL);
            waitpid(pid, &status, 0);
            run.timedOut = true;
            break;
        }
        if (pipeOpen) {
            pollfd watch{pipeFds[0], POLLIN, 0};
            // Wake up now and then to see whether the program ended while
            // something it started still holds the pipe open.
            int ready = poll(&watch, 1, int(left < 100 ? left : 100));
            if (ready > 0) {
                char buffer[4096];
                ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
                if (got > 0) keepTail(run.output, buffer, size_t(got), outputLimit);
                else if (got == 0 || errno != EINTR) pipeOpen = false;
            }
        } else {
            // With the pipe closed there is nothing to poll, so a 10 ms pause keeps the wait for
            // the exit from spinning.
            usleep(10000);
        }
        // Each round reads at most one buffer before this test, so output can still be in the pipe
        // when the exit is seen.
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) exited = true;
    }
    if (exited) {
        // Collect what is left in the pipe without waiting for stragglers.
        char buffer[4096];
        // A surviving helper may hold the write end open. In non-blocking mode an empty pipe makes
        // read fail at once instead of waiting for it.
        fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
        ssize_t got;
        while (pipeOpen && (got = read(pipeFds[0], buffer, sizeof buffer)) > 0) keepTail(run.output, buffer, size_t(got), outputLimit);
    }
    close(pipeFds[0]);
    run.exitStatus = run.timedOut ? -1 : exitStatusOf(status);
    return run;
}
