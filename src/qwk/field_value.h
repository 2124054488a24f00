// The value of a field taken from a packet's text (a HEADERS.DAT key, a
// kludge line): bounded, and holding no byte a file or a terminal acts on,
// so that a value can neither end the line it is written into nor start
// another. Pure.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brindlex {

// A long field longer than this is cut: no name or subject is that long,
// and a hostile packet cannot make the reader hold more.
constexpr size_t LONG_FIELD_MOST = 1024;

// field_value.cpp
// The first LONG_FIELD_MOST bytes of raw with each C0 control byte (CR and
// LF too) and DEL a blank; in a value read as UTF-8, each C1 control
// character (U+0080 to U+009F) too. In code page 437 the bytes 0x80 to
// 0x9F are letters and stay.
std::string fieldValue(std::string_view raw, bool utf8);
// The same in place, for a value already taken.
void blankControls(std::string& value, bool utf8);

}  // namespace brindlex
