#include "qwk/kludge_lines.h"

#include <strings.h>


#include "services/text_field.h"

namespace brindlex {

namespace {

constexpr char FIDO_KLUDGE = 0x01;
constexpr uint8_t QWK_LINE_END = 0xE3;

// Lines whose values are not kept.
constexpr std::string_view BOARD_PREFIXES[] = {"@TZ:", "@VIA:", "@REPLYTO:"};

struct ValuePrefix {
    std::string_view prefix;
    std::string KludgeFields::*field;
};

constexpr ValuePrefix VALUE_PREFIXES[] = {
    {"To:", &KludgeFields::to},
    {"From:", &KludgeFields::from},
    {"Subject:", &KludgeFields::subject},
    {"@MSGID:", &KludgeFields::messageId},
    {"@REPLY:", &KludgeFields::inReplyTo},
};

std::string_view trimmedKludgeText(std::string_view text) { return trimmedText(text, " "); }

// "\x01CHRS: UTF-8 4" names UTF-8; any other name a code page.
BodyCharset charsetOfLine(std::string_view line) {
    constexpr std::string_view CHRS = "\x01" "CHRS:";
    if (!startsWith(line, CHRS)) return CHARSET_UNMARKED;
    std::string_view name = trimmedKludgeText(line.substr(CHRS.size()));
    name = name.substr(0, name.find(' '));
    bool utf8 = (name.size() == 5 && strncasecmp(name.data(), "UTF-8", 5) == 0) ||
                (name.size() == 4 && strncasecmp(name.data(), "UTF8", 4) == 0);
    return utf8 ? CHARSET_UTF8 : CHARSET_CP437;
}

}  // namespace

bool isKludgeLine(std::string_view line) {
    if (line.empty()) return false;
    if (line[0] == FIDO_KLUDGE) return true;
    for (std::string_view prefix : BOARD_PREFIXES)
        if (startsWith(line, prefix)) return true;
    for (const ValuePrefix& field : VALUE_PREFIXES)
        if (startsWith(line, field.prefix)) return true;
    return false;
}

bool startsWithKludgeLine(std::string_view text) {
    // Every mark of a kludge line is a prefix no longer than this and holds
    // no line end, so what follows the first line cannot change the answer.
    constexpr size_t LONGEST_PREFIX = 16;
    return isKludgeLine(text.substr(0, LONGEST_PREFIX));
}

size_t readKludgeLines(const std::vector<std::string>& lines, KludgeFields& fields) {
    size_t count = 0;
    while (count < lines.size() && isKludgeLine(lines[count])) {
        std::string_view line = lines[count++];
        BodyCharset charset = charsetOfLine(line);
        if (charset != CHARSET_UNMARKED) fields.charset = charset;
        for (const ValuePrefix& field : VALUE_PREFIXES)
            if (startsWith(line, field.prefix)) fields.*field.field = fieldValue(trimmedKludgeText(line.substr(field.prefix.size())), false);
    }
    return count;
}

BodyCharset markedCharset(std::string_view body) {
    BodyCharset charset = CHARSET_UNMARKED;
    size_t at = 0;
    while (at < body.size()) {
        // Most bodies start with text: told by its first bytes alone.
        if (!startsWithKludgeLine(body.substr(at))) break;
        size_t end = at;
        while (end < body.size() && body[end] != '\n' && static_cast<uint8_t>(body[end]) != QWK_LINE_END) ++end;
        std::string_view text = body.substr(at, end - at);
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        BodyCharset named = charsetOfLine(text);
        if (named != CHARSET_UNMARKED) charset = named;
        at = end + 1;
    }
    return charset;
}

}  // namespace brindlex
