#include "qwk/text_search.h"

#include "qwk/utf8_text.h"
#include "services/text_field.h"

#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace brindlex {

namespace {

// The letters beyond ASCII that code page 437 has in both cases: small,
// capital.
constexpr uint8_t CASE_PAIRS[][2] = {
    {0x87, 0x80},  // ç Ç
    {0x81, 0x9A},  // ü Ü
    {0x82, 0x90},  // é É
    {0x84, 0x8E},  // ä Ä
    {0x86, 0x8F},  // å Å
    {0x91, 0x92},  // æ Æ
    {0x94, 0x99},  // ö Ö
    {0xA4, 0xA5},  // ñ Ñ
};

struct FoldTable {
    uint8_t small[256];
    constexpr FoldTable() : small() {
        for (int byte = 0; byte < 256; ++byte) small[byte] = static_cast<uint8_t>(byte);
        for (int byte = 'A'; byte <= 'Z'; ++byte) small[byte] = static_cast<uint8_t>(byte - 'A' + 'a');
        for (const auto& pair : CASE_PAIRS) small[pair[1]] = pair[0];
    }
};

constexpr FoldTable FOLD;

bool isControl(uint8_t byte) { return byte < 0x20 || byte == 0x7F; }

bool isAsciiLetter(uint8_t byte) { return (byte | 0x20) >= 'a' && (byte | 0x20) <= 'z'; }

// The longest run of ASCII bytes. The substitute that decoding puts for a
// character the code page lacks is no part of one: it is not in the raw
// bytes.
std::string longestAsciiRun(const std::string& folded) {
    std::string best, run;
    for (char c : folded) {
        if (static_cast<uint8_t>(c) < 0x80 && c != UTF8_SUBSTITUTE) {
            run += c;
            continue;
        }
        if (run.size() > best.size()) best = run;
        run.clear();
    }
    return run.size() > best.size() ? run : best;
}

bool equalsFoldedAt(const uint8_t* bytes, const std::string& key) {
    for (size_t i = 0; i < key.size(); ++i)
        if (FOLD.small[bytes[i]] != static_cast<uint8_t>(key[i])) return false;
    return true;
}

// A byte as the raw scan compares it: letters with the case bit set, so
// that both cases of a letter look alike; any other byte as it is.
struct ScanByte {
    uint8_t value;
    uint8_t caseBit;  // 0x20 for a letter, else 0
};

ScanByte scanByteOf(uint8_t folded) { return {folded, static_cast<uint8_t>(isAsciiLetter(folded) ? 0x20 : 0)}; }

// The candidates are the places where the key's first and last bytes
// stand at the key's distance; each is then compared whole.
bool scanForKey(const uint8_t* bytes, size_t size, const std::string& key) {
    const size_t length = key.size();
    if (length == 0) return true;
    if (size < length) return false;
    const ScanByte first = scanByteOf(static_cast<uint8_t>(key[0]));
    const ScanByte last = scanByteOf(static_cast<uint8_t>(key[length - 1]));
    const size_t starts = size - length + 1;  // places where the key can begin
    size_t at = 0;
#ifdef __SSE2__
    const __m128i firstValue = _mm_set1_epi8(static_cast<char>(first.value));
    const __m128i firstBit = _mm_set1_epi8(static_cast<char>(first.caseBit));
    const __m128i lastValue = _mm_set1_epi8(static_cast<char>(last.value));
    const __m128i lastBit = _mm_set1_epi8(static_cast<char>(last.caseBit));
    for (; at + 16 <= starts; at += 16) {
        __m128i heads = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        __m128i tails = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at + length - 1));
        __m128i both = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(heads, firstBit), firstValue),
                                     _mm_cmpeq_epi8(_mm_or_si128(tails, lastBit), lastValue));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(both));
        for (; mask != 0; mask &= mask - 1) {
            size_t candidate = at + static_cast<size_t>(__builtin_ctz(mask));
            if (equalsFoldedAt(bytes + candidate, key)) return true;
        }
    }
#endif
    for (; at < starts; ++at) {
        if ((bytes[at] | first.caseBit) != first.value) continue;
        if (equalsFoldedAt(bytes + at, key)) return true;
    }
    return false;
}

}  // namespace

SearchPattern makeSearchPattern(std::string_view typed) {
    SearchPattern pattern;
    for (char c : typed) {
        auto byte = static_cast<uint8_t>(c);
        if (isControl(byte)) continue;
        if (pattern.folded.size() == SEARCH_TEXT_MOST) break;
        pattern.folded += static_cast<char>(FOLD.small[byte]);
    }
    pattern.asciiKey = longestAsciiRun(pattern.folded);
    return pattern;
}

size_t findPattern(std::string_view text, const SearchPattern& pattern, size_t from) {
    const std::string& key = pattern.folded;
    if (key.empty() || text.size() < key.size()) return std::string_view::npos;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto head = static_cast<uint8_t>(key[0]);
    for (size_t at = from; at + key.size() <= text.size(); ++at)
        if (FOLD.small[bytes[at]] == head && equalsFoldedAt(bytes + at, key)) return at;
    return std::string_view::npos;
}

bool messageShowsPattern(const LongFields& fields, const MessageText& text, const SearchPattern& pattern) {
    if (pattern.folded.empty()) return false;
    for (const std::string* field : {&fields.from, &fields.to, &fields.subject})
        if (findPattern(*field, pattern) != std::string_view::npos) return true;
    // A line shows up to a NUL in it.
    for (const std::string& line : text.lines)
        if (findPattern(boundedText(line.data(), line.size()), pattern) != std::string_view::npos) return true;
    return false;
}

bool rawMayHold(const uint8_t* bytes, size_t size, const SearchPattern& pattern) {
    if (pattern.folded.empty()) return false;
    return scanForKey(bytes, size, pattern.asciiKey);
}

}  // namespace brindlex
