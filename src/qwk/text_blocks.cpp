#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "qwk/formats.h"
#include "qwk/text_output.h"

namespace brindlex {

namespace {

// A block is looked at as two windows of 64 bytes.
constexpr size_t WINDOW = 64;
static_assert(2 * WINDOW == QWK_BLOCK, "a block is two windows");
static_assert(WINDOW <= SCAN_SLACK, "a window's copy may run one window past its bytes");

// Each byte of a window is one bit of these masks.
struct WindowMasks {
    uint64_t lineEnds = 0;  // line feeds and 0xE3
    uint64_t nuls = 0;
};

#ifdef __SSE2__
uint64_t bitsOf(__m128i matches, size_t group) {
    return uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(matches))} << group;
}

// NULs are rare: one test tells whether the window holds any.
inline WindowMasks masksOf(const char* window) {
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i lineEnd = _mm_set1_epi8(static_cast<char>(QWK_LINE_END));
    const __m128i nul = _mm_setzero_si128();
    WindowMasks masks;
    __m128i anyNul = nul;
    for (size_t group = 0; group < WINDOW; group += 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(window + group));
        masks.lineEnds |= bitsOf(_mm_or_si128(_mm_cmpeq_epi8(bytes, lineFeed), _mm_cmpeq_epi8(bytes, lineEnd)), group);
        anyNul = _mm_or_si128(anyNul, _mm_cmpeq_epi8(bytes, nul));
    }
    if (_mm_movemask_epi8(anyNul) == 0) return masks;
    for (size_t group = 0; group < WINDOW; group += 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(window + group));
        masks.nuls |= bitsOf(_mm_cmpeq_epi8(bytes, nul), group);
    }
    return masks;
}

// Blanks and the control bytes tab to carriage return.
uint64_t blanksOf(const char* window) {
    const __m128i blank = _mm_set1_epi8(' ');
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i controlSpan = _mm_set1_epi8('\r' - '\t');
    uint64_t blanks = 0;
    for (size_t group = 0; group < WINDOW; group += 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(window + group));
        // Tab to carriage return: the byte less a tab is at most their span.
        __m128i fromTab = _mm_sub_epi8(bytes, tab);
        __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(fromTab, controlSpan), fromTab);
        blanks |= bitsOf(_mm_or_si128(control, _mm_cmpeq_epi8(bytes, blank)), group);
    }
    return blanks;
}
#else
WindowMasks masksOf(const char* window) {
    WindowMasks masks;
    for (size_t at = 0; at < WINDOW; ++at) {
        auto byte = static_cast<uint8_t>(window[at]);
        uint64_t bit = uint64_t{1} << at;
        if (byte == '\n' || byte == QWK_LINE_END) masks.lineEnds |= bit;
        if (byte == 0) masks.nuls |= bit;
    }
    return masks;
}

uint64_t blanksOf(const char* window) {
    uint64_t blanks = 0;
    for (size_t at = 0; at < WINDOW; ++at) {
        auto byte = static_cast<uint8_t>(window[at]);
        if (byte == ' ' || (byte >= '\t' && byte <= '\r')) blanks |= uint64_t{1} << at;
    }
    return blanks;
}
#endif

// The bits below count.
uint64_t bitsBelow(size_t count) { return count >= WINDOW ? ~uint64_t{0} : (uint64_t{1} << count) - 1; }

// 64 bytes copied whatever the length wanted: the buffers have the room.
void copyWindow(char* to, const char* from) { std::memcpy(to, from, WINDOW); }

// The first length bytes of a window, a carriage return and a line feed
// for each line end marked; where the next output byte goes.
char* putWindow(char* to, const char* window, size_t length, uint64_t lineEnds) {
    size_t at = 0;
    for (; lineEnds != 0; lineEnds &= lineEnds - 1) {
        size_t end = static_cast<size_t>(__builtin_ctzll(lineEnds));
        copyWindow(to, window + at);
        to += end - at;
        *to++ = '\r';
        *to++ = '\n';
        at = end + 1;
    }
    copyWindow(to, window + at);
    return to + (length - at);
}

// The first length bytes of a block up to a NUL.
inline char* putBlockText(char* to, const char* block, size_t length) {
    for (size_t start = 0; start < length; start += WINDOW) {
        const char* window = block + start;
        const WindowMasks masks = masksOf(window);
        size_t windowLength = length - start < WINDOW ? length - start : WINDOW;
        const uint64_t nuls = masks.nuls & bitsBelow(windowLength);
        if (nuls != 0) windowLength = static_cast<size_t>(__builtin_ctzll(nuls));
        to = putWindow(to, window, windowLength, masks.lineEnds & bitsBelow(windowLength));
        if (nuls != 0) break;
    }
    return to;
}

}  // namespace

char* putBlocks(char* to, const char* blocks, size_t count) {
    for (size_t block = 0; block < count; ++block) to = putBlockText(to, blocks + block * QWK_BLOCK, QWK_BLOCK);
    return to;
}

char* putBlock(char* to, const char* block, size_t length) { return putBlockText(to, block, length); }

size_t lastBlockLength(const char* block) {
    size_t length = QWK_BLOCK;
    for (size_t start = 0; start < QWK_BLOCK; start += WINDOW) {
        const uint64_t nuls = masksOf(block + start).nuls;
        if (nuls == 0) continue;
        length = start + static_cast<size_t>(__builtin_ctzll(nuls));
        break;
    }
    // The last byte before length that is no blank ends the text.
    for (size_t start = QWK_BLOCK; start > 0;) {
        start -= WINDOW;
        if (length <= start) continue;
        const uint64_t text = ~blanksOf(block + start) & bitsBelow(length - start);
        if (text != 0) return start + WINDOW - static_cast<size_t>(__builtin_clzll(text));
        length = start;
    }
    return 0;
}

}  // namespace brindlex
