// HEADERS.DAT: the extended headers of today's packets, one INI section a
// message.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "qwk/headers_dat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HeaderSections sections = parseHeadersDat(std::string_view(reinterpret_cast<const char*>(data), size));
    if (sections.size() > HEADERS_SECTIONS_MOST) __builtin_trap();
    for (const auto& [offset, section] : sections) {
        if (offset == 0 || offset % 128 != 0) __builtin_trap();  // only a header's place names a section
        for (const std::string* value : {&section.to, &section.from, &section.subject, &section.messageId, &section.inReplyTo}) {
            if (value->size() > LONG_FIELD_MOST) __builtin_trap();
            for (char byte : *value)
                if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F) __builtin_trap();  // no value ends a line
        }
    }
    return 0;
}
