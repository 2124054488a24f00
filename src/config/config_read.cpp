// Reading BRINDLEX.INI as bytes from outside, and keeping a damaged one
// aside so that saving the settings never destroys what the user had.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "config/config.h"

namespace brindlex {

namespace {

constexpr int KEPT_NAMES = 10;

std::string keptName(const std::string& path, int number) {
    return path + ".BAD" + (number ? std::to_string(number) : "");
}

// The whole file; false with errno set when it cannot be read.
bool readWholeConfigFile(const std::string& path, std::vector<uint8_t>& whole) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    // The file is a few hundred bytes: a page of stack reads it.
    uint8_t buffer[4096];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) whole.insert(whole.end(), buffer, buffer + got);
    int error = errno;
    close(fd);
    errno = error;
    return got == 0;
}

bool holdsBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> other;
    return readWholeConfigFile(path, other) && other == bytes;
}

// A new file at path with the bytes, flushed to the disk; false with errno.
bool writeNew(const std::string& path, const std::vector<uint8_t>& bytes) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool written = write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) && fsync(fd) == 0;
    int error = errno;
    if (close(fd) == 0 && written) return true;
    unlink(path.c_str());
    errno = error ? error : EIO;
    return false;
}

// Tries the kept names in turn until keep takes one; a name already taken
// (keep fails with EEXIST) moves on to the next.
template <typename Keep>
void keepUnderFreeName(const std::string& path, ConfigReport& report, const char* failure, Keep keep) {
    for (int number = 0; number < KEPT_NAMES; ++number) {
        const std::string kept = keptName(path, number);
        if (keep(kept)) {
            report.keptAs = kept;
            return;
        }
        if (errno != EEXIST) {
            report.keepProblem = failure + std::string(std::strerror(errno));
            return;
        }
    }
    report.keepProblem = "the names up to " + keptName(path, KEPT_NAMES - 1) + " are all taken";
}

}  // namespace

ConfigFileState readConfigFile(const std::string& path, std::vector<uint8_t>& bytes, long& size,
                               std::string& problem) {
    bytes.clear();
    size = 0;
    // Not blocking: a FIFO under the name must not stop the start-up.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) return CONFIG_FILE_ABSENT;
    if (fd < 0) {
        problem = std::string("cannot be read: ") + std::strerror(errno);
        return CONFIG_FILE_UNREADABLE;
    }
    struct stat info{};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = S_ISDIR(info.st_mode) ? "is a directory, not a file" : "is not a plain file";
        close(fd);
        return CONFIG_FILE_UNREADABLE;
    }
    bytes.resize(CONFIG_FILE_BYTES + 1);
    ssize_t got = 0, have = 0;
    while (have < ssize_t(bytes.size()) && (got = read(fd, bytes.data() + have, bytes.size() - have)) > 0)
        have += got;
    if (got < 0) problem = std::string("cannot be read: ") + std::strerror(errno);
    close(fd);
    bytes.resize(size_t(have));
    size = long(info.st_size);
    return got < 0 ? CONFIG_FILE_UNREADABLE : CONFIG_FILE_READ;
}

void keepDamagedFile(const std::string& path, ConfigReport& report) {
    struct stat info;
    // A directory or device under the name is never replaced by a save.
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    std::vector<uint8_t> whole;
    if (readWholeConfigFile(path, whole)) {
        keepUnderFreeName(path, report, "no copy could be written: ", [&](const std::string& kept) {
            return holdsBytes(kept, whole) || writeNew(kept, whole);
        });
        return;
    }
    // A file that cannot be read cannot be copied: it is moved aside itself.
    keepUnderFreeName(path, report, "it could not be renamed: ", [&](const std::string& kept) {
        return renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, kept.c_str(), RENAME_NOREPLACE) == 0;
    });
}

}  // namespace brindlex
