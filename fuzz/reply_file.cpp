// A reply file as a continued reply packet brings it: its replies walked
// header by header when their whole To and Subject go into HEADERS.DAT.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "fuzz_input.h"
#include "qwk/reply_headers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view file(reinterpret_cast<const char*>(data), size);
    uint64_t next = 128;
    for (const ReplyHeading& heading : replyFileHeadings(file)) {
        // Every heading is a whole header block of the file, after the one before.
        if (heading.offset < next || heading.offset % 128 != 0 || heading.offset + 128 > size) __builtin_trap();
        next = heading.offset + 128;
        // A section is three lines whatever the fields hold.
        std::string section = replyHeadingSection(heading);
        if (std::count(section.begin(), section.end(), '\n') != 3) __builtin_trap();
    }
    return 0;
}
