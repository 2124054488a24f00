// Finding a typed text in messages as the reader shows them: without
// regard to case (ASCII and the accented letters code page 437 has in both
// cases), over the whole From, To and Subject and the lines of the text
// (kludge lines left out, UTF-8 decoded). Pure functions over bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "qwk/long_fields.h"
#include "qwk/message_text.h"

namespace brindlex {

// The longest text the Find dialog takes.
constexpr size_t SEARCH_TEXT_MOST = 60;

struct SearchPattern {
    std::string folded;  // code page 437, every letter in its small form
    // The longest run of ASCII in it, folded: every message that can match
    // holds these bytes in any case somewhere in its raw bytes, since only
    // bytes beyond ASCII change when a message is decoded.
    std::string asciiKey;
};

// text_search.cpp
// The typed text as a pattern: control bytes dropped, cut to the longest
// the dialog takes. An empty folded text finds nothing.
SearchPattern makeSearchPattern(std::string_view typed);
// Where the pattern begins in a code page 437 text, at or after from;
// npos when it does not occur.
size_t findPattern(std::string_view text, const SearchPattern& pattern, size_t from = 0);
// Whether the message shows the pattern in a field or a line of its text.
bool messageShowsPattern(const LongFields& fields, const MessageText& text, const SearchPattern& pattern);
// Whether raw bytes hold the ASCII key in any case: true means the message
// must be decoded and looked at; false that it cannot match. A pattern
// without ASCII always asks for a look.
bool rawMayHold(const uint8_t* bytes, size_t size, const SearchPattern& pattern);

}  // namespace brindlex
