// Which messages go out in UTF-8. Only a board whose packet held
// HEADERS.DAT reads UTF-8 replies (marked Utf8=true in the reply packet's
// HEADERS.DAT, lines ended by LF); to it, a message whose text or fields
// hold a character code page 437 lacks goes out in UTF-8 whole, every
// character kept as typed, those code page 437 has too. Every other
// message goes out in code page 437 with 0xE3 line ends, as ever.
#pragma once

#include <string>

#include "composer/composition.h"

namespace brindlex {

// utf8_reply.cpp
// The open packet held HEADERS.DAT (the work directory is the current one).
bool boardReadsUtf8Replies();
// For the composition whose text (LF line ends) is text.
bool goesOutAsUtf8(const Composition& composition, const std::string& text);
// The reply's whole To and Subject in the form its section holds: UTF-8
// for a UTF-8 reply (the code page 437 ones given their glyphs), else as
// they stand.
std::string sectionTo(const Composition& composition);
std::string sectionSubject(const Composition& composition);

}  // namespace brindlex
