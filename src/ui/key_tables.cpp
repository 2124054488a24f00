// What terminals send for the keys, and the codes the PC keyboard gives for
// the keys held with Shift, Ctrl or Alt and for the typed characters.
#include <algorithm>
#include <iterator>

#include "ui/backend.h"
#include "ui/key_decoder.h"
#include "ui/keys.h"

namespace brindlex {

namespace {

constexpr uint16_t KEY_F11 = 0x8500;
constexpr uint16_t KEY_F12 = 0x8600;

// xterm and what follows it: tmux, screen, rxvt, PuTTY, the VTE terminals.
// Both cursor-key modes are listed, as a terminal may be left in either.
const KeySequence xtermTable[] = {
    {"\x1b[A", KEY_UP, 0},
    {"\x1b[B", KEY_DOWN, 0},
    {"\x1b[C", KEY_RIGHT, 0},
    {"\x1b[D", KEY_LEFT, 0},
    {"\x1bOA", KEY_UP, 0},
    {"\x1bOB", KEY_DOWN, 0},
    {"\x1bOC", KEY_RIGHT, 0},
    {"\x1bOD", KEY_LEFT, 0},
    {"\x1b[H", KEY_HOME, 0},
    {"\x1b[F", KEY_END, 0},
    {"\x1bOH", KEY_HOME, 0},
    {"\x1bOF", KEY_END, 0},
    {"\x1b[1~", KEY_HOME, 0},
    {"\x1b[2~", KEY_INSERT, 0},
    {"\x1b[3~", KEY_DELETE, 0},
    {"\x1b[4~", KEY_END, 0},
    {"\x1b[5~", KEY_PGUP, 0},
    {"\x1b[6~", KEY_PGDN, 0},
    {"\x1b[7~", KEY_HOME, 0},
    {"\x1b[8~", KEY_END, 0},
    {"\x1bOP", KEY_F1, 0},
    {"\x1bOQ", KEY_F2, 0},
    {"\x1bOR", KEY_F3, 0},
    {"\x1bOS", KEY_F4, 0},
    {"\x1b[11~", KEY_F1, 0},
    {"\x1b[12~", KEY_F2, 0},
    {"\x1b[13~", KEY_F3, 0},
    {"\x1b[14~", KEY_F4, 0},
    {"\x1b[15~", KEY_F5, 0},
    {"\x1b[17~", KEY_F6, 0},
    {"\x1b[18~", KEY_F7, 0},
    {"\x1b[19~", KEY_F8, 0},
    {"\x1b[20~", KEY_F9, 0},
    {"\x1b[21~", KEY_F10, 0},
    {"\x1b[23~", KEY_F11, 0},
    {"\x1b[24~", KEY_F12, 0},
    {"\x1b[Z", KEY_TAB, SHIFT_LEFT},
    {"\x1bOM", KEY_ENTER, 0},
    // rxvt's own forms of the modified arrows
    {"\x1bOa", KEY_UP, SHIFT_CTRL},
    {"\x1bOb", KEY_DOWN, SHIFT_CTRL},
    {"\x1bOc", KEY_RIGHT, SHIFT_CTRL},
    {"\x1bOd", KEY_LEFT, SHIFT_CTRL},
    {"\x1b[a", KEY_UP, SHIFT_LEFT},
    {"\x1b[b", KEY_DOWN, SHIFT_LEFT},
    {"\x1b[c", KEY_RIGHT, SHIFT_LEFT},
    {"\x1b[d", KEY_LEFT, SHIFT_LEFT},
};

// The Linux console: F1-F5 of its own, Shift-F3 to Shift-F10 as the
// numbers after F12 (Shift-F1 and Shift-F2 send what F11 and F12 send), and
// Shift-Tab as Esc with Tab.
const KeySequence linuxConsoleTable[] = {
    {"\x1b\t", KEY_TAB, SHIFT_LEFT},
    {"\x1b[[A", KEY_F1, 0},
    {"\x1b[[B", KEY_F2, 0},
    {"\x1b[[C", KEY_F3, 0},
    {"\x1b[[D", KEY_F4, 0},
    {"\x1b[[E", KEY_F5, 0},
    {"\x1b[25~", KEY_F3, SHIFT_LEFT},
    {"\x1b[26~", KEY_F4, SHIFT_LEFT},
    {"\x1b[28~", KEY_F5, SHIFT_LEFT},
    {"\x1b[29~", KEY_F6, SHIFT_LEFT},
    {"\x1b[31~", KEY_F7, SHIFT_LEFT},
    {"\x1b[32~", KEY_F8, SHIFT_LEFT},
    {"\x1b[33~", KEY_F9, SHIFT_LEFT},
    {"\x1b[34~", KEY_F10, SHIFT_LEFT},
};

// A key and its codes with Shift, Ctrl and Alt held; 0 where the PC gives
// the key's own code.
struct ModifiedForms {
    uint16_t key;
    uint16_t withShift;
    uint16_t withCtrl;
    uint16_t withAlt;
};

const ModifiedForms modifiedForms[] = {
    {KEY_F1, 0x5400, 0x5E00, 0x6800},
    {KEY_F2, 0x5500, 0x5F00, 0x6900},
    {KEY_F3, 0x5600, 0x6000, 0x6A00},
    {KEY_F4, 0x5700, 0x6100, 0x6B00},
    {KEY_F5, 0x5800, 0x6200, 0x6C00},
    {KEY_F6, 0x5900, 0x6300, 0x6D00},
    {KEY_F7, 0x5A00, 0x6400, 0x6E00},
    {KEY_F8, 0x5B00, 0x6500, 0x6F00},
    {KEY_F9, 0x5C00, 0x6600, 0x7000},
    {KEY_F10, 0x5D00, 0x6700, 0x7100},
    {KEY_F11, 0x8700, 0x8900, 0x8B00},
    {KEY_F12, 0x8800, 0x8A00, 0x8C00},
    {KEY_UP, 0, 0x8D00, 0x9800},
    {KEY_DOWN, 0, 0x9100, 0xA000},
    {KEY_LEFT, 0, KEY_CTRL_LEFT, 0x9B00},
    {KEY_RIGHT, 0, KEY_CTRL_RIGHT, 0x9D00},
    {KEY_HOME, 0, 0x7700, 0x9700},
    {KEY_END, 0, 0x7500, 0x9F00},
    {KEY_PGUP, 0, 0x8400, 0x9900},
    {KEY_PGDN, 0, 0x7600, 0xA100},
    {KEY_INSERT, 0, 0x9200, 0xA200},
    {KEY_DELETE, 0, 0x9300, 0xA300},
    {KEY_TAB, 0x0F00, 0x9400, 0xA500},
    {KEY_ENTER, 0, 0x1C0A, 0x1C00},
    {KEY_BACKSPACE, 0, 0x0E7F, 0x0E00},
    {KEY_ESC, 0, 0, 0x0100},
    // The top row digits have Alt codes of their own.
    {0x0231, 0, 0, 0x7800},
    {0x0332, 0, 0, 0x7900},
    {0x0433, 0, 0, 0x7A00},
    {0x0534, 0, 0, 0x7B00},
    {0x0635, 0, 0, 0x7C00},
    {0x0736, 0, 0, 0x7D00},
    {0x0837, 0, 0, 0x7E00},
    {0x0938, 0, 0, 0x7F00},
    {0x0A39, 0, 0, 0x8000},
    {0x0B30, 0, 0, 0x8100},
    {0x0C2D, 0, 0, 0x8200},
    {0x0D3D, 0, 0, 0x8300},
};

// Scan codes of the printable ASCII characters on a US keyboard, from 0x20.
const uint8_t asciiScanCodes[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // space - /
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,                                      // 0 - 9
    0x27, 0x27, 0x33, 0x0D, 0x34, 0x35, 0x03,                                                        // : - @
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,                    // A - M
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,                    // N - Z
    0x1A, 0x2B, 0x1B, 0x07, 0x0C, 0x29,                                                              // [ - `
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,                    // a - m
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,                    // n - z
    0x1A, 0x2B, 0x1B, 0x29,                                                                          // { - ~
};


}  // namespace

std::span<const KeySequence> xtermKeySequences() { return xtermTable; }

std::span<const KeySequence> linuxConsoleKeySequences() { return linuxConsoleTable; }

uint16_t modifiedKey(uint16_t key, uint8_t shift) {
    auto forms = std::find_if(std::begin(modifiedForms), std::end(modifiedForms),
                              [key](const ModifiedForms& entry) { return entry.key == key; });
    if (forms == std::end(modifiedForms)) {
        // Letters and punctuation with Alt: the scan code alone.
        bool typed = keyCharacter(key) != 0 && keyScanCode(key) != 0;
        return (shift & SHIFT_ALT) && typed ? static_cast<uint16_t>(key & 0xFF00) : key;
    }
    uint16_t code = 0;
    if (shift & SHIFT_ALT)
        code = forms->withAlt;
    else if (shift & SHIFT_CTRL)
        code = forms->withCtrl;
    else if (shift & SHIFT_LEFT)
        code = forms->withShift;
    return code != 0 ? code : key;
}

uint16_t keyForCharacter(char character) {
    auto code = static_cast<unsigned char>(character);
    if (code < 0x20 || code > 0x7E) return code;
    return static_cast<uint16_t>(asciiScanCodes[code - 0x20] << 8 | code);
}

}  // namespace brindlex
