// What the packet code holds of the open packet's files between calls: the
// background run that unpacks MESSAGES.DAT, MESSAGES.DAT once opened,
// HEADERS.DAT once read, and the walk of MESSAGES.DAT's headers. Part of the packet model; only the packet code
// that reads those files uses it.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>

#include "qwk/archiver.h"
#include "qwk/headers_dat.h"
#include "qwk/message_sources.h"
#include "services/program_run.h"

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

// MESSAGES.DAT, opened on first use.
struct MessagesFile {
    int descriptor = -1;
    bool writable = false;
    uint64_t size = 0;
};

// HEADERS.DAT's sections, read on first use.
struct HeadersFile {
    bool loaded = false;
    HeaderSections sections;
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
