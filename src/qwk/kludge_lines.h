// Kludge lines: the lines at the top of a message body that are data, not
// text. QWKE long fields ("To: ", "From: ", "Subject: "), board lines
// ("@MSGID: ", "@TZ: " ...) and FidoNet-style lines led by byte 0x01. The
// first line that is none of these starts the text; the same words further
// down are text. Pure functions over the body's lines and bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "qwk/field_value.h"

namespace brindlex {

// What a message says of its own character set.
enum BodyCharset : int8_t {
    CHARSET_UNMARKED = -1,
    CHARSET_CP437 = 0,  // marked as any character set but UTF-8
    CHARSET_UTF8 = 1,
};

// The whole fields the QWKE lines carry, the "@MSGID:" and "@REPLY:"
// values (empty when absent; values as fieldValue gives them, code page
// 437 ones here) and the character set a CHRS line names.
struct KludgeFields {
    std::string to, from, subject;
    std::string messageId, inReplyTo;
    BodyCharset charset = CHARSET_UNMARKED;
};

// kludge_lines.cpp
bool isKludgeLine(std::string_view line);
// Whether the first line of text (ended by 0xE3 or a line feed) is one.
bool startsWithKludgeLine(std::string_view text);
// The number of kludge lines at the start of lines, their fields taken
// into fields.
size_t readKludgeLines(const std::vector<std::string>& lines, KludgeFields& fields);
// The character set a 0x01 CHRS line among the kludge lines at the top of
// the raw body names (lines ended by 0xE3 or a line feed).
BodyCharset markedCharset(std::string_view body);

}  // namespace brindlex
