// MESSAGES.TXT written as a DOS text file: every line feed goes out as a
// carriage return and a line feed. Output is gathered and written in large
// pieces; the first failed write is remembered.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

constexpr size_t OUTPUT_BYTES = 1 << 20;  // gathered before each write
// The text scan reads and writes whole 16-byte groups: the buffers have
// this much room past their last byte.
constexpr size_t SCAN_SLACK = 16;

struct TextOutput {
    int descriptor = -1;
    bool failed = false;
    size_t used = 0;
    std::vector<char> buffer = std::vector<char>(OUTPUT_BYTES + SCAN_SLACK);
};

// text_output.cpp
void flushOutput(TextOutput& out);
// Writes the bytes, turning 0xE3 too into a line end when lineEnds is set.
void putBytes(TextOutput& out, const char* text, size_t length, bool lineEnds);
void put(TextOutput& out, const std::string& text);
void putNumber(TextOutput& out, unsigned long value);
// An empty line, 70 hyphens, a line end.
void putRule(TextOutput& out);
// Closes the file; false when any of it could not be written.
bool closeOutput(TextOutput& out);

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

