// HEADERS.DAT: the extended headers current boards put beside
// MESSAGES.DAT. An INI text with one section per message, named by the
// byte offset of the message's header block in hexadecimal ("[80]" for
// the first message), holding the whole To, Sender (or From) and Subject,
// whether the message is UTF-8, and its Message-ID and In-Reply-To.
// Boards write "Key: value", others "Key=value": a key ends at whichever
// of '=' or ':' comes first. Pure: parsed from the file's bytes; what
// cannot be read is left out, and the 128-byte header still holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "qwk/kludge_lines.h"

namespace brindlex {

// Sections beyond this many are left out, so a file of garbage cannot
// fill the memory; far more messages than any packet carries.
constexpr size_t HEADERS_SECTIONS_MOST = 100000;
// A UTF-8 file may begin with it; it is no part of the first line.
constexpr std::string_view UTF8_BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// Values hold no control byte: each C0 control, DEL and (in a value read
// as UTF-8) C1 control is a blank, so that no value can end a line of a
// file it is written into. Each is at most LONG_FIELD_MOST bytes.
struct HeaderSection {
    std::string to, from, subject;  // as the file holds them (UTF-8 when utf8 is set)
    std::string messageId, inReplyTo;
    BodyCharset charset = CHARSET_UNMARKED;  // from "Utf8": true is UTF-8, false code page 437
};

// By the byte offset of the header block in MESSAGES.DAT.
using HeaderSections = std::unordered_map<uint64_t, HeaderSection>;

// headers_dat.cpp
// The line of text that starts at at, without its end (CR LF, LF or a CR
// alone); at moves to the start of the next line. A UTF-8 byte-order mark
// at the start of the text is skipped.
std::string_view headersLineAt(std::string_view text, size_t& at);
// Whether a line names a section ("[1a80]", "[00001A80]"): hexadecimal in
// any case, blanks around it allowed; offset is then the offset it names,
// and the result false for offsets no file of header blocks could have.
bool isSectionName(std::string_view line);
bool headerSectionOffset(std::string_view line, uint64_t& offset);
// The keys of one section: its lines after the name, up to the next
// section's name. Unknown keys are ignored; of a key given twice the
// first counts. False when it holds none of the known keys.
bool parseHeaderSection(std::string_view lines, HeaderSection& section);
// Only sections named by a header's place (a multiple of 128 from 128 on)
// that hold a key are kept; of a section named twice, the first.
HeaderSections parseHeadersDat(std::string_view text);

}  // namespace brindlex
