// Code page 437 as a terminal shows it: the Unicode glyph of every byte, an
// ASCII look-alike for terminals that cannot show Unicode, and the way back
// from a typed Unicode character to its byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace brindlex {

// UTF-8 text of the glyph of a byte; 0x00 is a blank. Never a control byte.
std::string_view cp437Glyph(uint8_t byte);

// A printable ASCII character that looks like the glyph (box drawing as
// + - |, shades as #), for locales that are not UTF-8.
char cp437LookAlike(uint8_t byte);

// The byte whose glyph is this code point, or -1 when code page 437 has none.
int cp437FromCodePoint(uint32_t codePoint);

// How many continuation bytes a UTF-8 lead byte announces: 1 to 3, or 0
// for ASCII and for bytes that cannot begin a UTF-8 character.
int utf8ContinuationCount(uint8_t lead);

// The well-formed UTF-8 sequence at the start of text: its length (2 to 4)
// with its code point; 0 for ASCII, for a byte that cannot begin one, and
// for overlong, surrogate or cut sequences (codePoint then unchanged).
int utf8SequenceAt(std::string_view text, uint32_t& codePoint);

// Whether the user's locale (and so the terminal and editor) is UTF-8.
bool localeIsUtf8();

// Text for the user's editor and back: bytes above 0x7F become their UTF-8
// glyphs, and UTF-8 sequences become their bytes again ('?' for a character
// code page 437 lacks, nothing for a byte order mark). ASCII, and bytes that
// are not UTF-8, stay as they are.
std::string cp437ToUtf8(const std::string& bytes);
std::string utf8ToCp437(const std::string& text);
// Valid UTF-8 throughout and holding at least one multi-byte character:
// code page 437 text almost never is.
bool isUtf8InPractice(std::string_view text);
// How many characters of a UTF-8 text utf8ToCp437 would turn into '?':
// those code page 437 has no glyph for above its ASCII half. Bytes that are
// no UTF-8 count for nothing, so a text mixing code page 437 lines counts
// only its UTF-8 characters.
size_t charactersCp437Lacks(std::string_view text);
// For an editor that keeps UTF-8: each line that is valid UTF-8 as it
// stands (ASCII too), every other line taken as code page 437 and given its
// UTF-8 glyphs.
std::string cp437LinesToUtf8(const std::string& text);
// Each line that is UTF-8 in practice converted as utf8ToCp437 does, every
// other line kept byte for byte: for an editor that saved UTF-8 although
// it was given code page 437, around the lines it left as they were.
std::string utf8LinesToCp437(const std::string& text);

}  // namespace brindlex
