// What the packet code holds of the open packet's files between calls: the
// background run that unpacks MESSAGES.DAT, MESSAGES.DAT once opened,
// HEADERS.DAT once read, and the walk of MESSAGES.DAT's headers. Part of the packet model; only the packet code
// that reads those files uses it.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "qwk/archiver.h"
#include "qwk/headers_dat.h"
#include "qwk/headers_index.h"
#include "qwk/message_sources.h"
#include "services/program_run.h"

namespace brindlex {

// An archive's plain stored names, by their lower-case spelling.
using StoredNames = std::map<std::string, std::string>;

// The background run that unpacks MESSAGES.DAT while the program reads the
// rest of the packet.
struct MessagesUnpack {
    RunningProgram program;
    uint64_t size = 0;  // MESSAGES.DAT's unpacked size, as listed
    ArchiveKind kind = ARCHIVE_UNKNOWN;
    std::string stagingDir;
    std::string workDir;
    StoredNames allowed;
    std::chrono::steady_clock::time_point deadline;
    ArchiveResult result{true, ARCHIVE_OK, ""};
};

// MESSAGES.DAT, opened on first use, and the stretch of it read ahead for
// the reader.
struct MessagesFile {
    int descriptor = -1;
    bool writable = false;
    uint64_t size = 0;
    std::unique_ptr<char[]> ahead;  // AHEAD_BYTES of room once used
    uint64_t aheadStart = 0;        // the byte offset of ahead in the file
    size_t aheadLength = 0;
};

// HEADERS.DAT: where each message's section starts, found on first use,
// and the section read last.
struct HeadersFile {
    bool indexed = false;
    int descriptor = -1;
    uint64_t size = 0;  // as far as it is read
    std::vector<SectionPlace> places;  // by block
    uint32_t readBlock = 0;  // the block whose section was read last; 0 none
    bool readFound = false;
    HeaderSection read;
};

// The walk of MESSAGES.DAT's headers, made once an open needs it.
struct PacketWalk {
    bool made = false;
    std::vector<WalkedMessage> messages;
};

struct PacketFiles {
    MessagesUnpack unpack;
    MessagesFile messages;
    HeadersFile headers;
    PacketWalk walk;
};

}  // namespace brindlex
