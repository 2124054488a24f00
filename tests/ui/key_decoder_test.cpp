/*
 * Feeds raw terminal bytes to decodeInput and checks the status, length and PC key code or mouse
 * press that come back. The second argument tells how long the bytes have waited: at 0 an
 * unfinished sequence asks for more, and past the timeout it is settled as a key or dropped. The
 * length is how many bytes were used up from the front, so the tests check it as closely as the
 * key. The last test compares the two sequence tables with each other instead of decoding.
 */
#include "ui/key_decoder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ui/backend.h"
#include "ui/keys.h"

using namespace brindlex;

namespace {

struct KeyCase {
    const char* terminal;  // what the case stands for
    std::string bytes;
    // Scan code in the high byte, character in the low one: 'q' is scan 0x10 with 0x71, giving
    // 0x1071. F12 has no character and is 0x8600, while é has no scan code and is 0x0082.
    uint16_t key;
    uint8_t shift;
};

// Everything arrives at once, as a terminal sends one key.
TEST(KeyDecoder, SequencesOfTheTerminalsBecomePcKeys) {
    // Literals such as "\x1b" "f" are split because a hex escape takes in every hex digit after
    // it: f, c and 1 would become part of the number, while m and H end it.
    const KeyCase cases[] = {
        {"xterm F1", "\x1bOP", KEY_F1, 0},
        {"xterm F4", "\x1bOS", KEY_F4, 0},
        {"xterm F5", "\x1b[15~", KEY_F5, 0},
        {"xterm F10", "\x1b[21~", KEY_F10, 0},
        {"xterm F12", "\x1b[24~", 0x8600, 0},
        {"PuTTY F1", "\x1b[11~", KEY_F1, 0},
        {"Linux F1", "\x1b[[A", KEY_F1, 0},
        {"Linux F5", "\x1b[[E", KEY_F5, 0},
        {"Linux F6", "\x1b[17~", KEY_F6, 0},
        {"Linux Shift-F3", "\x1b[25~", 0x5600, SHIFT_LEFT},
        {"Linux Shift-F10", "\x1b[34~", 0x5D00, SHIFT_LEFT},
        {"xterm Shift-F1", "\x1b[1;2P", 0x5400, SHIFT_LEFT},
        {"xterm Ctrl-F1", "\x1b[1;5P", 0x5E00, SHIFT_CTRL},
        {"xterm Alt-F4", "\x1b[1;3S", KEY_ALT_F4, SHIFT_ALT},
        {"xterm Ctrl-F5", "\x1b[15;5~", KEY_CTRL_F5, SHIFT_CTRL},
        {"xterm Ctrl-F6", "\x1b[17;5~", KEY_CTRL_F6, SHIFT_CTRL},
        {"xterm Alt-F10", "\x1b[21;3~", KEY_ALT_F10, SHIFT_ALT},
        {"xterm Ctrl-Alt-F10 is Alt-F10", "\x1b[21;7~", KEY_ALT_F10, SHIFT_ALT | SHIFT_CTRL},
        {"konsole Ctrl-F1", "\x1bO5P", 0x5E00, SHIFT_CTRL},
        {"rxvt Ctrl-F5", "\x1b[15^", KEY_CTRL_F5, SHIFT_CTRL},
        {"up", "\x1b[A", KEY_UP, 0},
        {"up, application mode", "\x1bOA", KEY_UP, 0},
        {"left", "\x1b[D", KEY_LEFT, 0},
        {"xterm Ctrl-Left", "\x1b[1;5D", KEY_CTRL_LEFT, SHIFT_CTRL},
        {"xterm Ctrl-Right", "\x1b[1;5C", KEY_CTRL_RIGHT, SHIFT_CTRL},
        {"rxvt Ctrl-Left", "\x1bOd", KEY_CTRL_LEFT, SHIFT_CTRL},
        {"xterm Shift-Up keeps Up", "\x1b[1;2A", KEY_UP, SHIFT_LEFT},
        {"xterm Home", "\x1b[H", KEY_HOME, 0},
        {"xterm End, application mode", "\x1bOF", KEY_END, 0},
        {"tmux Home", "\x1b[1~", KEY_HOME, 0},
        {"tmux End", "\x1b[4~", KEY_END, 0},
        {"rxvt Home", "\x1b[7~", KEY_HOME, 0},
        {"Insert", "\x1b[2~", KEY_INSERT, 0},
        {"Delete", "\x1b[3~", KEY_DELETE, 0},
        {"PgUp", "\x1b[5~", KEY_PGUP, 0},
        {"PgDn", "\x1b[6~", KEY_PGDN, 0},
        {"Ctrl-PgDn", "\x1b[6;5~", 0x7600, SHIFT_CTRL},
        {"Shift-Tab", "\x1b[Z", 0x0F00, SHIFT_LEFT},
        {"Linux Shift-Tab", "\x1b\t", 0x0F00, SHIFT_LEFT},
        {"Enter", "\r", KEY_ENTER, 0},
        {"Tab", "\t", KEY_TAB, 0},
        {"Backspace as DEL", "\x7f", KEY_BACKSPACE, 0},
        {"Backspace as ^H", "\b", KEY_BACKSPACE, 0},
        {"Ctrl-X", "\x18", KEY_CTRL_X, SHIFT_CTRL},
        {"Ctrl-F", "\x06", KEY_CTRL_F, SHIFT_CTRL},
        {"Ctrl-A", "\x01", 0x1E01, SHIFT_CTRL},
        {"Alt-F", "\x1b" "f", KEY_ALT_F, SHIFT_ALT},
        {"Alt-M", "\x1bm", KEY_ALT_M, SHIFT_ALT},
        {"Alt-C", "\x1b" "c", KEY_ALT_C, SHIFT_ALT},
        {"Alt-H with Shift", "\x1bH", KEY_ALT_H, SHIFT_ALT},
        {"Alt-1", "\x1b" "1", 0x7800, SHIFT_ALT},
        {"Alt-Enter", "\x1b\r", 0x1C00, SHIFT_ALT},
        {"rxvt Alt-Up", "\x1b\x1b[A", 0x9800, SHIFT_ALT},
        {"letter", "q", 0x1071, 0},
        {"capital", "Q", 0x1051, 0},
        {"digit", "7", 0x0837, 0},
        {"space", " ", 0x3920, 0},
        {"e acute in UTF-8", "\xc3\xa9", 0x0082, 0},
        {"box corner in UTF-8", "\xe2\x95\x94", 0x00C9, 0},
        {"e acute in Latin-1", "\xe9x", 0x0082, 0},
    };
    for (const KeyCase& c : cases) {
        // With a wait of 0 the timeout cannot help, so the bytes alone must settle the key.
        DecodeResult result = decodeInput(c.bytes, 0);
        ASSERT_EQ(result.status, DECODE_KEY) << c.terminal;
        EXPECT_EQ(result.key, c.key) << c.terminal << std::hex << " got 0x" << result.key;
        EXPECT_EQ(result.shift, c.shift) << c.terminal;
        // 0xE9 could also begin a three-byte UTF-8 character, but the x after it cannot continue
        // one. The decoder then reads 0xE9 as Latin-1 and uses one byte, leaving the x for the
        // next call.
        int expectedLength = c.bytes == "\xe9x" ? 1 : static_cast<int>(c.bytes.size());
        EXPECT_EQ(result.length, expectedLength) << c.terminal;
    }
}

// F1-F10 alone and with Shift, Ctrl and Alt, as xterm and tmux send them,
// against the PC's four runs of codes: 0x3B-0x44, 0x54-0x5D, 0x5E-0x67,
// 0x68-0x71. The Linux console has its own plain F1-F5 and Shift-F3-F10.
TEST(KeyDecoder, EveryFunctionKeyWithEachModifier) {
    // The leading Esc is left out of these strings and added at each call, so that the modified
    // forms can be built from them.
    const char* const plain[] = {"OP", "OQ", "OR", "OS", "[15~", "[17~", "[18~", "[19~", "[20~", "[21~"};
    const char* const linuxPlain[] = {"[[A", "[[B", "[[C", "[[D", "[[E"};
    const char* const linuxShifted[] = {"[25~", "[26~", "[28~", "[29~", "[31~", "[32~", "[33~", "[34~"};
    // The parameter is 1 plus a bit for each modifier, Shift 1, Alt 2 and Ctrl 4, hence 2, 3 and 5
    // here and 7 for Ctrl-Alt in the table above.
    const struct {
        int parameter;  // xterm's modifier parameter
        uint8_t shift;
        int firstScan;
    } modifiers[] = {{2, SHIFT_LEFT, 0x54}, {5, SHIFT_CTRL, 0x5E}, {3, SHIFT_ALT, 0x68}};
    for (int n = 0; n < 10; ++n) {
        // Each run of ten codes is consecutive, so F10 with Shift is (0x54 + 9) << 8, or 0x5D00.
        auto code = [n](int firstScan) { return static_cast<uint16_t>((firstScan + n) << 8); };
        std::string key = plain[n];
        EXPECT_EQ(decodeInput("\x1b" + key, 0).key, code(0x3B)) << "F" << n + 1;
        for (const auto& m : modifiers) {
            std::string number = std::to_string(m.parameter);
            // F1-F4 change form when modified: "OP" with 2 becomes "[1;2P". The others take the
            // parameter before the tilde, so "[15~" becomes "[15;2~".
            std::string sequence = key[0] == 'O' ? "\x1b[1;" + number + key[1]
                                                 : "\x1b" + key.substr(0, key.size() - 1) + ";" + number + "~";
            DecodeResult result = decodeInput(sequence, 0);
            EXPECT_EQ(result.key, code(m.firstScan)) << "F" << n + 1 << " with " << m.parameter;
            EXPECT_EQ(result.shift, m.shift) << "F" << n + 1 << " with " << m.parameter;
        }
        if (n < 5) {
            EXPECT_EQ(decodeInput(std::string("\x1b") + linuxPlain[n], 0).key, code(0x3B)) << "Linux F" << n + 1;
        }
        // The shifted list starts at F3, so F3, where n is 2, uses its entry 0.
        if (n >= 2) {
            EXPECT_EQ(decodeInput(std::string("\x1b") + linuxShifted[n - 2], 0).key, code(0x54))
                << "Linux Shift-F" << n + 1;
        }
    }
}

// At 24 the decoder still waits and at 26 it has decided, which puts the timeout between the two.
// The same limit settles the longer prefixes further down.
TEST(KeyDecoder, LoneEscWaitsForTheRestOfASequence) {
    EXPECT_EQ(decodeInput("\x1b", 0).status, DECODE_NEED_MORE);
    EXPECT_EQ(decodeInput("\x1b", 24).status, DECODE_NEED_MORE);
    DecodeResult late = decodeInput("\x1b", 26);
    ASSERT_EQ(late.status, DECODE_KEY);
    EXPECT_EQ(late.key, KEY_ESC);
    EXPECT_EQ(late.length, 1);

    // Two Escs typed quickly stay two Escs, not Alt-Esc.
    EXPECT_EQ(decodeInput("\x1b\x1b", 10).status, DECODE_NEED_MORE);
    // Only the first Esc is used up. The second stays in the input and gets its own decision on a
    // later call.
    DecodeResult first = decodeInput("\x1b\x1b", 30);
    EXPECT_EQ(first.key, KEY_ESC);
    EXPECT_EQ(first.length, 1);

    // A sequence cut short waits too, then is dropped whole.
    EXPECT_EQ(decodeInput("\x1b[1;5", 3).status, DECODE_NEED_MORE);
    // All five bytes go at once; if only the Esc were taken, "[1;5" would turn up as typed
    // characters.
    DecodeResult cut = decodeInput("\x1b[1;5", 30);
    EXPECT_EQ(cut.status, DECODE_DROPPED);
    EXPECT_EQ(cut.length, 5);

    // Alt-[ and Alt-O are told from a sequence by the same timeout.
    EXPECT_EQ(decodeInput("\x1b[", 10).status, DECODE_NEED_MORE);
    // Once nothing follows in time, both bytes count as one Alt key: the scan code of the [ key,
    // 0x1A, with 0 as its character.
    EXPECT_EQ(decodeInput("\x1b[", 30).key, 0x1A00);
    EXPECT_EQ(decodeInput("\x1bO", 30).key, 0x1800);
}

TEST(KeyDecoder, PartialCharactersAndUnknownSequences) {
    // A first byte whose UTF-8 character is incomplete waits like an Esc does, instead of being
    // read as Latin-1 straight away.
    EXPECT_EQ(decodeInput("\xc3", 5).status, DECODE_NEED_MORE);
    EXPECT_EQ(decodeInput("\xe2\x95", 5).status, DECODE_NEED_MORE);
    // Not in the code page: dropped, whole.
    DecodeResult euro = decodeInput("\xe2\x82\xac", 0);
    EXPECT_EQ(euro.status, DECODE_DROPPED);
    EXPECT_EQ(euro.length, 3);
    // A smiley's glyph would read as Ctrl-A, a ± as a left click and a ≥
    // as a right click: dropped as well.
    for (std::string glyph : {"\xe2\x98\xba", "\xc2\xb1", "\xe2\x89\xa5"}) {
        DecodeResult result = decodeInput(glyph, 0);
        EXPECT_EQ(result.status, DECODE_DROPPED) << glyph;
        EXPECT_EQ(result.length, static_cast<int>(glyph.size())) << glyph;
    }

    struct Unknown {
        std::string bytes;
        int length;
    };
    // The length covers just the sequence itself: "abc" after the paste marker stays in the input,
    // and so does the 0x03 that breaks off the fourth one, which can then be decoded as a key.
    const Unknown unknown[] = {
        {"\x1b[200~abc", 6},       // bracketed paste start
        {"\x1b[?1;2c", 7},         // a device attributes answer
        {"\x1b[I", 3},             // focus in
        {"\x1b[1;5\x03", 5},       // broken by a control byte, which comes next
        {"\x1b[[Z", 4},            // no such Linux key
    };
    for (const Unknown& u : unknown) {
        DecodeResult result = decodeInput(u.bytes, 0);
        // The Esc is cut off so that a failure message does not send a live control sequence to
        // the terminal showing the test results.
        EXPECT_EQ(result.status, DECODE_DROPPED) << u.bytes.substr(1);
        EXPECT_EQ(result.length, u.length) << u.bytes.substr(1);
    }
}

// Rows and columns count from 1. The zeros given for dropped reports are fillers that are not
// compared.
struct MouseCase {
    const char* what;
    std::string bytes;
    DecodeStatus status;
    int button, row, column;
    uint8_t shift;
};

// The SGR form, and the byte form of the Linux console and older terminals:
// "ESC [ M" and button, column and row, each plus 32.
TEST(KeyDecoder, MouseReports) {
    // The button number carries the modifiers as bits: Shift 4, Alt 8, Ctrl 16. So 18 is 16 + 2, a
    // right press with Ctrl. The column comes before the row, and in the byte form "2'\"" stands
    // for 50, 39 and 34, which less 32 are 18, column 7 and row 2.
    const MouseCase cases[] = {
        {"left press", "\x1b[<0;10;5M", DECODE_PRESS, MOUSE_LEFT, 5, 10, 0},
        {"right press", "\x1b[<2;80;25M", DECODE_PRESS, MOUSE_RIGHT, 25, 80, 0},
        {"Shift-click", "\x1b[<4;1;1M", DECODE_PRESS, MOUSE_LEFT, 1, 1, SHIFT_LEFT},
        {"Alt-click", "\x1b[<8;3;4M", DECODE_PRESS, MOUSE_LEFT, 4, 3, SHIFT_ALT},
        {"Ctrl-click", "\x1b[<16;3;4M", DECODE_PRESS, MOUSE_LEFT, 4, 3, SHIFT_CTRL},
        {"Ctrl-right-click", "\x1b[<18;7;2M", DECODE_PRESS, MOUSE_RIGHT, 2, 7, SHIFT_CTRL},
        {"release", "\x1b[<0;10;5m", DECODE_DROPPED, 0, 0, 0, 0},
        {"middle press", "\x1b[<1;10;5M", DECODE_DROPPED, 0, 0, 0, 0},
        {"drag", "\x1b[<32;11;5M", DECODE_DROPPED, 0, 0, 0, 0},
        {"wheel", "\x1b[<64;10;5M", DECODE_DROPPED, 0, 0, 0, 0},
        {"right of the screen", "\x1b[<0;81;5M", DECODE_DROPPED, 0, 0, 0, 0},
        {"below the screen", "\x1b[<0;1;26M", DECODE_DROPPED, 0, 0, 0, 0},
        {"garbled", "\x1b[<0;;5M", DECODE_DROPPED, 0, 0, 0, 0},
        {"byte form, left press", "\x1b[M *%", DECODE_PRESS, MOUSE_LEFT, 5, 10, 0},
        {"byte form, Ctrl-right-press", "\x1b[M2'\"", DECODE_PRESS, MOUSE_RIGHT, 2, 7, SHIFT_CTRL},
        {"byte form, bottom right", "\x1b[M p9", DECODE_PRESS, MOUSE_LEFT, 25, 80, 0},
        {"byte form, release", "\x1b[M#*%", DECODE_DROPPED, 0, 0, 0, 0},
        {"byte form, wheel", "\x1b[M`*%", DECODE_DROPPED, 0, 0, 0, 0},
        {"byte form, right of the screen", "\x1b[M q%", DECODE_DROPPED, 0, 0, 0, 0},
    };
    for (const MouseCase& c : cases) {
        DecodeResult result = decodeInput(c.bytes, 0);
        ASSERT_EQ(result.status, c.status) << c.what;
        // Dropped reports must be used up in full too, or their digits and letters would be taken
        // for typing.
        EXPECT_EQ(result.length, static_cast<int>(c.bytes.size())) << c.what;
        if (c.status != DECODE_PRESS) continue;
        EXPECT_EQ(result.press.button, c.button) << c.what;
        EXPECT_EQ(result.press.row, c.row) << c.what;
        EXPECT_EQ(result.press.column, c.column) << c.what;
        EXPECT_EQ(result.press.shift, c.shift) << c.what;
    }
    // The first report lacks its row and final letter, the second its row byte, so both wait for
    // more.
    EXPECT_EQ(decodeInput("\x1b[<0;10", 5).status, DECODE_NEED_MORE);
    EXPECT_EQ(decodeInput("\x1b[M *", 5).status, DECODE_NEED_MORE);
}

// Both tables are searched together, so they must never disagree.
TEST(KeyDecoder, TablesAgreeOnEverySequence) {
    // Holds the key code under which each byte sequence was first met, across both tables.
    std::map<std::string, uint16_t> seen;
    for (auto table : {xtermKeySequences(), linuxConsoleKeySequences()})
        for (const KeySequence& entry : table) {
            uint16_t code = modifiedKey(entry.key, entry.shift);
            // Emplacing leaves an existing entry as it is, so when a sequence comes up again,
            // where points to the earlier code and the two can be compared. Listing a sequence
            // twice is fine as long as both give the same code.
            auto [where, fresh] = seen.emplace(entry.bytes, code);
            EXPECT_TRUE(fresh || where->second == code) << std::string(entry.bytes).substr(1);
        }
}

}  // namespace
