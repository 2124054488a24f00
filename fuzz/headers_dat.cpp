// HEADERS.DAT: the extended headers of today's packets, one INI section a
// message.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "qwk/headers_dat.h"
#include "qwk/headers_index.h"

using namespace brindlex;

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
    // The same bytes held as the open packet holds them: an index of the
    // sections found in small pieces, each section read through it.
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<SectionPlace> places = indexSections(size, UINT32_MAX, 64, [text](uint64_t offset, size_t piece) {
        return text.substr(static_cast<size_t>(offset), piece);
    });
    for (const SectionPlace& place : places) {
        if (place.block < 2 || place.start > size) __builtin_trap();
        HeaderSection section;
        parseHeaderSection(sectionLines(text.substr(place.start)), section);
    }
    return 0;
}
