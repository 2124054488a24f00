// Opening the members of the open packet by their absolute paths in the
// work directory (a relative path opens nothing): a member's name is
// matched without regard to case, and nothing is opened through a link.
// Writes to them are checked to the last byte and the close.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "qwk/formats.h"

namespace brindlex {

struct PacketFiles;
struct Session;

// member_file.cpp

// fopen modes "rb", "r+b", "wb", "ab"; nullptr when it cannot be opened or
// the entry is not a regular file.
FILE* openMember(const std::string& path, const char* mode);
// A file this program makes itself, by its exact name, never through a link.
FILE* openOwnFile(const std::string& path, const char* mode);
// The same opens as plain descriptors (-1 on failure), with the file's size
// in size when it is not null.
int openMemberDescriptor(const std::string& path, const char* mode, uint64_t* size);
int openOwnDescriptor(const std::string& path, const char* mode, uint64_t* size);
// The whole of a file this program made (opened as openOwnDescriptor does)
// of at most most bytes; false when it cannot be opened, is larger, or is
// not read to its end.
bool readOwnFile(const std::string& path, size_t most, std::string& bytes);
// MESSAGES.DAT, after any unpacking still running has finished.
FILE* openMessagesFile(Session& session, const char* mode);
long fileLength(FILE* file);

// Writes every byte and flushes; false on any failure.
bool writeBytes(FILE* file, const std::string& bytes);
bool writeBytes(FILE* file, const void* bytes, size_t size);
// Closes the file, false when the close reported a failed write.
bool closeChecked(FILE* file);
// Rewrites a file this program made through recode, by a temporary file
// renamed over it; false (the file unchanged) when it cannot be read or
// the new one, which differs, cannot be written (a file that needs no
// change is never rewritten, a full disk or not).
bool recodeOwnFile(const std::string& path, std::string (*recode)(const std::string&));

// messages_file.cpp: MESSAGES.DAT of the open packet, opened once (after
// its unpacking has finished) and held until the work directory is emptied,
// so that showing a message costs its reads and its mark writes and nothing
// more. Writable when the file allows it; otherwise marks are not kept.
// Reads up to size bytes at offset; the count read (short at the end of the
// file, 0 when it cannot be opened).
size_t readMessagesAt(Session& session, uint64_t offset, void* bytes, size_t size);
// The same bytes for the reader, which pages through messages mostly in
// the file's order: they come from a stretch of the file read ahead (on
// from offset, or back from it when the reads go back), so that most
// messages cost no read of their own. Writes keep the stretch up to date.
size_t readMessagesAhead(Session& session, uint64_t offset, void* bytes, size_t size);
// Writes the bytes at offset; false when the file is read-only or the write
// failed.
bool writeMessagesAt(Session& session, uint64_t offset, const void* bytes, size_t size);
// Its length as it was when opened (0 when it cannot be opened).
uint64_t messagesLength(Session& session);
// Closes it: before the work directory is emptied or MESSAGES.DAT replaced.
void releaseMessagesFile(PacketFiles& files);

// A piece of MESSAGES.DAT mapped for reading, moved along the file as the
// reads go on: reading every header of a large file costs neither a copy
// of the file nor memory the size of it. Where the reads jump about, it
// reads each header on its own instead. Released when it goes.
struct MessagesWindow {
    const uint8_t* data = nullptr;
    uint64_t start = 0;  // byte offset of data in the file
    size_t length = 0;
    uint64_t reads = 0, moves = 0;
    QwkHeader copy{};
    MessagesWindow() = default;
    MessagesWindow(const MessagesWindow&) = delete;
    MessagesWindow& operator=(const MessagesWindow&) = delete;
    ~MessagesWindow();
};
// The 128 bytes of block (1-based) of MESSAGES.DAT, valid until the next
// call; nullptr when the file does not hold them whole.
const QwkHeader* headerThrough(Session& session, MessagesWindow& window, uint64_t block);

}  // namespace brindlex
