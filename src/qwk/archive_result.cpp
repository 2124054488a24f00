/*
 * Supplies the result values and small file helpers that the archive code shares. Outcomes travel
 * as ArchiveResult, built by archiveSuccess or archiveFailure; systemFailure adds the errno text
 * and checkRun translates a finished program run. The file helpers report through the same type or
 * a plain bool, and leave cleaning up partly written files to the caller.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "qwk/archive_internal.h"

ArchiveResult archiveSuccess() { return {true, ARCHIVE_OK, ""}; }

ArchiveResult archiveFailure(ArchiveCode code, const std::string& reason) { return {false, code, reason}; }

// Call it straight after the failing call: it reads errno, which any later library call may
// overwrite. That is why copyFile builds the failure before closing its descriptors.
ArchiveResult systemFailure(const std::string& what) {
    int error = errno;
    std::string text = what + ": " + std::strerror(error);
    if (error == ENOSPC) text = what + ": the disk is full";
    return archiveFailure(ARCHIVE_SYSTEM_ERROR, text);
}

// The order of the tests matters. A caller may pass succeeded as true whatever the exit status, as
// is done for jlha, so a run that never started or was killed has to be caught first.
ArchiveResult checkRun(const ProgramRun& run, const std::string& program, bool succeeded) {
    if (!run.started) return archiveFailure(ARCHIVE_NO_PROGRAM, "the archiver " + program + " is not installed");
    if (run.timedOut) return archiveFailure(ARCHIVE_TIMED_OUT, program + " did not finish in time");
    if (succeeded) return archiveSuccess();
    return archiveFailure(ARCHIVE_FAILED, program + " failed (exit status " + std::to_string(run.exitStatus) + ")");
}

// Copies contents and permission bits to a path that must not exist yet. A failure midway leaves
// the partial file behind.
ArchiveResult copyFile(const std::string& from, const std::string& to) {
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return systemFailure("cannot read " + baseName(from));
    struct stat info;
    fstat(in, &info);
    // O_EXCL makes an existing file or link at the destination an error. The copy is readable by
    // its owner only until the contents are complete.
    int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        ArchiveResult failure = systemFailure("cannot write " + baseName(to));
        close(in);
        return failure;
    }
    for (;;) {
        // With null offsets the kernel advances both file positions, so each round continues where
        // the last one stopped. A call copies at most 1 GiB; 0 means the end of the input.
        ssize_t copied = copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (copied == 0) break;
        if (copied > 0) continue;
        if (errno == EINTR) continue;
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) {
            ArchiveResult failure = systemFailure("cannot write " + baseName(to));
            close(in);
            close(out);
            return failure;
        }
        // No kernel copy between these files: copy through a buffer.
        char buffer[1 << 16];
        ssize_t got;
        // The positions are still right if the kernel copy gave up partway, so this loop goes on
        // from there and not from the start.
        while ((got = read(in, buffer, sizeof buffer)) > 0) {
            // write may take less than it was given: after 40000 of 65536 bytes, the next round
            // writes the remaining 25536.
            for (ssize_t done = 0; done < got;) {
                ssize_t put = write(out, buffer + done, size_t(got - done));
                if (put < 0 && errno == EINTR) continue;
                if (put <= 0) {
                    ArchiveResult failure = systemFailure("cannot write " + baseName(to));
                    close(in);
                    close(out);
                    return failure;
                }
                done += put;
            }
        }
        break;
    }
    // The mode given to open is subject to the umask, while fchmod sets the source's bits exactly.
    fchmod(out, info.st_mode & 0777);
    // Some file systems report a delayed write error only at close, so its result decides whether
    // the copy succeeded.
    bool closed = close(out) == 0;
    close(in);
    if (!closed) return systemFailure("cannot write " + baseName(to));
    return archiveSuccess();
}

// Opens read-only so that it works for directories as well, which cannot be opened for writing.
bool syncFile(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

// lstat does not follow links, so a symbolic link counts as missing. size is left untouched when
// the result is false.
bool fileSize(const std::string& path, uint64_t& size) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    size = uint64_t(info.st_size);
    return true;
}

ArchiveResult identifyArchive(const std::string& path, ArchiveKind& kind, struct stat& info) {
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return archiveFailure(ARCHIVE_NO_FILE, "the file " + baseName(path) + " does not exist");
    kind = detectArchiveKind(path);
    if (kind == ARCHIVE_UNKNOWN)
        return archiveFailure(ARCHIVE_NOT_ARCHIVE, baseName(path) + " is not a ZIP, LHA or ARJ archive");
    return archiveSuccess();
}

std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Only joins, without resolving dots or links. An empty path gives the current directory; if that
// cannot be read, the path comes back unchanged.
std::string absolutePath(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char buffer[4096];
    if (!getcwd(buffer, sizeof buffer)) return path;
    return path.empty() ? std::string(buffer) : std::string(buffer) + "/" + path;
}
