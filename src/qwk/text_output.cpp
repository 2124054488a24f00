#include "qwk/text_output.h"

#include <unistd.h>

#include <charconv>
#include <cstring>

#include "qwk/formats.h"

void flushOutput(TextOutput& out) {
    size_t done = 0;
    while (done < out.used && !out.failed) {
        ssize_t written = write(out.descriptor, out.buffer.data() + done, out.used - done);
        if (written <= 0) out.failed = true;
        else done += static_cast<size_t>(written);
    }
    out.used = 0;
}

void putBytes(TextOutput& out, const char* text, size_t length, bool lineEnds) {
    char* to = reserve(out, length);
    const char* end = text + length;
    if (!std::memchr(text, '\n', length)) {
        // The common case: only 0xE3 needs a look, and memchr finds it fast.
        while (text < end) {
            const char* mark = lineEnds ? static_cast<const char*>(std::memchr(text, QWK_LINE_END, end - text)) : nullptr;
            const char* stop = mark ? mark : end;
            std::memcpy(to, text, stop - text);
            to += stop - text;
            text = stop;
            if (!mark) break;
            *to++ = '\r';
            *to++ = '\n';
            ++text;
        }
    } else {
        for (; text < end; ++text) {
            bool lineEnd = *text == '\n' || (lineEnds && static_cast<uint8_t>(*text) == QWK_LINE_END);
            if (lineEnd) *to++ = '\r';
            *to++ = lineEnd ? '\n' : *text;
        }
    }
    out.used = static_cast<size_t>(to - out.buffer.data());
}

void put(TextOutput& out, const std::string& text) { putBytes(out, text.data(), text.size(), false); }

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
    if (close(out.descriptor) != 0) out.failed = true;
    out.descriptor = -1;
    return !out.failed;
}
