/*
 * Gathers output in the buffer and writes it to the descriptor when reserve finds too little room,
 * or at the close. The put functions reserve room first and then move used forward. A failed write
 * sticks: later flushes write nothing and drop what was gathered, and closeOutput returns false.
 */
#include "qwk/text_output.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <charconv>
#include <cstring>

#include "qwk/formats.h"

namespace brindlex {

void claimRoom(TextOutput& out, uint64_t bytes) {
    // Never the last of a disk: other programs need it more than the speed.
    struct statvfs disk;
    if (fstatvfs(out.descriptor, &disk) != 0 || uint64_t{disk.f_bavail} * disk.f_frsize / 2 < bytes) return;
    // Without support the writes claim the room as they go.
    (void)fallocate(out.descriptor, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes));
}

void flushOutput(TextOutput& out) {
    size_t done = 0;
    while (done < out.used && !out.failed) {
        ssize_t written = write(out.descriptor, out.buffer.data() + done, out.used - done);
        if (written <= 0) out.failed = true;
        else done += static_cast<size_t>(written);
    }
    // After a failure this counts only the bytes that went out.
    out.written += done;
    out.used = 0;
}

void putBytes(TextOutput& out, const char* text, size_t length) {
    // Length may be at most half of OUTPUT_BYTES, as reserve flushes but never grows the buffer.
    char* to = reserve(out, length);
    const char* end = text + length;
    // For "a\nb" this copies a, adds both line end bytes, then copies b: 3 bytes in, 4 out.
    while (text < end) {
        const char* lineFeed = static_cast<const char*>(std::memchr(text, '\n', static_cast<size_t>(end - text)));
        const char* stop = lineFeed ? lineFeed : end;
        std::memcpy(to, text, static_cast<size_t>(stop - text));
        to += stop - text;
        text = stop;
        if (!lineFeed) break;
        *to++ = '\r';
        *to++ = '\n';
        ++text;
    }
    out.used = static_cast<size_t>(to - out.buffer.data());
}

void put(TextOutput& out, const std::string& text) { putBytes(out, text.data(), text.size()); }

void putNumber(TextOutput& out, unsigned long value) {
    char digits[24];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    putRaw(out, digits, static_cast<size_t>(end - digits));
}

void putRule(TextOutput& out) {
    putLiteral(out, "\r\n----------------------------------------------------------------------\r\n");
}

bool closeOutput(TextOutput& out) {
    flushOutput(out);
    // Has to follow the flush, which brings written up to date: a smaller count would cut off
    // text.
    if (ftruncate(out.descriptor, static_cast<off_t>(out.written)) != 0) out.failed = true;
    if (close(out.descriptor) != 0) out.failed = true;
    out.descriptor = -1;
    return !out.failed;
}

}  // namespace brindlex
