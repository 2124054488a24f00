#include "qwk/headers_dat.h"

#include <strings.h>

namespace {

struct Key {
    std::string_view name;
    std::string HeaderSection::*field;
};

// Some writers name the author "From", the others "Sender".
constexpr Key TEXT_KEYS[] = {
    {"To", &HeaderSection::to},
    {"Sender", &HeaderSection::from},
    {"From", &HeaderSection::from},
    {"Subject", &HeaderSection::subject},
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool sameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// "[1a80]": the offset in hexadecimal without prefix; false for anything
// else, and for offsets no file of header blocks could have.
bool sectionOffset(std::string_view line, uint64_t& offset) {
    constexpr uint64_t BLOCK = 128;
    if (line.size() < 3 || line.front() != '[' || line.back() != ']') return false;
    std::string_view digits = trimmed(line.substr(1, line.size() - 2));
    if (digits.empty() || digits.size() > 12) return false;
    uint64_t value = 0;
    for (char c : digits) {
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) return false;
        value = value * 16 + static_cast<uint64_t>(digit);
    }
    offset = value;
    return value >= BLOCK && value % BLOCK == 0;
}

BodyCharset charsetOf(std::string_view value) {
    if (sameWord(value, "true") || sameWord(value, "yes") || value == "1") return CHARSET_UTF8;
    if (sameWord(value, "false") || sameWord(value, "no") || value == "0") return CHARSET_CP437;
    return CHARSET_UNMARKED;
}

bool isKnownKey(std::string_view key) {
    if (sameWord(key, "Utf8")) return true;
    for (const Key& each : TEXT_KEYS)
        if (sameWord(key, each.name)) return true;
    return false;
}

void takeKey(HeaderSection& section, std::string_view key, std::string_view value) {
    if (sameWord(key, "Utf8")) section.charset = charsetOf(value);
    for (const Key& each : TEXT_KEYS)
        if (sameWord(key, each.name)) section.*each.field = std::string(value.substr(0, LONG_FIELD_MOST));
}

}  // namespace

HeaderSections parseHeadersDat(std::string_view text) {
    HeaderSections sections;
    bool inSection = false;
    uint64_t offset = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = trimmed(text.substr(at, end - at));
        at = end + 1;
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            inSection = sectionOffset(line, offset);
            continue;
        }
        size_t equals = line.find('=');
        if (!inSection || equals == std::string_view::npos) continue;
        std::string_view key = trimmed(line.substr(0, equals));
        if (!isKnownKey(key)) continue;
        auto found = sections.find(offset);
        if (found == sections.end()) {
            if (sections.size() >= HEADERS_SECTIONS_MOST) continue;
            found = sections.emplace(offset, HeaderSection{}).first;
        }
        takeKey(found->second, key, trimmed(line.substr(equals + 1)));
    }
    return sections;
}
