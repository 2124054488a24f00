// HEADERS.DAT: the extended headers current boards put beside
// MESSAGES.DAT. An INI text with one section per message, named by the
// byte offset of the message's header block in hexadecimal ("[80]" for
// the first message), holding the whole To, Sender (or From) and Subject
// and whether the message is UTF-8. Pure: parsed from the file's bytes;
// what cannot be read is left out, and the 128-byte header still holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "qwk/kludge_lines.h"

// Sections beyond this many are left out, so a file of garbage cannot
// fill the memory; far more messages than any packet carries.
constexpr size_t HEADERS_SECTIONS_MOST = 100000;

struct HeaderSection {
    std::string to, from, subject;  // as the file holds them (UTF-8 when utf8 is set)
    BodyCharset charset = CHARSET_UNMARKED;  // from "Utf8": true is UTF-8, false code page 437
};

// By the byte offset of the header block in MESSAGES.DAT.
using HeaderSections = std::unordered_map<uint64_t, HeaderSection>;

// headers_dat.cpp
// Only sections named by a header's place (a multiple of 128 from 128 on)
// that hold a key are kept.
HeaderSections parseHeadersDat(std::string_view text);
