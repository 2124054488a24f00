// The kludge lines at the top of a message body: QWKE long fields, board
// lines and 0x01 lines. The input is the raw body, lines ended by 0xE3 or
// a line feed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "qwk/kludge_lines.h"

using namespace brindlex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view body(reinterpret_cast<const char*>(data), size);
    markedCharset(body);
    std::vector<std::string> lines(1);
    for (char byte : body) {
        if (byte == '\n' || byte == '\xE3') lines.emplace_back();
        else lines.back() += byte;
    }
    KludgeFields fields;
    size_t kludges = readKludgeLines(lines, fields);
    if (kludges > lines.size()) __builtin_trap();
    for (const std::string* field : {&fields.to, &fields.from, &fields.subject, &fields.messageId, &fields.inReplyTo}) {
        if (field->size() > LONG_FIELD_MOST) __builtin_trap();
        for (char byte : *field)
            if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F) __builtin_trap();  // no value ends a line
    }
    return 0;
}
