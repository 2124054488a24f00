/*
 * Makes the ArchiveResult values the archiver modules return, and holds the file operations that
 * report through them. Finished program runs go through checkRun, failed system calls through
 * systemFailure, which reads errno and so has to be called before another call can change it.
 * identifyArchive is the gate before work on an archive: it fills in both the kind and the stat
 * data.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "qwk/archive_internal.h"
#include "services/files.h"

namespace brindlex {

ArchiveResult archiveSuccess() { return {true, ARCHIVE_OK, ""}; }

ArchiveResult archiveFailure(ArchiveCode code, const std::string& reason) { return {false, code, reason}; }

ArchiveResult systemFailure(const std::string& what) {
    // Taken first, because building the text below may itself change errno.
    int error = errno;
    std::string text = what + ": " + std::strerror(error);
    if (error == ENOSPC) text = what + ": the disk is full";
    return archiveFailure(ARCHIVE_SYSTEM_ERROR, text);
}

bool saysDiskFull(const ProgramRun& run) {
    const std::string lower = lowerCase(run.output);
    return lower.find("disk full") != std::string::npos || lower.find("no space left on device") != std::string::npos;
}

// The order matters: a run that never started or timed out fails even when the caller passes
// succeeded as true. The output is searched for disk-full text only after a failure.
ArchiveResult checkRun(const ProgramRun& run, const std::string& program, bool succeeded) {
    if (!run.started) return archiveFailure(ARCHIVE_NO_PROGRAM, "the archiver " + program + " is not installed");
    if (run.timedOut) return archiveFailure(ARCHIVE_TIMED_OUT, program + " did not finish in time");
    if (succeeded) return archiveSuccess();
    if (saysDiskFull(run)) return diskFullFailure(program);
    return archiveFailure(ARCHIVE_FAILED, program + " failed (exit status " + std::to_string(run.exitStatus) + ")");
}

ArchiveResult diskFullFailure(const std::string& program) {
    return archiveFailure(ARCHIVE_FAILED, program + " failed: the disk is full");
}

bool lacksRoom(const std::string& dir, uint64_t bytes) {
    struct statvfs room;
    // A file system that cannot be queried counts as having room, leaving the write itself to
    // fail. Otherwise 1000 free blocks of 4096 bytes give 4096000, which lacks room for 5000000.
    if (statvfs(dir.c_str(), &room) != 0) return false;
    return uint64_t(room.f_bavail) * room.f_frsize < bytes;
}

ArchiveResult copyFile(const std::string& from, const std::string& to) {
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return systemFailure("cannot read " + baseName(from));
    struct stat info;
    fstat(in, &info);
    // O_EXCL makes an existing target an error, so callers must clear the name first. Mode 0600
    // keeps the copy private until its contents are complete and the source's permissions are
    // applied.
    int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        // The failure is built before close, which could overwrite errno.
        ArchiveResult failure = systemFailure("cannot write " + baseName(to));
        close(in);
        return failure;
    }
    if (!copyContents(in, out)) {
        ArchiveResult failure = systemFailure("cannot write " + baseName(to));
        close(in);
        close(out);
        return failure;
    }
    fchmod(out, info.st_mode & 0777);
    // Some file systems report a write error only at close, so its result decides whether the copy
    // succeeded.
    bool closed = close(out) == 0;
    close(in);
    if (!closed) return systemFailure("cannot write " + baseName(to));
    return archiveSuccess();
}

ArchiveResult moveFile(const std::string& from, const std::string& to) {
    if (rename(from.c_str(), to.c_str()) == 0) return archiveSuccess();
    // EXDEV means the two paths are on different file systems, where rename cannot work; only then
    // is the file copied.
    if (errno != EXDEV) return systemFailure("cannot move " + baseName(from));
    // copyFile refuses an existing target, whereas rename would have replaced it.
    unlink(to.c_str());
    ArchiveResult copied = copyFile(from, to);
    if (!copied.ok) {
        unlink(to.c_str());
        return copied;
    }
    unlink(from.c_str());
    return archiveSuccess();
}

ArchiveResult identifyArchive(const std::string& path, ArchiveKind& kind, struct stat& info) {
    // Checked before the file is opened: opening a FIFO for reading would wait for a writer.
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return archiveFailure(ARCHIVE_NO_FILE, "the file " + baseName(path) + " does not exist");
    kind = detectArchiveKind(path);
    if (kind == ARCHIVE_UNKNOWN)
        return archiveFailure(ARCHIVE_NOT_ARCHIVE, baseName(path) + " is not a ZIP, LHA or ARJ archive");
    return archiveSuccess();
}

}  // namespace brindlex
