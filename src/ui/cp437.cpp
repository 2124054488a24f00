#include "ui/cp437.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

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
// 256 characters plus the terminating zero; a line one character short or long would shift every
// byte after it.
static_assert(sizeof lookAlikes == 257, "one look-alike per byte");

// Decodes the first UTF-8 character of text, which must be well formed, as nothing is checked. The
// lead byte tells how many bytes follow, and each adds six bits: for "☺", E2 98 BA, two follow,
// the lead leaves 2, then 0x98 and finally 0x263A.
uint32_t decodeGlyph(const char* text) {
    auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    uint32_t codePoint = lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) codePoint = codePoint << 6 | (static_cast<unsigned char>(text[i]) & 0x3F);
    return codePoint;
}

using ReverseEntry = std::pair<uint32_t, uint8_t>;

// Code points sorted, each with its byte; 0x00 is left out so that a typed
// blank stays a space.
std::array<ReverseEntry, 255> buildReverseMap() {
    std::array<ReverseEntry, 255> map{};
    // Byte 1 goes to slot 0, so the 255 slots are filled without a gap.
    for (int byte = 1; byte < 256; ++byte) map[byte - 1] = {decodeGlyph(glyphs[byte].data()), static_cast<uint8_t>(byte)};
    // Pairs order by code point first, as the binary search in cp437FromCodePoint requires.
    std::sort(map.begin(), map.end());
    return map;
}

}  // namespace

std::string_view cp437Glyph(uint8_t byte) { return glyphs[byte]; }

char cp437LookAlike(uint8_t byte) { return lookAlikes[byte]; }

int cp437FromCodePoint(uint32_t codePoint) {
    // Built once, on the first call, and kept for later ones.
    static const std::array<ReverseEntry, 255> reverseMap = buildReverseMap();
    // Byte 0 is the lowest second member, so the search stops at the entry of this code point if
    // there is one, else at the next higher or the end.
    auto found = std::lower_bound(reverseMap.begin(), reverseMap.end(), ReverseEntry{codePoint, 0});
    if (found == reverseMap.end() || found->first != codePoint) return -1;
    return found->second;
}
