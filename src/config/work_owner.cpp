// Whether a directory is this program's own work directory. Everything in
// the work directory is deleted at every close, so only a directory that
// carries the mark written when the program made it (or took it over while
// it was empty) is ever emptied or removed.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "config/work_owner.h"

namespace brindlex {

namespace {

constexpr const char* MARK_FIRST_LINE = "Brindlex work directory: everything in it is deleted at every close.\n";
constexpr const char* MARK_MADE = "made\n";
constexpr const char* MARK_TAKEN_OVER = "taken over\n";
constexpr size_t MARK_MOST_BYTES = 256;

std::string markPath(const std::string& dir) { return dir + "/" + WORK_MARK_NAME; }

// The mark's text; empty when there is no readable regular mark file.
std::string readMark(const std::string& dir) {
    int fd = open(markPath(dir).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return "";
    char buffer[MARK_MOST_BYTES];
    struct stat info;
    ssize_t got = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? read(fd, buffer, sizeof buffer) : -1;
    close(fd);
    return got > 0 ? std::string(buffer, size_t(got)) : std::string();
}

bool writeMark(const std::string& dir, const char* how) {
    std::string text = std::string(MARK_FIRST_LINE) + how;
    int fd = open(markPath(dir).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool written = write(fd, text.data(), text.size()) == ssize_t(text.size());
    bool closed = close(fd) == 0;
    if (written && closed) return true;
    unlink(markPath(dir).c_str());
    return false;
}

// Entries of dir other than "." and ".." and the lost+found directory a
// file system of its own holds at its top (emptying never touches a
// directory); -1 when it cannot be read.
int entryCount(const std::string& dir, bool countMark) {
    DIR* listing = opendir(dir.c_str());
    if (!listing) return -1;
    int count = 0;
    while (const dirent* entry = readdir(listing)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (!countMark && name == WORK_MARK_NAME) continue;
        struct stat info;
        if (name == "lost+found" && fstatat(dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(info.st_mode))
            continue;
        ++count;
    }
    closedir(listing);
    return count;
}

// Turns "a/./b//../c" into "a/c" without looking at the disk.
std::string lexicalPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        std::string part = path.substr(start, slash - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    std::string joined;
    for (const std::string& part : parts) joined += "/" + part;
    return joined.empty() ? "/" : joined;
}

}  // namespace

WorkDirState workDirState(const std::string& dir) {
    struct stat info;
    if (dir.empty()) return WORK_NOT_DIRECTORY;
    if (stat(dir.c_str(), &info) != 0) return errno == ENOENT ? WORK_ABSENT : WORK_NOT_DIRECTORY;
    if (!S_ISDIR(info.st_mode)) return WORK_NOT_DIRECTORY;
    if (readMark(dir).rfind(MARK_FIRST_LINE, 0) == 0) return WORK_OURS;
    return entryCount(dir, true) == 0 ? WORK_EMPTY : WORK_FOREIGN;
}

bool isOwnWorkDir(const std::string& dir) { return workDirState(dir) == WORK_OURS; }

bool claimWorkDir(const std::string& dir) {
    switch (workDirState(dir)) {
        case WORK_OURS: return true;
        case WORK_EMPTY: return writeMark(dir, MARK_TAKEN_OVER);
        case WORK_ABSENT:
            if (mkdir(dir.c_str(), 0700) != 0) return false;
            if (writeMark(dir, MARK_MADE)) return true;
            rmdir(dir.c_str());
            return false;
        default: return false;
    }
}

void releaseWorkDir(const std::string& dir) {
    if (!isOwnWorkDir(dir) || entryCount(dir, false) != 0) return;
    // Files left in it (replies that could not be saved) keep the mark, so
    // the next open still knows the directory and recovers them.
    bool made = readMark(dir).find(MARK_MADE) != std::string::npos;
    unlink(markPath(dir).c_str());
    if (made) rmdir(dir.c_str());
}

std::string canonicalPath(const std::string& path) {
    std::string absolute = path;
    if (absolute.empty() || absolute[0] != '/') {
        char cwd[PATH_MAX];
        absolute = std::string(getcwd(cwd, sizeof cwd) ? cwd : "/") + "/" + absolute;
    }
    absolute = lexicalPath(absolute);
    // Links are resolved as far as the path exists; the rest stays as typed.
    std::string head = absolute, tail;
    while (true) {
        char resolved[PATH_MAX];
        if (realpath(head.c_str(), resolved)) return lexicalPath(std::string(resolved) + tail);
        size_t slash = head.find_last_of('/');
        if (slash == std::string::npos || head == "/") return absolute;
        tail = head.substr(slash) + tail;
        head = slash == 0 ? "/" : head.substr(0, slash);
    }
}

bool isSameOrInside(const std::string& path, const std::string& dir) {
    std::string inner = canonicalPath(path), outer = canonicalPath(dir);
    if (outer == "/") return true;
    return inner == outer || inner.rfind(outer + "/", 0) == 0;
}

}  // namespace brindlex
