#include "qwk/long_fields.h"

#include "qwk/message_body.h"
#include "qwk/message_index.h"
#include "qwk/packet_messages.h"
#include "qwk/utf8_text.h"
#include "services/cp437.h"

namespace {

// A value in UTF-8 or code page 437: decoded when it is UTF-8 by its mark,
// or unmarked and UTF-8 in practice.
std::string cp437Value(const std::string& value, BodyCharset charset) {
    if (charset == CHARSET_CP437) return value;
    if (charset == CHARSET_UTF8 || isUtf8InPractice(value)) return utf8FieldToCp437(value);
    return value;
}

std::string chosen(const std::string& fromSection, BodyCharset sectionCharset, const std::string& fromKludge,
                   const char* field, int size, bool utf8) {
    if (!fromSection.empty()) return cp437Value(fromSection, sectionCharset);
    if (!fromKludge.empty()) return fromKludge;
    // A UTF-8 message's header fields are decoded only when they are UTF-8
    // in fact (some boards put code page 437 there); the 25 bytes may end
    // inside a character, before the blanks.
    std::string stored = fieldText(field, size);
    std::string_view text(stored);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
    return utf8 && looksLikeUtf8(text) ? utf8FieldToCp437(stored) : stored;
}

}  // namespace

BodyCharset sectionCharset(const HeaderSection* section) { return section ? section->charset : CHARSET_UNMARKED; }

LongFields chooseLongFields(const QwkHeader& header, const HeaderSection* section, const MessageText& text) {
    static const HeaderSection none;
    const HeaderSection& from = section ? *section : none;
    BodyCharset charset = sectionCharset(section);
    LongFields fields;
    fields.utf8 = text.utf8;
    fields.to = chosen(from.to, charset, text.kludges.to, header.toName, sizeof header.toName, text.utf8);
    fields.from = chosen(from.from, charset, text.kludges.from, header.fromName, sizeof header.fromName, text.utf8);
    fields.subject =
        chosen(from.subject, charset, text.kludges.subject, header.subject, sizeof header.subject, text.utf8);
    fields.messageId = from.messageId.empty() ? text.kludges.messageId : from.messageId;
    fields.inReplyTo = from.inReplyTo.empty() ? text.kludges.inReplyTo : from.inReplyTo;
    return fields;
}

LongFields messageLongFields(const QwkHeader& header, uint32_t block) {
    std::string body = readMessageBody(header, block, BODY_TOP_BYTES);
    const HeaderSection* section = headerSectionOf(block);
    return chooseLongFields(header, section, decodeMessageText(body, sectionCharset(section)));
}

LongFields shownLongFields(const QwkHeader& header, uint32_t block) {
    const MessageLines& lines = messageLines();
    MessageText taken;
    taken.kludges = lines.kludges;
    taken.utf8 = lines.utf8;
    return chooseLongFields(header, headerSectionOf(block), taken);
}
