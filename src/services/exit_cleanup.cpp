/*
 * Keeps a record of one directory and one process group, and clears both away when a signal ends
 * the program. The setters fill the record in normal running; runExitCleanup reads it, kills the
 * group first so that it stops writing, then empties and removes the directory. removeEntries and
 * removeOne call each other down the tree, using system calls on open descriptors and stack
 * buffers, with no allocation.
 */
#include "services/exit_cleanup.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

#include "services/process_dirs.h"

namespace brindlex {

namespace {

// A private directory holds a stage directory and the archiver's files:
// deeper trees are no directory of ours.
constexpr int DEEPEST = 4;
// Removing while reading may make a listing miss names; each pass starts
// the listing again until one removes nothing.
constexpr int MOST_PASSES = 8;

// The fixed head of a getdents64 record. The name starts right after type, at byte 19, inside the
// struct's tail padding, so sizeof cannot locate it.
struct DirectoryEntry {
    uint64_t inode;
    int64_t offset;
    unsigned short length;
    unsigned char type;
};

bool isDotName(const char* name) { return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')); }

// The entries under directory removed, subdirectories to depth; true when
// anything went.
bool removeEntries(int directory, int depth);

bool removeOne(int directory, const char* name, int depth) {
    if (unlinkat(directory, name, 0) == 0) return true;
    // From a depth of 4, four levels of subdirectories are entered; a directory below them stays,
    // and so do its parents.
    if (depth == 0) return false;
    int inner = openat(directory, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (inner < 0) return false;
    for (int pass = 0; pass < MOST_PASSES && removeEntries(inner, depth - 1); ++pass) {
    }
    close(inner);
    return unlinkat(directory, name, AT_REMOVEDIR) == 0;
}

bool removeEntries(int directory, int depth) {
    alignas(8) char buffer[4096];
    bool removed = false;
    // The previous pass left the descriptor at the end of the listing.
    lseek(directory, 0, SEEK_SET);
    for (;;) {
        long got = syscall(SYS_getdents64, directory, buffer, sizeof buffer);
        if (got <= 0) return removed;
        for (long at = 0; at < got;) {
            DirectoryEntry entry;
            std::memcpy(&entry, buffer + at, sizeof entry);
            const char* name = buffer + at + offsetof(DirectoryEntry, type) + 1;
            if (entry.length == 0) return removed;
            at += entry.length;
            // removeOne stands first in the test so that it still runs once removed is true.
            if (!isDotName(name)) removed = removeOne(directory, name, depth) || removed;
        }
    }
}

}  // namespace

void setExitCleanupDir(const std::string& dir) {
    ExitCleanup& cleanup = exitCleanup();
    // Cleared before the copy and set after it, so that a half-written path is not marked as
    // usable.
    cleanup.dirSet = 0;
    if (dir.empty() || dir.size() >= sizeof cleanup.dir) return;
    std::memcpy(cleanup.dir, dir.c_str(), dir.size() + 1);
    cleanup.dirSet = 1;
}

void setExitCleanupProgram(int processGroup) { exitCleanup().programGroup = processGroup; }

void runExitCleanup() {
    ExitCleanup& cleanup = exitCleanup();
    if (!cleanup.dirSet) return;
    const int group = cleanup.programGroup;
    // A group of 0 would make kill signal our own process group.
    if (group > 0) {
        kill(-group, SIGKILL);
        int status = 0;
        waitpid(group, &status, 0);
    }
    int parent = open(cleanup.dir, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (parent < 0) return;
    for (int pass = 0; pass < MOST_PASSES && removeEntries(parent, DEEPEST); ++pass) {
    }
    close(parent);
    rmdir(cleanup.dir);
}

}  // namespace brindlex
