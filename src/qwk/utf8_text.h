// UTF-8 in packets: telling a UTF-8 body from a code page 437 one, and
// turning UTF-8 into code page 437 cells through the one code page table
// (ui/cp437): a character with a glyph becomes its byte, any other one
// substitute cell. Pure functions over bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "qwk/kludge_lines.h"
#include "services/cp437.h"

namespace brindlex {

constexpr char UTF8_SUBSTITUTE = '?';

// utf8_text.cpp
// Valid UTF-8 throughout with at least one multi-byte character, a
// character cut by the end of a body read in part allowed.
bool looksLikeUtf8(std::string_view body);
// Marked UTF-8 (HEADERS.DAT or a CHRS line), or unmarked and UTF-8 in
// practice.
bool bodyIsUtf8(std::string_view body, BodyCharset marked);
// The code page 437 byte for a character: its glyph's byte, else the
// substitute. Glyphs that live on control bytes a terminal or a text file
// acts on (line ends, tab, bell, Esc, Ctrl-Z) are substituted too.
uint8_t cp437CellFor(uint32_t codePoint);
// A UTF-8 value without line ends (a name, a subject) in code page 437:
// each character one cell, each byte that is no UTF-8 one substitute.
std::string utf8FieldToCp437(std::string_view text);
// Walks the text: onChar(bytes, codePoint) for each character (ASCII
// bytes included), onStray(byte) for each byte that begins none.
template <typename OnChar, typename OnStray>
void forEachUtf8Char(std::string_view text, OnChar&& onChar, OnStray&& onStray) {
    for (size_t at = 0; at < text.size();) {
        auto byte = static_cast<uint8_t>(text[at]);
        uint32_t codePoint = byte;
        int length = byte < 0x80 ? 1 : utf8SequenceAt(text.substr(at), codePoint);
        if (length == 0) {
            onStray(text[at]);
            ++at;
            continue;
        }
        onChar(text.substr(at, static_cast<size_t>(length)), codePoint);
        at += static_cast<size_t>(length);
    }
}

}  // namespace brindlex
