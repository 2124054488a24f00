// Finding a typed text in a message body: the input is the typed text's
// length (one byte), the text, then the body. A message that shows the
// text must hold its ASCII key in its raw bytes, or Find would pass it by.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "qwk/long_fields.h"
#include "qwk/message_text.h"
#include "qwk/text_search.h"

using namespace brindlex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    size_t typedBytes = data[0] < size - 1 ? data[0] : size - 1;
    std::string_view typed(reinterpret_cast<const char*>(data + 1), typedBytes);
    SearchPattern pattern = makeSearchPattern(typed);
    if (pattern.folded.size() > SEARCH_TEXT_MOST) __builtin_trap();
    QwkHeader header;
    std::memset(&header, ' ', sizeof header);
    std::string raw(reinterpret_cast<const char*>(&header), sizeof header);
    std::string_view body(reinterpret_cast<const char*>(data + 1 + typedBytes), size - 1 - typedBytes);
    raw += body;
    for (BodyCharset charset : {CHARSET_UNMARKED, CHARSET_UTF8, CHARSET_CP437}) {
        MessageText text = decodeMessageText(body, charset);
        bool shows = messageShowsPattern(chooseLongFields(header, nullptr, text), text, pattern);
        if (shows && !rawMayHold(reinterpret_cast<const uint8_t*>(raw.data()), raw.size(), pattern)) __builtin_trap();
        for (const std::string& line : text.lines) {
            size_t at = findPattern(line, pattern);
            if (at != std::string::npos && at + pattern.folded.size() > line.size()) __builtin_trap();
        }
    }
    return 0;
}
