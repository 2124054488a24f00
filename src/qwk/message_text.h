// The text of a message as the reader shows, quotes and exports it and the
// conversion writes it: the body's bytes split into code page 437 lines
// (UTF-8 decoded, its lines ended by line feeds), the kludge lines at the
// top taken out and their fields kept. The packet's bytes are never
// changed. Pure functions over the body's bytes.
#pragma once

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "qwk/formats.h"
#include "qwk/kludge_lines.h"

namespace brindlex {

struct MessageText {
    std::vector<std::string> lines;  // code page 437, without line ends; kludge lines left out
    KludgeFields kludges;
    KludgeFields utf8Kludges;  // of a UTF-8 text: the kludge fields before decoding
    bool utf8 = false;
};

// message_text.cpp
// The body's lines: UTF-8 ends them at a line feed (a carriage return
// before it dropped) and decodes every character, a 0xE3 that begins no
// UTF-8 character ending a line too; code page 437 ends them at 0xE3, or
// at a line feed in a body that holds no 0xE3, and keeps every byte.
// marked: what HEADERS.DAT says of the message, CHARSET_UNMARKED when it
// says nothing.
MessageText decodeMessageText(std::string_view body, BodyCharset marked);
// The body's lines in UTF-8, for a reply that keeps the characters: split
// and stripped of kludge lines as decodeMessageText does, a UTF-8 body's
// lines as they stand (a byte that is no UTF-8 a '?'), a code page 437
// body's given their glyphs.
std::vector<std::string> decodeUtf8Lines(std::string_view body, BodyCharset marked);
// Whether the body must be decoded to read right: it is UTF-8 or has
// kludge lines at its top. Any other body reads right byte for byte, the
// classic way (0xE3 line ends).
bool needsDecoding(std::string_view body, BodyCharset marked);
// Calls visit(start, length) for each line of a code page 437 body: 0xE3
// ends them, or a line feed (a carriage return before it dropped) in a
// body that holds no 0xE3. Every byte is kept. Inline: the reader spans
// the lines of each message it opens this way.
template <typename Visit>
void forEachCp437Line(std::string_view body, Visit&& visit) {
    const bool classicEnds = std::memchr(body.data(), QWK_LINE_END_CHAR, body.size()) != nullptr;
    const char end = classicEnds ? QWK_LINE_END_CHAR : '\n';
    size_t at = 0;
    while (at < body.size()) {
        const void* found = std::memchr(body.data() + at, end, body.size() - at);
        size_t stop = found ? static_cast<size_t>(static_cast<const char*>(found) - body.data()) : body.size();
        size_t length = stop - at;
        if (end == '\n' && length > 0 && body[stop - 1] == '\r') --length;
        visit(at, length);
        at = stop + 1;
    }
}

}  // namespace brindlex
