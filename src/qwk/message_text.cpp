#include "qwk/message_text.h"

#include "qwk/formats.h"
#include "qwk/utf8_text.h"
#include "services/cp437.h"

namespace brindlex {

namespace {

// Raw lines of a UTF-8 body: a line feed ends one, and so does a 0xE3
// that begins no character (a board's classic line end).
std::vector<std::string> splitUtf8(std::string_view body) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at = 0; at < body.size();) {
        auto byte = static_cast<uint8_t>(body[at]);
        uint32_t codePoint = 0;
        int length = byte < 0x80 ? 0 : utf8SequenceAt(body.substr(at), codePoint);
        if (length > 0) {
            at += static_cast<size_t>(length);
            continue;
        }
        if (byte == '\n' || body[at] == QWK_LINE_END_CHAR) {
            size_t stop = at;
            if (byte == '\n' && stop > start && body[stop - 1] == '\r') --stop;
            lines.emplace_back(body.substr(start, stop - start));
            start = at + 1;
        }
        ++at;
    }
    if (start < body.size()) lines.emplace_back(body.substr(start));
    return lines;
}

// Lines of a code page 437 body, every byte kept.
std::vector<std::string> splitCp437(std::string_view body) {
    std::vector<std::string> lines;
    forEachCp437Line(body, [&](size_t at, size_t length) { lines.emplace_back(body.substr(at, length)); });
    return lines;
}

// Each byte that begins no UTF-8 character a '?'.
std::string validUtf8(std::string_view line) {
    std::string valid;
    valid.reserve(line.size());
    forEachUtf8Char(
        line, [&](std::string_view bytes, uint32_t) { valid.append(bytes); },
        [&](char) { valid += UTF8_SUBSTITUTE; });
    return valid;
}

}  // namespace

MessageText decodeMessageText(std::string_view body, BodyCharset marked) {
    MessageText text;
    text.utf8 = bodyIsUtf8(body, marked);
    // Kludge lines are told by their bytes, before decoding: a decoded
    // character such as U+263A lands on the byte 0x01 that leads one.
    text.lines = text.utf8 ? splitUtf8(body) : splitCp437(body);
    size_t kludges = readKludgeLines(text.lines, text.kludges);
    text.lines.erase(text.lines.begin(), text.lines.begin() + static_cast<long>(kludges));
    if (!text.utf8) return text;
    for (std::string& line : text.lines) line = utf8FieldToCp437(line);
    for (std::string* field : {&text.kludges.to, &text.kludges.from, &text.kludges.subject,
                               &text.kludges.messageId, &text.kludges.inReplyTo})
        blankControls(*field, true);
    text.utf8Kludges = text.kludges;
    // The identifiers stay as the board wrote them, for the replies.
    for (std::string* field : {&text.kludges.to, &text.kludges.from, &text.kludges.subject})
        *field = utf8FieldToCp437(*field);
    return text;
}

std::vector<std::string> decodeUtf8Lines(std::string_view body, BodyCharset marked) {
    bool utf8 = bodyIsUtf8(body, marked);
    std::vector<std::string> lines = utf8 ? splitUtf8(body) : splitCp437(body);
    KludgeFields ignored;
    lines.erase(lines.begin(), lines.begin() + static_cast<long>(readKludgeLines(lines, ignored)));
    for (std::string& line : lines) line = utf8 ? validUtf8(line) : cp437ToUtf8(line);
    return lines;
}

bool needsDecoding(std::string_view body, BodyCharset marked) {
    if (startsWithKludgeLine(body)) return true;
    // Without kludge lines at the top there is no CHRS line to look for.
    if (marked != CHARSET_UNMARKED) return marked == CHARSET_UTF8;
    return looksLikeUtf8(body);
}

}  // namespace brindlex
