/*
 * Reaches files by bare name, which workPath turns into a path anew in each function. readWorkFile
 * builds on the two queries, asking for existence, then size, then reading, so that a missing
 * file, a failure and an oversized file give different results. No descriptor or stream stays open
 * between calls.
 */
#include "composer/work_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "qwk/member_file.h"
#include "qwk/screens/session_access.h"
#include "qwk/work_directory.h"
#include "services/files.h"

namespace brindlex {

bool workFileExists(const char* name) {
    struct stat info;
    return ::lstat(workPath(name).c_str(), &info) == 0;
}

long workFileSize(const char* name) {
    uint64_t size = 0;
    return fileSize(workPath(name), size) ? static_cast<long>(size) : -1;
}

bool truncateWorkFile(const char* name, long length) {
    int fd = ::open(workPath(name).c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    bool done = ::ftruncate(fd, length) == 0;
    // close stands first so that the descriptor is released even when ftruncate failed.
    return ::close(fd) == 0 && done;
}

TextReadResult readWorkFile(const char* name, std::string& bytes, long maxBytes) {
    bytes.clear();
    if (!workFileExists(name)) return TEXT_READ_MISSING;
    long size = workFileSize(name);
    if (size < 0) return TEXT_READ_FAILED;
    if (size > maxBytes) return TEXT_READ_TOO_LARGE;
    FILE* file = openMember(workPath(name), "rb");
    if (!file) return TEXT_READ_FAILED;
    bytes.resize(static_cast<size_t>(size));
    size_t got = size > 0 ? std::fread(bytes.data(), 1, bytes.size(), file) : 0;
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return TEXT_READ_FAILED;
    // A file that shrank after it was measured yields fewer bytes; this drops the zeros that
    // resize left behind them.
    bytes.resize(got);
    return TEXT_READ_OK;
}

}  // namespace brindlex
