#include "services/cp437.h"

#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <string>
#include <array>
#include <string_view>
#include <utility>

namespace brindlex {

namespace {

// The standard mapping of code page 437 to Unicode, with the glyphs the PC
// shows for the control bytes; 0x00 is drawn as a blank.
constexpr std::string_view glyphs[256] = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",  // 00
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",  // 10
    " ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",", "-", ".", "/",  // 20
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "=", ">", "?",  // 30
    "@", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",  // 40
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_",  // 50
    "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",  // 60
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|", "}", "~", "⌂",  // 70
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",  // 80
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",  // 90
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",  // A0
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",  // B0
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",  // C0
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",  // D0
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",  // E0
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", "\u00A0",  // F0
};

// Sixteen look-alikes a line, in byte order.
const char lookAlikes[] =
    " oo*****#o#oodd*"  // 00
    "><|!PS-|^v><L-^v"  // 10
    " !\"#$%&'()*+,-./"  // 20
    "0123456789:;<=>?"  // 30
    "@ABCDEFGHIJKLMNO"  // 40
    "PQRSTUVWXYZ[\\]^_"  // 50
    "`abcdefghijklmno"  // 60
    "pqrstuvwxyz{|}~^"  // 70
    "CueaaaaceeeiiiAA"  // 80
    "EaAooouuyOUcLYPf"  // 90
    "aiounNao?--//!<>"  // A0
    "###|++++++|+++++"  // B0
    "++++-++++++++=++"  // C0
    "+++++++++++#####"  // D0
    "aBGpSsutFOOd8fen"  // E0
    "=+><()/~o..vn2# ";  // F0
static_assert(sizeof lookAlikes == 257, "one look-alike per byte");

uint32_t decodeGlyph(std::string_view glyph) {
    uint32_t codePoint = static_cast<unsigned char>(glyph[0]);
    utf8SequenceAt(glyph, codePoint);
    return codePoint;
}

constexpr uint32_t BYTE_ORDER_MARK_CODE_POINT = 0xFEFF;

using ReverseEntry = std::pair<uint32_t, uint8_t>;

// Code points sorted, each with its byte; 0x00 is left out so that a typed
// blank stays a space.
std::array<ReverseEntry, 255> buildReverseMap() {
    std::array<ReverseEntry, 255> map{};
    for (int byte = 1; byte < 256; ++byte) map[byte - 1] = {decodeGlyph(glyphs[byte]), static_cast<uint8_t>(byte)};
    std::sort(map.begin(), map.end());
    return map;
}

bool namesUtf8(std::string name) {
    for (char& character : name) character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    return name.find("utf-8") != std::string::npos || name.find("utf8") != std::string::npos;
}

}  // namespace

std::string_view cp437Glyph(uint8_t byte) { return glyphs[byte]; }

int utf8ContinuationCount(uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 1;
    if (lead >= 0xE0 && lead <= 0xEF) return 2;
    if (lead >= 0xF0 && lead <= 0xF4) return 3;
    return 0;
}

int utf8SequenceAt(std::string_view text, uint32_t& codePoint) {
    if (text.empty()) return 0;
    auto lead = static_cast<unsigned char>(text[0]);
    int extra = utf8ContinuationCount(lead);
    if (extra == 0 || text.size() <= static_cast<size_t>(extra)) return 0;
    // The second byte's range rules out overlong forms, surrogates and
    // code points above U+10FFFF.
    auto second = static_cast<unsigned char>(text[1]);
    unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (second < low || second > high) return 0;
    uint32_t value = lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        auto next = static_cast<unsigned char>(text[static_cast<size_t>(k)]);
        if ((next & 0xC0) != 0x80) return 0;
        value = value << 6 | (next & 0x3F);
    }
    codePoint = value;
    return extra + 1;
}

char cp437LookAlike(uint8_t byte) { return lookAlikes[byte]; }

int cp437FromCodePoint(uint32_t codePoint) {
    static const std::array<ReverseEntry, 255> reverseMap = buildReverseMap();
    auto found = std::lower_bound(reverseMap.begin(), reverseMap.end(), ReverseEntry{codePoint, 0});
    if (found == reverseMap.end() || found->first != codePoint) return -1;
    return found->second;
}

// The locale's character set; when the locale named in the environment is
// not installed, the name itself tells, as the terminal is set up for it.
bool localeIsUtf8() {
    std::string previous = setlocale(LC_CTYPE, nullptr);
    bool loaded = setlocale(LC_CTYPE, "") != nullptr;
    std::string codeset = nl_langinfo(CODESET);
    setlocale(LC_CTYPE, previous.c_str());
    if (loaded) return namesUtf8(codeset);
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = getenv(variable);
        if (value != nullptr && *value != '\0') return namesUtf8(value);
    }
    return false;
}

std::string cp437ToUtf8(const std::string& bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (char byte : bytes) {
        auto value = static_cast<uint8_t>(byte);
        if (value < 0x80)
            text += byte;
        else
            text += cp437Glyph(value);
    }
    return text;
}

std::string utf8ToCp437(const std::string& text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        uint32_t codePoint = 0;
        int length = utf8SequenceAt(std::string_view(text).substr(at), codePoint);
        if (length == 0) {
            bytes += text[at++];  // ASCII, or a byte that is no UTF-8: kept as it is
            continue;
        }
        at += static_cast<size_t>(length);
        // The byte order mark some editors put first shows nothing: it is dropped.
        if (codePoint == BYTE_ORDER_MARK_CODE_POINT) continue;
        int byte = cp437FromCodePoint(codePoint);
        bytes += byte >= 0x80 ? static_cast<char>(byte) : '?';
    }
    return bytes;
}

bool isUtf8InPractice(std::string_view text) {
    bool multiByte = false;
    for (size_t at = 0; at < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        uint32_t codePoint = 0;
        int length = utf8SequenceAt(text.substr(at), codePoint);
        if (length == 0) return false;
        multiByte = true;
        at += static_cast<size_t>(length);
    }
    return multiByte;
}

size_t charactersCp437Lacks(std::string_view text) {
    size_t lacking = 0;
    for (size_t at = 0; at < text.size();) {
        uint32_t codePoint = 0;
        int length = static_cast<uint8_t>(text[at]) < 0x80 ? 0 : utf8SequenceAt(text.substr(at), codePoint);
        if (length == 0) {
            ++at;
            continue;
        }
        at += static_cast<size_t>(length);
        if (codePoint != BYTE_ORDER_MARK_CODE_POINT && cp437FromCodePoint(codePoint) < 0x80) ++lacking;
    }
    return lacking;
}

namespace {

// Each line, its newline kept, through convertLine: a text may mix lines
// written by readers of either kind.
template <typename ConvertLine>
std::string convertEachLine(const std::string& text, ConvertLine convertLine) {
    std::string converted;
    converted.reserve(text.size());
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        converted += convertLine(text.substr(start, end - start));
        start = end;
    }
    return converted;
}

}  // namespace

std::string cp437LinesToUtf8(const std::string& text) {
    // ASCII is the same in both.
    return convertEachLine(text, [](const std::string& line) { return isUtf8InPractice(line) ? line : cp437ToUtf8(line); });
}

std::string utf8LinesToCp437(const std::string& text) {
    return convertEachLine(text, [](const std::string& line) { return isUtf8InPractice(line) ? utf8ToCp437(line) : line; });
}

}  // namespace brindlex
