// What the archiver modules share among themselves.
#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

#include "qwk/archiver.h"
#include "services/files.h"

namespace brindlex {

inline uint16_t little16(const unsigned char* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

inline uint32_t little32(const unsigned char* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// archive_headers.cpp
// size bytes of the file at offset into out; false when they are not all there.
bool readArchiveBytes(int fd, uint64_t offset, size_t size, std::string& out);
// The stored names and sizes of an ARJ or LHA archive, read from its
// headers. False (entries empty) for one left to 7z's listing: names with
// paths or beyond ASCII, volumes, LHA level 2 or renaming headers, damage.
bool readArchiveHeaders(const std::string& path, ArchiveKind kind, std::vector<ArchiveEntry>& entries);

// archive_zip.cpp: the stored names and sizes of a ZIP archive, read from
// its central directory. False (entries empty) for one it leaves to the
// outside tools: ZIP64, split, damaged, or with names beyond ASCII.
bool readZipDirectory(const std::string& path, std::vector<ArchiveEntry>& entries);

// archive_result.cpp
// The archive is a regular file (its stat in info) of a kind known by its
// first bytes; otherwise why it cannot be used.
ArchiveResult identifyArchive(const std::string& path, ArchiveKind& kind, struct stat& info);
ArchiveResult archiveSuccess();
ArchiveResult archiveFailure(ArchiveCode code, const std::string& reason);
// The failure text with strerror(errno) appended.
ArchiveResult systemFailure(const std::string& what);
// Turns a finished run into a result: not started, timed out, or failed
// unless succeeded says otherwise; a failure whose output tells of a full
// disk says so.
ArchiveResult checkRun(const ProgramRun& run, const std::string& program, bool succeeded);
// How unzip and arj ("disk full"), 7z, jlha and lhasa (the system's own
// text) say that a write found no room.
bool saysDiskFull(const ProgramRun& run);
// The failure of a run that found the disk full.
ArchiveResult diskFullFailure(const std::string& program);
// True when the file system holding dir has less room left than bytes.
bool lacksRoom(const std::string& dir, uint64_t bytes);
// Copies a file (a hard link is not enough: the copy is changed later).
ArchiveResult copyFile(const std::string& from, const std::string& to);

}  // namespace brindlex
