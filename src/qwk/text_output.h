// MESSAGES.TXT written as a DOS text file: every line feed goes out as a
// carriage return and a line feed. Output is gathered and written in large
// pieces; the first failed write is remembered.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace brindlex {

constexpr size_t OUTPUT_BYTES = 1 << 20;  // gathered before each write
// The text scan reads and writes whole 64-byte windows: the buffers have
// this much room past their last byte.
constexpr size_t SCAN_SLACK = 64;

struct TextOutput {
    int descriptor = -1;
    bool failed = false;
    size_t used = 0;
    uint64_t written = 0;  // bytes in the file so far
    std::vector<char> buffer = std::vector<char>(OUTPUT_BYTES + SCAN_SLACK);
};

// text_output.cpp
// Claims room for about bytes ahead, where the file system can and the disk
// has twice that free, so that the writes need not claim it page by page;
// the close gives back what is left.
void claimRoom(TextOutput& out, uint64_t bytes);
void flushOutput(TextOutput& out);
// Writes the bytes, each line feed as a DOS line end.
void putBytes(TextOutput& out, const char* text, size_t length);
void put(TextOutput& out, const std::string& text);
void putNumber(TextOutput& out, unsigned long value);
// An empty line, 70 hyphens, a line end.
void putRule(TextOutput& out);
// Closes the file, room claimed and not written given back; false when any
// of it could not be written.
bool closeOutput(TextOutput& out);

// text_blocks.cpp
// Whole text blocks, each up to a NUL, each line feed and 0xE3 as a DOS
// line end; where the next output byte goes. The blocks are read, and to
// written, up to SCAN_SLACK bytes past.
char* putBlocks(char* to, const char* blocks, size_t count);
// The first length bytes of a text block (at most its 128) up to a NUL,
// each line feed and 0xE3 as a DOS line end; where the next output byte
// goes, as putBlocks does.
char* putBlock(char* to, const char* block, size_t length);
// How much of a message's last block is text: up to its first NUL, without
// the blanks and line ends after the text.
size_t lastBlockLength(const char* block);

// Room for length input bytes, each of which may become two. Inline, as
// the two below: they run for every field of every message.
inline char* reserve(TextOutput& out, size_t length) {
    if (out.used + 2 * length > OUTPUT_BYTES) flushOutput(out);
    return out.buffer.data() + out.used;
}

// Bytes known to hold no line feed and no 0xE3, copied as they are.
inline void putRaw(TextOutput& out, const char* text, size_t length) {
    std::memcpy(reserve(out, length), text, length);
    out.used += length;
}

// The program's own texts, with their line feeds already doubled.
template <size_t N>
void putLiteral(TextOutput& out, const char (&text)[N]) {
    putRaw(out, text, N - 1);
}

}  // namespace brindlex
