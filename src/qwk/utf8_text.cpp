#include "qwk/utf8_text.h"

#include <cstring>

#include "services/cp437.h"

namespace brindlex {

namespace {

// Control bytes that move the cursor, end a line or a DOS file, or start
// an escape sequence.
bool actsAsControl(int byte) {
    return byte == 0x00 || (byte >= 0x07 && byte <= 0x0D) || byte == 0x1A || byte == 0x1B || byte == 0x7F;
}

// The bytes without a sequence cut by their end: a body read in part may
// stop inside a character.
std::string_view withoutCutTail(std::string_view bytes) {
    for (size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
        auto byte = static_cast<uint8_t>(bytes[bytes.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;
        if (utf8ContinuationCount(byte) >= static_cast<int>(back)) bytes.remove_suffix(back);
        break;
    }
    return bytes;
}

// Where the first byte above 0x7F is, eight bytes at a time: most bodies
// are ASCII throughout, and the conversion looks at every one of them.
size_t firstHighByte(std::string_view bytes) {
    size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        uint64_t word;
        std::memcpy(&word, bytes.data() + at, 8);
        if (word & 0x8080808080808080ULL) break;
    }
    while (at < bytes.size() && static_cast<uint8_t>(bytes[at]) < 0x80) ++at;
    return at;
}

}  // namespace

bool looksLikeUtf8(std::string_view body) {
    size_t high = firstHighByte(body);
    return high < body.size() && isUtf8InPractice(withoutCutTail(body.substr(high)));
}

bool bodyIsUtf8(std::string_view body, BodyCharset marked) {
    if (marked == CHARSET_UNMARKED) marked = markedCharset(body);
    if (marked != CHARSET_UNMARKED) return marked == CHARSET_UTF8;
    return looksLikeUtf8(body);
}

uint8_t cp437CellFor(uint32_t codePoint) {
    int byte = cp437FromCodePoint(codePoint);
    return byte >= 0 && !actsAsControl(byte) ? static_cast<uint8_t>(byte) : UTF8_SUBSTITUTE;
}

std::string utf8FieldToCp437(std::string_view text) {
    std::string cells;
    cells.reserve(text.size());
    forEachUtf8Char(
        text,
        [&](std::string_view bytes, uint32_t codePoint) {
            cells += bytes.size() == 1 ? bytes[0] : static_cast<char>(cp437CellFor(codePoint));
        },
        [&](char) { cells += UTF8_SUBSTITUTE; });
    return cells;
}

}  // namespace brindlex
