// The outside archivers: zip/unzip, lhasa/jlha and arj/7z run as argument
// vectors without a shell, with a scrubbed environment, stdin from
// /dev/null, their output captured, in their own process group and under a
// time limit. Packets are unpacked through a private staging directory;
// reply packets and packet updates are built in a private directory and
// renamed into place only after they were verified, so the file they
// replace is never lost.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/program_run.h"

namespace brindlex {

// The values match the `compression` setting.
enum ArchiveKind : int16_t {
    ARCHIVE_UNKNOWN = 0,
    ARCHIVE_ZIP = 1,
    ARCHIVE_LHA = 2,
    ARCHIVE_ARJ = 3,
};

enum ArchiveCode : int16_t {
    ARCHIVE_OK = 0,
    ARCHIVE_NO_FILE,         // the archive (or an input file) does not exist
    ARCHIVE_NOT_ARCHIVE,     // not a ZIP, LHA or ARJ archive
    ARCHIVE_NO_PROGRAM,      // the archiver program is not installed
    ARCHIVE_FAILED,          // the archiver reported a failure
    ARCHIVE_TIMED_OUT,       // killed after the time limit
    ARCHIVE_VERIFY_FAILED,   // the new archive does not hold what was added
    ARCHIVE_UNSAFE_NAME,     // a stored name that is not a plain file name
    ARCHIVE_MISSING_MEMBER,  // the packet holds no MESSAGES.DAT
    ARCHIVE_SYSTEM_ERROR,    // a directory, copy or rename failed (errno in reason)
};

struct ArchiveResult {
    bool ok;
    ArchiveCode code;
    std::string reason;  // one short line for a message box; empty when ok
};

struct ArchiveEntry {
    std::string name;  // as stored, case kept
    uint64_t size;     // unpacked size
};

// archive_kind.cpp: telling kinds apart and listing members
// The kind by the first bytes of the file, whatever its extension.
ArchiveKind detectArchiveKind(const std::string& path);
// ARCHIVE_UNKNOWN for a value that is not 1, 2 or 3.
ArchiveKind archiveKindForCompression(int compression);
const char* archiveKindName(ArchiveKind kind);  // "ZIP", "LHA", "ARJ"
// The stored names (case kept) and sizes of the members of the archive.
ArchiveResult listArchive(const std::string& path, ArchiveKind kind, std::vector<ArchiveEntry>& entries);
// The stored names only; empty when the archive cannot be listed.
std::vector<std::string> listArchiveNames(const std::string& path);
// The archiver's own integrity test.
ArchiveResult testArchive(const std::string& path, ArchiveKind kind);

// archive_extract.cpp: unpacking packets; the background run of an open
// packet is kept in its files (packet_files.h)
struct PacketFiles;
// Unpacks every member of the archive (of any of the three kinds) into
// workDir under its stored name (case kept), keeping only plain regular
// files; files already there under the same name are replaced. Members
// with a path, links and devices count as missing. Used for the reply
// packet that is continued.
ArchiveResult extractArchive(const std::string& archivePath, const std::string& workDir);
// Unpacks the packet in two phases: everything but MESSAGES.DAT at once,
// then MESSAGES.DAT by a background run that waitForMessages() finishes.
// A failure of the first phase is returned here and starts no second one.
ArchiveResult unpackPacket(PacketFiles& files, const std::string& packetPath, const std::string& workDir);
// True while the background unpacking of MESSAGES.DAT still runs; never
// blocks. When it has ended, its files are moved into place here.
bool messagesPending(PacketFiles& files);
// The background unpacking's end descriptor, for a poll set: readable when
// it may have ended (messagesPending then reaps it); -1 when none runs.
int messagesDescriptor(const PacketFiles& files);
struct UnpackProgress {
    uint64_t done;   // bytes of MESSAGES.DAT unpacked so far
    uint64_t total;  // its size as listed (0 when the listing had none)
};
UnpackProgress messagesProgress(const PacketFiles& files);
// Waits for the background unpacking of MESSAGES.DAT and reports how it
// ended (ok at once when nothing is pending). Call before anything reads
// MESSAGES.DAT or the packet is closed. The result of a finished run is
// kept until the next unpackPacket or abandonMessages.
ArchiveResult waitForMessages(PacketFiles& files);
// Ends a background unpacking that is no longer wanted (a failed open) and
// removes its staging directory.
void abandonMessages(PacketFiles& files);

// archive_result.cpp: moves a file by rename, or between file systems (a
// work directory that is a mount point of its own) by a copy and the
// removal of the original; a file at to is replaced. On a failure the
// original stays where it was.
ArchiveResult moveFile(const std::string& from, const std::string& to);

// archive_pack.cpp: reply packets and packet updates
// Builds replyDir/<bbsId>.REP from workDir/<bbsId>.MSG and, when it
// exists, workDir/<bbsId>.SDR, with the archiver of the given kind. On any
// failure the old reply packet stays as it was.
ArchiveResult buildReplyPacket(ArchiveKind kind, const std::string& replyDir, const std::string& bbsId,
                               const std::string& workDir);
// Replaces MESSAGES.DAT inside the packet (under its stored name, with the
// packet's own archiver) by newMessagesPath. On any failure the packet
// stays as it was.
ArchiveResult updatePacketMessages(const std::string& packetPath, const std::string& newMessagesPath);

}  // namespace brindlex
