#include "qwk/long_fields.h"

#include <utility>

#include "qwk/message_body.h"
#include "qwk/message_index.h"
#include "qwk/packet_messages.h"
#include "qwk/session.h"
#include "qwk/utf8_text.h"
#include "services/cp437.h"

namespace brindlex {

namespace {

// A value in UTF-8 or code page 437: decoded when it is UTF-8 by its mark,
// or unmarked and UTF-8 in practice.
bool readsAsUtf8(const std::string& value, BodyCharset charset) {
    return charset == CHARSET_UTF8 || (charset == CHARSET_UNMARKED && isUtf8InPractice(value));
}

// A field in both forms: code page 437, and the UTF-8 it came from where
// code page 437 lacks one of its characters.
struct Choice {
    std::string cp437, utf8;
};

Choice bothForms(std::string cp437, const std::string& utf8) {
    return {std::move(cp437), charactersCp437Lacks(utf8) > 0 ? utf8 : std::string()};
}

Choice chosen(const std::string& fromSection, BodyCharset sectionCharset, const std::string& fromKludge,
              const std::string& kludgeUtf8, const char* field, int size, bool utf8) {
    if (!fromSection.empty()) {
        if (!readsAsUtf8(fromSection, sectionCharset)) return {fromSection, {}};
        return bothForms(utf8FieldToCp437(fromSection), fromSection);
    }
    if (!fromKludge.empty()) return utf8 ? bothForms(fromKludge, kludgeUtf8) : Choice{fromKludge, {}};
    // A UTF-8 message's header fields are decoded only when they are UTF-8
    // in fact (some boards put code page 437 there); the 25 bytes may end
    // inside a character, before the blanks.
    std::string stored = fieldText(field, size);
    std::string_view text(stored);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
    if (!utf8 || !looksLikeUtf8(text)) return {std::move(stored), {}};
    std::string whole(text);
    while (!whole.empty() && static_cast<uint8_t>(whole.back()) >= 0x80 && !isUtf8InPractice(whole)) whole.pop_back();
    return bothForms(utf8FieldToCp437(stored), whole);
}

}  // namespace

BodyCharset sectionCharset(const HeaderSection* section) { return section ? section->charset : CHARSET_UNMARKED; }

LongFields chooseLongFields(const QwkHeader& header, const HeaderSection* section, const MessageText& text) {
    static const HeaderSection none;
    const HeaderSection& from = section ? *section : none;
    BodyCharset charset = sectionCharset(section);
    LongFields fields;
    fields.utf8 = text.utf8;
    Choice to = chosen(from.to, charset, text.kludges.to, text.utf8Kludges.to, header.toName, sizeof header.toName,
                       text.utf8);
    Choice author = chosen(from.from, charset, text.kludges.from, text.utf8Kludges.from, header.fromName,
                           sizeof header.fromName, text.utf8);
    Choice subject = chosen(from.subject, charset, text.kludges.subject, text.utf8Kludges.subject, header.subject,
                            sizeof header.subject, text.utf8);
    fields.to = std::move(to.cp437);
    fields.from = std::move(author.cp437);
    fields.subject = std::move(subject.cp437);
    fields.toUtf8 = std::move(to.utf8);
    fields.fromUtf8 = std::move(author.utf8);
    fields.subjectUtf8 = std::move(subject.utf8);
    fields.messageId = from.messageId.empty() ? text.kludges.messageId : from.messageId;
    fields.inReplyTo = from.inReplyTo.empty() ? text.kludges.inReplyTo : from.inReplyTo;
    return fields;
}

LongFields messageLongFields(Session& session, const QwkHeader& header, uint32_t block) {
    std::string body = readMessageBody(session, header, block, BODY_TOP_BYTES);
    const HeaderSection* section = headerSectionOf(session, block);
    return chooseLongFields(header, section, decodeMessageText(body, sectionCharset(section)));
}

LongFields shownLongFields(Session& session, const QwkHeader& header, uint32_t block) {
    const MessageLines& lines = session.model.lines;
    MessageText taken;
    taken.kludges = lines.kludges;
    taken.utf8 = lines.utf8;
    return chooseLongFields(header, headerSectionOf(session, block), taken);
}

}  // namespace brindlex
