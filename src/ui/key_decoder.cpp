#include "ui/key_decoder.h"

#include <charconv>
#include <string>
#include <vector>

#include "services/cp437.h"
#include "ui/backend.h"
#include "ui/events.h"
#include "ui/keys.h"

namespace brindlex {

namespace {

// A control sequence longer than this is noise, not a key.
constexpr size_t LONGEST_SEQUENCE = 32;

struct ControlKey {
    uint16_t key;
    uint8_t shift;
};

// The bytes 0x00-0x1F: Ctrl with a letter or a punctuation key, except the
// four that have keys of their own. 0x1B never gets here.
const ControlKey controlKeys[32] = {
    {0x0300, SHIFT_CTRL}, {0x1E01, SHIFT_CTRL}, {0x3002, SHIFT_CTRL}, {0x2E03, SHIFT_CTRL},
    {0x2004, SHIFT_CTRL}, {0x1205, SHIFT_CTRL}, {KEY_CTRL_F, SHIFT_CTRL}, {0x2207, SHIFT_CTRL},
    {KEY_BACKSPACE, 0},   {KEY_TAB, 0},         {0x240A, SHIFT_CTRL}, {0x250B, SHIFT_CTRL},
    {0x260C, SHIFT_CTRL}, {KEY_ENTER, 0},       {0x310E, SHIFT_CTRL}, {0x180F, SHIFT_CTRL},
    {0x1910, SHIFT_CTRL}, {0x1011, SHIFT_CTRL}, {0x1312, SHIFT_CTRL}, {0x1F13, SHIFT_CTRL},
    {0x1414, SHIFT_CTRL}, {0x1615, SHIFT_CTRL}, {0x2F16, SHIFT_CTRL}, {0x1117, SHIFT_CTRL},
    {KEY_CTRL_X, SHIFT_CTRL}, {0x1519, SHIFT_CTRL}, {0x2C1A, SHIFT_CTRL}, {KEY_ESC, 0},
    {0x2B1C, SHIFT_CTRL}, {0x1B1D, SHIFT_CTRL}, {0x071E, SHIFT_CTRL}, {0x0C1F, SHIFT_CTRL},
};

DecodeResult keyResult(int length, uint16_t key, uint8_t shift) {
    return DecodeResult{DECODE_KEY, length, modifiedKey(key, shift), shift, {}};
}
DecodeResult dropped(int length) { return DecodeResult{DECODE_DROPPED, length, 0, 0, {}}; }
DecodeResult needMore() { return DecodeResult{DECODE_NEED_MORE, 0, 0, 0, {}}; }

bool timedOut(int waitedMs) { return waitedMs >= ESC_TIMEOUT_MS; }

const KeySequence* findSequence(std::string_view sequence) {
    for (auto table : {xtermKeySequences(), linuxConsoleKeySequences()})
        for (const KeySequence& entry : table)
            if (sequence == entry.bytes) return &entry;
    return nullptr;
}

// Numbers separated by ';'; an empty list for no parameters. False when
// the text holds anything else.
bool parseNumbers(std::string_view text, std::vector<int>& numbers) {
    numbers.clear();
    if (text.empty()) return true;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(';', start);
        std::string_view part = text.substr(start, end == std::string_view::npos ? end : end - start);
        int value = 0;
        auto [rest, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (error != std::errc() || rest != part.data() + part.size()) return false;
        numbers.push_back(value);
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

// xterm's modifier parameter: 1 + Shift 1, Alt 2, Ctrl 4, Meta 8.
uint8_t modifierBits(int parameter) {
    int bits = parameter - 1;
    if (bits < 0) return 0;
    uint8_t shift = 0;
    if (bits & 1) shift |= SHIFT_LEFT;
    if (bits & (2 | 8)) shift |= SHIFT_ALT;
    if (bits & 4) shift |= SHIFT_CTRL;
    return shift;
}

// A complete sequence not in the tables: a known key with modifiers, in
// xterm's "ESC [ 1 ; m X", "ESC [ n ; m ~" and "ESC O m X" forms or rxvt's
// "ESC [ n ^" (Ctrl), "ESC [ n $" (Shift) and "ESC [ n @" (both).
DecodeResult decodeModifiedKey(std::string_view sequence) {
    int length = static_cast<int>(sequence.size());
    char final = sequence.back();
    std::vector<int> numbers;
    if (!parseNumbers(sequence.substr(2, sequence.size() - 3), numbers) || numbers.empty() || numbers.size() > 2)
        return dropped(length);
    const KeySequence* base = nullptr;
    uint8_t shift = 0;
    if (sequence[1] == '[' && (final == '~' || final == '^' || final == '$' || final == '@')) {
        base = findSequence("\x1b[" + std::to_string(numbers[0]) + "~");
        shift = numbers.size() == 2 ? modifierBits(numbers[1])
                : final == '^'      ? SHIFT_CTRL
                : final == '$'      ? SHIFT_LEFT
                : final == '@'      ? SHIFT_CTRL | SHIFT_LEFT
                                    : 0;
    } else {
        if (numbers.size() == 2 && numbers[0] != 1) return dropped(length);
        shift = modifierBits(numbers.back());
        base = findSequence(std::string("\x1b[") + final);
        if (base == nullptr) base = findSequence(std::string("\x1bO") + final);
    }
    if (base == nullptr) return dropped(length);
    return keyResult(length, base->key, base->shift | shift);
}

// Where a control sequence ends: `length` bytes from the ESC, and whether
// its final byte is there (else a byte that cannot belong to it ends it, and
// that byte is decoded on its own next). Length 0: the input ends first.
struct SequenceEnd {
    size_t length;
    bool complete;
};

SequenceEnd controlSequenceEnd(std::string_view pending) {
    for (size_t i = 2; i < pending.size(); ++i) {
        auto byte = static_cast<unsigned char>(pending[i]);
        // rxvt ends its Shift forms with '$', which is no final byte elsewhere.
        if ((byte >= 0x40 && byte <= 0x7E) || byte == '$') return {i + 1, true};
        if (byte < 0x20 || byte > 0x3F || i >= LONGEST_SEQUENCE) return {i, false};
    }
    return {0, false};
}

// What a report of a button, a cell and the modifier bits means: a press of
// the left or right button on the screen, or nothing for the program.
DecodeResult buttonReport(int code, int column, int row, bool pressed, int length) {
    int button = code & 3;
    bool press = pressed && (code & (32 | 64 | 128)) == 0;
    if (!press || (button != 0 && button != 2)) return dropped(length);
    if (column < 1 || column > SCREEN_COLUMNS || row < 1 || row > SCREEN_ROWS) return dropped(length);
    uint8_t shift = 0;
    if (code & 4) shift |= SHIFT_LEFT;
    if (code & 8) shift |= SHIFT_ALT;
    if (code & 16) shift |= SHIFT_CTRL;
    MousePress where{button == 0 ? MOUSE_LEFT : MOUSE_RIGHT, row, column, shift};
    return DecodeResult{DECODE_PRESS, length, 0, shift, where};
}

// "ESC [ M" and three bytes, each a number plus 32: button, column, row.
// Button 3 is a release.
DecodeResult decodeByteMouseReport(std::string_view bytes) {
    int code = static_cast<unsigned char>(bytes[0]) - 32;
    int column = static_cast<unsigned char>(bytes[1]) - 32;
    int row = static_cast<unsigned char>(bytes[2]) - 32;
    return buttonReport(code, column, row, (code & 3) != 3, 6);
}

// An SGR mouse report: the parameters between "ESC [ <" and the final byte
// ("b;x;y") and the final byte, 'M' for a press, 'm' for a release. Presses
// of the left and right button inside the screen become presses; releases,
// motion, the wheel and other buttons are dropped.
DecodeResult decodeMouseReport(std::string_view parameters, char final) {
    int length = static_cast<int>(parameters.size()) + 4;
    std::vector<int> numbers;
    if (!parseNumbers(parameters, numbers) || numbers.size() != 3) return dropped(length);
    return buttonReport(numbers[0], numbers[1], numbers[2], final == 'M', length);
}

// "ESC [ ..." and "ESC O ...".
DecodeResult decodeControlSequence(std::string_view pending, int waitedMs) {
    bool csi = pending[1] == '[';
    if (pending.size() == 2)  // nothing more came: Alt with the bracket or the O
        return timedOut(waitedMs) ? keyResult(2, keyForCharacter(pending[1]), SHIFT_ALT) : needMore();
    if (csi && pending[2] == '[') {  // the Linux console's F1-F5
        if (pending.size() < 4) return timedOut(waitedMs) ? dropped(3) : needMore();
        const KeySequence* entry = findSequence(pending.substr(0, 4));
        return entry ? keyResult(4, entry->key, entry->shift) : dropped(4);
    }
    auto [end, complete] = controlSequenceEnd(pending);
    if (end == 0) return timedOut(waitedMs) ? dropped(static_cast<int>(pending.size())) : needMore();
    if (!complete) return dropped(static_cast<int>(end));
    std::string_view sequence = pending.substr(0, end);
    if (csi && sequence.size() > 3 && sequence[2] == '<')
        return decodeMouseReport(sequence.substr(3, end - 4), sequence.back());
    if (csi && sequence == "\x1b[M") {  // a mouse report of the Linux console and older terminals
        if (pending.size() < 6) return timedOut(waitedMs) ? dropped(static_cast<int>(pending.size())) : needMore();
        return decodeByteMouseReport(pending.substr(3, 3));
    }
    if (const KeySequence* entry = findSequence(sequence))
        return keyResult(static_cast<int>(end), entry->key, entry->shift);
    return decodeModifiedKey(sequence);
}

// ESC before a key: that key with Alt, when the PC has an Alt form of it;
// otherwise the Esc key on its own.
DecodeResult decodeEscape(std::string_view pending, int waitedMs) {
    if (pending.size() == 1) return timedOut(waitedMs) ? keyResult(1, KEY_ESC, 0) : needMore();
    if (pending[1] == '[' || pending[1] == 'O') return decodeControlSequence(pending, waitedMs);
    if (const KeySequence* entry = findSequence(pending.substr(0, 2)))
        return keyResult(2, entry->key, entry->shift);
    DecodeResult inner = decodeInput(pending.substr(1), waitedMs);
    if (inner.status == DECODE_NEED_MORE) return inner;
    bool loneEsc = inner.key == KEY_ESC && inner.length == 1;
    if (inner.status == DECODE_KEY && !loneEsc) {
        uint8_t shift = inner.shift | SHIFT_ALT;
        uint16_t withAlt = modifiedKey(inner.key, shift);
        if (withAlt != inner.key) return DecodeResult{DECODE_KEY, inner.length + 1, withAlt, shift, {}};
    }
    return keyResult(1, KEY_ESC, 0);
}

// A character typed beyond ASCII: its CP437 byte when code page 437 has it.
// The bytes of the click events are left out: a typed or pasted ± or ≥
// would otherwise read as a click.
DecodeResult typedCharacter(int length, uint32_t codePoint) {
    int byte = cp437FromCodePoint(codePoint);
    if (byte < 0x80 || byte == EVENT_LEFT_CLICK || byte == EVENT_RIGHT_CLICK) return dropped(length);
    return DecodeResult{DECODE_KEY, length, static_cast<uint16_t>(byte), 0, {}};
}

// UTF-8, or a byte of a one-byte character set (read as Latin-1) when the
// bytes are not UTF-8.
DecodeResult decodeNonAscii(std::string_view pending, int waitedMs) {
    auto lead = static_cast<unsigned char>(pending[0]);
    int extra = utf8ContinuationCount(lead);
    if (extra == 0) return typedCharacter(1, lead);
    uint32_t codePoint = lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        if (static_cast<size_t>(i) >= pending.size())
            return timedOut(waitedMs) ? typedCharacter(1, lead) : needMore();
        auto next = static_cast<unsigned char>(pending[i]);
        if ((next & 0xC0) != 0x80) return typedCharacter(1, lead);
        codePoint = codePoint << 6 | (next & 0x3F);
    }
    return typedCharacter(extra + 1, codePoint);
}

}  // namespace

DecodeResult decodeInput(std::string_view pending, int waitedMs) {
    if (pending.empty()) return needMore();
    auto byte = static_cast<unsigned char>(pending[0]);
    if (byte == 0x1B) return decodeEscape(pending, waitedMs);
    if (byte < 0x20) return keyResult(1, controlKeys[byte].key, controlKeys[byte].shift);
    if (byte == 0x7F) return keyResult(1, KEY_BACKSPACE, 0);
    if (byte < 0x80) return keyResult(1, keyForCharacter(static_cast<char>(byte)), 0);
    return decodeNonAscii(pending, waitedMs);
}

}  // namespace brindlex
