/*
 * Turns reply headings into the text of the headings file, and goes back by laying the sections of
 * such a file over the fixed fields of the stored replies. The offset of a reply's header block
 * ties both ways together: it names the section on writing and is the lookup key on reading.
 * Headings must therefore carry the offsets of the very reply file they are stored beside.
 */
#include "qwk/reply_headers.h"

#include "qwk/field_value.h"
#include "qwk/formats.h"
#include "qwk/headers_dat.h"

namespace brindlex {

namespace {

constexpr size_t NAME_FIELD = sizeof QwkHeader{}.toName;
constexpr size_t SUBJECT_FIELD = sizeof QwkHeader{}.subject;

std::string iniValue(std::string_view value, bool utf8) {
    std::string line(value);
    blankControls(line, utf8);
    return line;
}

// Digits are taken from the low end and put in front: the first reply, after a 128-byte id block,
// gives 128 % 16 = 0, then 8, so "80". The loop tests at its end so that offset 0 still yields
// "0".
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

// Lengths are counted in bytes, and a value that exactly fills its field still fits.
bool needsReplyHeadings(const ReplyHeading& heading) {
    return heading.to.size() > NAME_FIELD || heading.subject.size() > SUBJECT_FIELD || heading.utf8 ||
           !heading.inReplyTo.empty();
}

std::string replyHeadingSection(const ReplyHeading& heading) {
    std::string section = "[" + hexOffset(heading.offset) + "]\r\nUtf8=" + (heading.utf8 ? "true" : "false") +
                          "\r\nTo=" + iniValue(heading.to, heading.utf8) + "\r\nSubject=" +
                          iniValue(heading.subject, heading.utf8) + "\r\n";
    if (!heading.inReplyTo.empty()) section += "In-Reply-To=" + iniValue(heading.inReplyTo, true) + "\r\n";
    return section;
}

std::string replyHeadersDat(const std::vector<ReplyHeading>& headings) {
    bool needed = false;
    for (const ReplyHeading& heading : headings) needed = needed || needsReplyHeadings(heading);
    std::string text;
    if (!needed) return text;
    for (const ReplyHeading& heading : headings) text += replyHeadingSection(heading);
    return text;
}

std::vector<ReplyHeading> storedReplyHeadings(const ReplyFileImage& replyFile, std::string_view headersDat) {
    HeaderSections sections = parseHeadersDat(headersDat);
    std::vector<ReplyHeading> headings;
    for (const StoredReply& reply : replyFile.replies) {
        const QwkHeader& header = reply.header;
        ReplyHeading heading{reply.offset, fieldTextTrimmed(header.toName, sizeof header.toName),
                             fieldTextTrimmed(header.subject, sizeof header.subject)};
        auto found = sections.find(reply.offset);
        if (found != sections.end()) {
            const HeaderSection& section = found->second;
            heading.utf8 = section.charset == CHARSET_UTF8;
            // An empty value in the section does not wipe out what the header field holds.
            if (!section.to.empty()) heading.to = section.to;
            if (!section.subject.empty()) heading.subject = section.subject;
            heading.inReplyTo = section.inReplyTo;
        }
        headings.push_back(std::move(heading));
    }
    return headings;
}

}  // namespace brindlex
