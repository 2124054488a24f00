// A reply file as a continued reply packet brings it, with the packet's
// HEADERS.DAT: read back into its records, to be listed, shown, edited and
// deleted, their whole fields taken from their sections, and the headings
// file written anew from them. The input is the length of HEADERS.DAT (two
// bytes, little-endian), its bytes, then the reply file.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "qwk/reply_file.h"
#include "qwk/reply_headers.h"

using namespace brindlex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    size_t headersSize = std::min<size_t>(size - 2, data[0] | data[1] << 8);
    std::string_view headers(reinterpret_cast<const char*>(data) + 2, headersSize);
    std::string_view file(reinterpret_cast<const char*>(data) + 2 + headersSize, size - 2 - headersSize);
    ReplyFileImage image = parseReplyFile(file);
    std::vector<ReplyHeading> headings = storedReplyHeadings(image, headers);
    if (headings.size() != image.replies.size()) __builtin_trap();  // a heading for every record
    uint64_t next = 128;
    for (const ReplyHeading& heading : headings) {
        // Every heading is a whole header block of the file, after the one before.
        if (heading.offset < next || heading.offset % 128 != 0 || heading.offset + 128 > file.size()) __builtin_trap();
        next = heading.offset + 128;
        // A section is its lines whatever the fields hold.
        std::string section = replyHeadingSection(heading);
        if (std::count(section.begin(), section.end(), '\n') != (heading.inReplyTo.empty() ? 4 : 5)) __builtin_trap();
    }
    std::string written = replyHeadersDat(headings);
    if (!written.empty() && std::count(written.begin(), written.end(), '[') < static_cast<long>(headings.size()))
        __builtin_trap();  // a section for every reply
    // The records give the file back byte for byte, each reply a whole
    // number of blocks where it stood.
    std::vector<uint64_t> offsets;
    for (const StoredReply& reply : image.replies) {
        if (reply.blocks.size() % 128 != 0) __builtin_trap();
        offsets.push_back(reply.offset);
        for (bool utf8 : {false, true}) {
            replyTextLines(reply, utf8);
            replyDosText(reply, utf8);
        }
    }
    if (replyFileBytes(image) != file) __builtin_trap();
    for (size_t i = 0; i < offsets.size(); ++i)
        if (image.replies[i].offset != offsets[i]) __builtin_trap();
    // Taking one out keeps every other byte.
    if (!image.replies.empty()) {
        size_t removed = image.replies[0].blocks.size() + 128;
        image.replies.erase(image.replies.begin());
        if (replyFileBytes(image).size() != file.size() - removed) __builtin_trap();
    }
    return 0;
}
