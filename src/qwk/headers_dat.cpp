/*
 * Parses the text in one pass, cutting it at each line that looks like a section name and handing
 * the lines between to the section parser. That parser first gathers views of the known keys and
 * turns them into bounded strings only after the last line, when the section's charset is settled.
 * A finished section is stored under the offset its name gives.
 */
#include "qwk/headers_dat.h"

#include <strings.h>

#include <iterator>

#include "qwk/field_value.h"
#include "services/cp437.h"
#include "services/text_field.h"

namespace brindlex {

namespace {

struct Key {
    // The name to match and the member it fills; two names may share a member, and then the
    // table's order decides which is preferred.
    std::string_view name;
    std::string HeaderSection::*field;
};

// Some writers name the author "From", the others "Sender".
constexpr Key TEXT_KEYS[] = {
    {"To", &HeaderSection::to},
    {"Sender", &HeaderSection::from},
    {"From", &HeaderSection::from},
    {"Subject", &HeaderSection::subject},
    {"Message-ID", &HeaderSection::messageId},
    {"In-Reply-To", &HeaderSection::inReplyTo},
};
constexpr std::string_view UTF8_KEY = "Utf8";

std::string_view trimmedHeadersText(std::string_view text) { return trimmedText(text, " \t\r"); }

bool sameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

BodyCharset charsetOf(std::string_view value) {
    if (sameWord(value, "true") || sameWord(value, "yes") || value == "1") return CHARSET_UTF8;
    if (sameWord(value, "false") || sameWord(value, "no") || value == "0") return CHARSET_CP437;
    return CHARSET_UNMARKED;
}

// Values as the section gives them, before the section's own Utf8 is
// known: it may come last.
struct RawSection {
    // These are views into the caller's text, which must outlive this struct.
    std::string_view values[std::size(TEXT_KEYS)];
    bool given[std::size(TEXT_KEYS)] = {};
    bool charsetGiven = false;
    BodyCharset charset = CHARSET_UNMARKED;
    bool any = false;
};

void takeLine(RawSection& raw, std::string_view line) {
    // Only the first separator splits the line, so "Subject: a=b" has the key "Subject" and the
    // value "a=b".
    size_t end = line.find_first_of("=:");
    if (end == std::string_view::npos) return;
    std::string_view key = trimmedHeadersText(line.substr(0, end));
    std::string_view value = trimmedHeadersText(line.substr(end + 1));
    if (sameWord(key, UTF8_KEY)) {
        // The first Utf8 line counts even when its value is not recognized; a later one cannot
        // replace it.
        if (!raw.charsetGiven) raw.charset = charsetOf(value);
        raw.charsetGiven = raw.any = true;
        return;
    }
    for (size_t k = 0; k < std::size(TEXT_KEYS); ++k) {
        if (!sameWord(key, TEXT_KEYS[k].name) || raw.given[k]) continue;
        raw.values[k] = value;
        raw.given[k] = raw.any = true;
    }
}

}  // namespace

std::string_view headersLineAt(std::string_view text, size_t& at) {
    if (at == 0 && text.starts_with(UTF8_BYTE_ORDER_MARK)) at = UTF8_BYTE_ORDER_MARK.size();
    // After an unterminated last line, at is one past the end of the text; clamping keeps substr
    // from throwing.
    size_t start = at < text.size() ? at : text.size();
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    // Moves on by at least one even for an empty line, so loops over the text end.
    at = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
    return text.substr(start, end - start);
}

bool isSectionName(std::string_view line) {
    line = trimmedHeadersText(line);
    // Looser than headerSectionOffset on purpose of the callers' split: "[abc" already ends the
    // section before it, though it names no offset.
    return !line.empty() && line.front() == '[';
}

bool headerSectionOffset(std::string_view line, uint64_t& offset) {
    constexpr uint64_t BLOCK = 128;
    // More digits than this name no offset a file could have, leading zeros
    // apart.
    constexpr size_t MOST_DIGITS = 12;
    line = trimmedHeadersText(line);
    if (line.size() < 3 || line.front() != '[' || line.back() != ']') return false;
    std::string_view digits = trimmedHeadersText(line.substr(1, line.size() - 2));
    if (digits.empty()) return false;
    // Zeros are left out of the digit limit only: "[00001A80]" has four significant digits and
    // gives 6784, which is 53 blocks of 128. Twelve digits are 48 bits, so the sum below cannot
    // overflow.
    size_t zeros = digits.find_first_not_of('0');
    std::string_view significant = zeros == std::string_view::npos ? std::string_view() : digits.substr(zeros);
    if (significant.size() > MOST_DIGITS) return false;
    uint64_t value = 0;
    for (char c : digits) {
        int digit = hexDigit(c);
        if (digit < 0) return false;
        value = value * 16 + static_cast<uint64_t>(digit);
    }
    // Written even when the result is false for a misplaced offset, so callers must go by the
    // result.
    offset = value;
    return value >= BLOCK && value % BLOCK == 0;
}

bool parseHeaderSection(std::string_view lines, HeaderSection& section) {
    RawSection raw;
    for (size_t at = 0; at < lines.size();) {
        std::string_view line = trimmedHeadersText(headersLineAt(lines, at));
        // Lines starting with a semicolon are skipped as INI comments.
        if (!line.empty() && line.front() != ';') takeLine(raw, line);
    }
    if (!raw.any) return false;
    // Reset only once a known key was found; on false the caller's section is untouched.
    section = HeaderSection{};
    section.charset = raw.charset;
    for (size_t k = 0; k < std::size(TEXT_KEYS); ++k) {
        // "Sender" comes first in the table, so "From" is used only when "Sender" is missing or
        // its value is empty.
        std::string& field = section.*TEXT_KEYS[k].field;
        // Of "Sender" and "From" both given, "Sender".
        if (!raw.given[k] || !field.empty()) continue;
        std::string_view value = raw.values[k];
        // A C1 control is one only where the value reads as UTF-8: in code
        // page 437 its bytes are letters.
        bool utf8 = raw.charset == CHARSET_UTF8 || (raw.charset == CHARSET_UNMARKED && isUtf8InPractice(value));
        field = fieldValue(value, utf8);
    }
    return true;
}

HeaderSections parseHeadersDat(std::string_view text) {
    HeaderSections sections;
    bool named = false;
    uint64_t offset = 0;
    size_t start = 0;
    auto takeSection = [&](size_t end) {
        // A section without known keys is not stored, so a later one with the same offset can
        // still be taken.
        if (!named || sections.size() >= HEADERS_SECTIONS_MOST || sections.count(offset)) return;
        HeaderSection section;
        if (parseHeaderSection(text.substr(start, end - start), section)) sections.emplace(offset, std::move(section));
    };
    for (size_t at = 0; at < text.size();) {
        size_t lineStart = at;
        std::string_view line = headersLineAt(text, at);
        if (!isSectionName(line)) continue;
        // The section before ends where this name line starts, and must be taken before offset and
        // start are overwritten.
        takeSection(lineStart);
        // A name that gives no valid offset clears named, so the lines under it are dropped rather
        // than added to the section before.
        named = headerSectionOffset(line, offset);
        start = at < text.size() ? at : text.size();
    }
    // No name line follows the last section, so it is taken here.
    takeSection(text.size());
    return sections;
}

}  // namespace brindlex
