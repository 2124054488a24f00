#include "qwk/reply_headers.h"

#include <cstring>

#include "qwk/formats.h"

namespace {

constexpr size_t NAME_FIELD = sizeof QwkHeader{}.toName;
constexpr size_t SUBJECT_FIELD = sizeof QwkHeader{}.subject;

std::string iniValue(std::string_view value) {
    std::string line(value);
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return line;
}

std::string hexOffset(uint64_t offset) {
    static const char DIGITS[] = "0123456789abcdef";
    std::string text;
    do {
        text.insert(text.begin(), DIGITS[offset % 16]);
        offset /= 16;
    } while (offset != 0);
    return text;
}

}  // namespace

std::string replyHeadersFileName(const std::string& bbsId) { return bbsId + REPLY_HEADERS_EXTENSION; }

bool needsReplyHeadings(std::string_view to, std::string_view subject) {
    return to.size() > NAME_FIELD || subject.size() > SUBJECT_FIELD;
}

std::string replyHeadingSection(const ReplyHeading& heading) {
    return "[" + hexOffset(heading.offset) + "]\r\nTo=" + iniValue(heading.to) + "\r\nSubject=" +
           iniValue(heading.subject) + "\r\n";
}

std::vector<ReplyHeading> replyFileHeadings(std::string_view replyFile) {
    std::vector<ReplyHeading> headings;
    // Block 1 holds the board id; the first reply's header is block 2.
    uint64_t offset = QWK_BLOCK;
    while (offset + QWK_BLOCK <= replyFile.size()) {
        QwkHeader header;
        std::memcpy(&header, replyFile.data() + offset, sizeof header);
        long blocks = fieldNumber(header.blockCount, sizeof header.blockCount);
        if (blocks < 1 || static_cast<uint64_t>(blocks) > (replyFile.size() - offset) / QWK_BLOCK) break;
        headings.push_back({offset, fieldTextTrimmed(header.toName, sizeof header.toName),
                            fieldTextTrimmed(header.subject, sizeof header.subject)});
        offset += static_cast<uint64_t>(blocks) * QWK_BLOCK;
    }
    return headings;
}
