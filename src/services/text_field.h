// Filling the fixed, NUL-ended text fields of the program's records (the
// packet's facts, the settings, the message being written, window titles)
// and reading the lines of the packet's text files.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace brindlex {

// Copies what fits of text into a field of size bytes: at most size - 1
// characters, always NUL-ended.
inline void copyText(char* field, size_t size, std::string_view text) {
    const size_t length = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

template <size_t N>
void copyText(char (&field)[N], std::string_view text) {
    copyText(field, N, text);
}

// The text of a buffer that need not hold a NUL: up to the first NUL, at
// most limit characters.
inline std::string_view boundedText(const char* buffer, size_t limit) {
    return {buffer, strnlen(buffer, limit)};
}

// The text without the blank characters (those in blanks) at either end;
// empty when it holds nothing else.
inline std::string_view trimmedText(std::string_view text, std::string_view blanks) {
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// True when text begins with prefix. The first byte is compared alone
// first: almost every line of a packet's text differs from a prefix there.
inline bool startsWith(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    if (!prefix.empty() && text[0] != prefix[0]) return false;
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace brindlex
