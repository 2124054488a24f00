// Code page 437 as a terminal shows it: the Unicode glyph of every byte, an
// ASCII look-alike for terminals that cannot show Unicode, and the way back
// from a typed Unicode character to its byte.
#pragma once

#include <cstdint>
#include <string_view>

// UTF-8 text of the glyph of a byte; 0x00 is a blank. Never a control byte.
std::string_view cp437Glyph(uint8_t byte);

// A printable ASCII character that looks like the glyph (box drawing as
// + - |, shades as #), for locales that are not UTF-8.
char cp437LookAlike(uint8_t byte);

// The byte whose glyph is this code point, or -1 when code page 437 has none.
int cp437FromCodePoint(uint32_t codePoint);
