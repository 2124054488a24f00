// Terminal input bytes to PC keyboard codes and mouse presses. The byte
// sequences of xterm-like terminals (xterm, tmux, screen, rxvt) and of the
// Linux console are kept as tables; the decoder only finds where a sequence
// ends and looks it up.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace brindlex {

// How long a lone Esc byte waits for the rest of a sequence.
constexpr int ESC_TIMEOUT_MS = 25;

// One terminal byte sequence and the PC key it stands for.
struct KeySequence {
    const char* bytes;
    uint16_t key;
    uint8_t shift;  // SHIFT_LEFT, SHIFT_CTRL, SHIFT_ALT as the sequence tells them
};

enum DecodeStatus : uint8_t {
    DECODE_KEY,        // key and shift are set
    DECODE_PRESS,      // press is set
    DECODE_DROPPED,    // the bytes mean nothing to the program
    DECODE_NEED_MORE,  // the bytes so far begin a longer sequence
};

struct MousePress {
    int button;  // MOUSE_LEFT or MOUSE_RIGHT
    int row;     // absolute, 1-based, inside the 80 x 25 screen
    int column;
    uint8_t shift;
};

struct DecodeResult {
    DecodeStatus status;
    int length;  // bytes taken from the front of the input
    uint16_t key;
    uint8_t shift;
    MousePress press;
};

// Decodes the first event of the pending bytes. waitedMs is the time since
// the last byte arrived: an incomplete sequence waits for more until
// ESC_TIMEOUT_MS have passed, then a lone Esc is Esc.
DecodeResult decodeInput(std::string_view pending, int waitedMs);

// The PC code of a key with Shift, Ctrl or Alt held, as the BIOS reports
// it; the key itself when it has no such form.
uint16_t modifiedKey(uint16_t key, uint8_t shift);

// The sequence tables. Each entry holds the unmodified key and the shift
// bits the sequence adds; modifiedKey gives the code the program sees.
std::span<const KeySequence> xtermKeySequences();
std::span<const KeySequence> linuxConsoleKeySequences();

}  // namespace brindlex
