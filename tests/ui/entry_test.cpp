/*
 * Feeds scripted keys to the one-line entry field and checks the returned string, the cells, the
 * cursor and the current attribute. A typical test builds the field with makeField, may prefill
 * it, queues keys and calls editEntryField, which returns true when the entry is accepted and
 * false when it is cancelled. The field is placed relative to its window while the grid is read in
 * absolute columns, so both sets of coordinates are kept as constants. A queue must end in a key
 * that closes the field, or the wait for more input throws ScriptExhausted.
 */
#include <cstring>
#include <string>
#include <vector>

#include "support/screen_test.h"
#include "ui/entry.h"
#include "ui/keys.h"

using namespace brindlex;

namespace {

// The field stands in a console window whose top-left cell is (11, 5):
// relative column 5, row 3 is absolute column 15, row 7.
constexpr int WINDOW_LEFT = 11;
constexpr int WINDOW_TOP = 5;
constexpr int FIELD_COLUMN = 5;
constexpr int FIELD_ROW = 3;
// Both positions count from 1, hence the minus one: 11 + 5 - 1 = 15.
constexpr int SCREEN_COLUMN = WINDOW_LEFT + FIELD_COLUMN - 1;
constexpr int SCREEN_ROW = WINDOW_TOP + FIELD_ROW - 1;
// Must agree with foreground 15 on background 0 in makeField.
constexpr uint8_t FIELD_ATTRIBUTE = 0x0F;
// Differs from the field's attribute, so paint outside the field shows up, and so does an
// attribute that was not put back after drawing.
constexpr uint8_t DIALOG_ATTRIBUTE = 0x70;

// Adds no Enter; the caller appends the key that ends the entry.
std::vector<uint16_t> typed(const std::string& text) {
    std::vector<uint16_t> keys;
    for (char character : text) keys.push_back(keyForCharacter(character));
    return keys;
}

// Joins typed text and special keys in one expression. A bare braced list cannot be an operand,
// which is why the callers spell out the vector type.
std::vector<uint16_t> operator+(std::vector<uint16_t> a, const std::vector<uint16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct EntryTest : ScreenTest {
    EntryField field{};
    // Starts with a known word so that a cancelled edit can be seen to leave it alone. It holds 80
    // characters, the longest maximum used here, and the terminator.
    char out[81] = "caller";

    void SetUp() override {
        ScreenTest::SetUp();
        setWindow(WINDOW_LEFT, WINDOW_TOP, 70, 15);
        // The attribute comes before the clear, which fills the window with it; later checks
        // expect it in cells the field does not touch.
        setAttribute(DIALOG_ATTRIBUTE);
        clearWindow();
    }
    // Starts from an empty field so that no text, length or keepText is left from an earlier case.
    // The short modes are limited by width and can leave maxLength at 0.
    void makeField(int mode, int width, int maxLength = 0) {
        field = EntryField{};
        field.row = FIELD_ROW;
        field.column = FIELD_COLUMN;
        field.width = static_cast<int16_t>(width);
        field.foreground = 15;
        field.background = 0;
        field.inputMode = static_cast<int16_t>(mode);
        field.maxLength = static_cast<int16_t>(maxLength);
    }
    // Left and right clicks are written as their event codes.
    void queue(const std::vector<uint16_t>& keys) {
        for (uint16_t key : keys) {
            // The click lands on row 20, below the window's last row 15, so it counts as Enter
            // without touching the field.
            if (key == EVENT_LEFT_CLICK)
                script.queueClick(20, 70);
            else if (key == EVENT_RIGHT_CLICK)
                script.queueRightClick();
            else
                script.queueKey(key);
        }
    }
    std::string shown() const { return screenRowText(SCREEN_ROW, SCREEN_COLUMN, SCREEN_COLUMN + field.width - 1); }
    // One border cell on each side is included, so the result is width + 2 characters long.
    std::string wholeField() const {
        return screenRowText(SCREEN_ROW, SCREEN_COLUMN - 1, SCREEN_COLUMN + field.width);
    }
};

TEST_F(EntryTest, EachModeTakesItsCharactersUpToItsLimit) {
    const uint16_t enter = KEY_ENTER;
    // In the full modes Enter and a left click are ignored until the field is full. For the digits
    // case, 12 is refused at two of three, 3 fills the field, 4 and x are dropped, and the last
    // Enter returns 123.
    const struct {
        const char* name;
        int mode, width;
        std::vector<uint16_t> keys;
        const char* result;
    } cases[] = {
        {"digits stop at the width", ENTRY_DIGITS, 2, typed("123") + std::vector<uint16_t>{enter}, "12"},
        {"digits only", ENTRY_DIGITS, 6, typed("a1-b2 ") + std::vector<uint16_t>{enter}, "12"},
        {"text", ENTRY_TEXT, 10, typed("Hi there~") + std::vector<uint16_t>{enter}, "Hi there~"},
        {"text stops at the width", ENTRY_TEXT, 5, typed("abcdefg") + std::vector<uint16_t>{enter}, "abcde"},
        {"upper", ENTRY_UPPER, 10, typed("abc-z[]") + std::vector<uint16_t>{enter}, "ABC-Z[]"},
        {"number", ENTRY_NUMBER, 6, typed("1.5a,2") + std::vector<uint16_t>{enter}, "1.52"},
        {"other keys add nothing", ENTRY_TEXT, 10,
         {KEY_F1, KEY_LEFT, KEY_UP, KEY_TAB, 0x00E9, 0x2100, keyForCharacter('k'), enter}, "k"},
        {"a left click is Enter", ENTRY_TEXT, 10, typed("ok") + std::vector<uint16_t>{EVENT_LEFT_CLICK}, "ok"},
        {"full text waits", ENTRY_TEXT_FULL, 3,
         typed("ab") + std::vector<uint16_t>{enter, EVENT_LEFT_CLICK} + typed("cd") + std::vector<uint16_t>{enter},
         "abc"},
        {"full digits wait", ENTRY_DIGITS_FULL, 3, typed("12") + std::vector<uint16_t>{enter} + typed("34x") +
                                                       std::vector<uint16_t>{enter}, "123"},
        {"full upper waits for eight", ENTRY_UPPER_FULL, 8,
         typed("abc") + std::vector<uint16_t>{enter, EVENT_LEFT_CLICK, enter} + typed("defgh") +
             std::vector<uint16_t>{enter},
         "ABCDEFGH"},
        {"backspace and ctrl-x on empty", ENTRY_TEXT, 10,
         std::vector<uint16_t>{KEY_BACKSPACE, KEY_CTRL_X} + typed("ab") + std::vector<uint16_t>{enter}, "ab"},
        {"backspace", ENTRY_TEXT, 10, typed("abc") + std::vector<uint16_t>{KEY_BACKSPACE} + typed("d") +
                                          std::vector<uint16_t>{enter}, "abd"},
        {"backspace frees room", ENTRY_DIGITS, 2,
         typed("12") + std::vector<uint16_t>{KEY_BACKSPACE} + typed("3") + std::vector<uint16_t>{enter}, "13"},
        {"ctrl-x", ENTRY_UPPER, 10, typed("abc") + std::vector<uint16_t>{KEY_CTRL_X} + typed("x") +
                                        std::vector<uint16_t>{enter}, "X"},
        {"enter on an emptied field", ENTRY_TEXT, 10,
         typed("abc") + std::vector<uint16_t>{KEY_CTRL_X, enter}, ""},
        {"enter at once", ENTRY_LONG, 10, {enter}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeField(c.mode, c.width);
        std::strcpy(field.text, "leftover");  // not prefilled: starts empty anyway
        queue(c.keys);
        // Restored for each case so that an earlier result cannot pass for this one.
        std::strcpy(out, "caller");
        EXPECT_TRUE(editEntryField(field, out));
        EXPECT_STREQ(out, c.result);
        // Keys left over would mean that the field closed too early, for instance on an Enter it
        // should have refused.
        EXPECT_TRUE(script.scriptEmpty());
        std::string expected = std::string(c.result) + std::string(c.width - std::strlen(c.result), ' ');
        EXPECT_EQ(shown(), expected);
        // The cursor column is relative to the window and stands just after the text, even when
        // the text fills the field: two digits in width 2 give 5 + 2 = 7.
        EXPECT_EQ(cursorColumn(), FIELD_COLUMN + static_cast<int>(std::strlen(c.result)));
        EXPECT_EQ(console().grid.cursorShape, CURSOR_HIDDEN);
        EXPECT_EQ(currentAttribute(), DIALOG_ATTRIBUTE);
    }
}

TEST_F(EntryTest, TheGlyphModeTakesCodePageCharactersAsTheyAreTyped) {
    // é and Ç as the terminal gives them, a key whose byte lies beyond ASCII
    // with a scan code, a control byte pasted in.
    makeField(ENTRY_LONG_GLYPHS, 10, 60);
    queue(typed("caf") + std::vector<uint16_t>{0x0082, 0x48E0, 0x0007, 0x0080, KEY_ENTER});
    EXPECT_TRUE(editEntryField(field, out));
    // Only the bytes 0x82 and 0x80 were added; the key with a scan code and the control byte were
    // dropped.
    EXPECT_STREQ(out, "caf\x82\x80");
    // The plain long mode refuses the same é that the glyph mode took.
    makeField(ENTRY_LONG, 10, 60);
    queue(std::vector<uint16_t>{0x0082, KEY_ENTER});
    EXPECT_TRUE(editEntryField(field, out));
    EXPECT_STREQ(out, "");
}

TEST_F(EntryTest, CancellingLeavesTheCallersStringAndABlankField) {
    for (uint16_t cancel : {KEY_ESC, EVENT_RIGHT_CLICK}) {
        SCOPED_TRACE(cancel);
        makeField(ENTRY_TEXT, 10);
        prefillEntryField(field, "old");
        // Both the prefilled text and the typed letters must be gone after the cancel.
        queue(typed("abc") + std::vector<uint16_t>{cancel});
        EXPECT_FALSE(editEntryField(field, out));
        EXPECT_STREQ(out, "caller");
        // Ten cells and two borders are blanked, in the field's own colours rather than the
        // dialog's.
        EXPECT_EQ(wholeField(), std::string(12, ' '));
        EXPECT_EQ(screenRowAttributes(SCREEN_ROW, SCREEN_COLUMN - 1, SCREEN_COLUMN + 10),
                  std::vector<uint8_t>(12, FIELD_ATTRIBUTE));
        // The field's own buffer is emptied as well, while the caller's string stays as it was.
        EXPECT_EQ(field.length, 0);
        EXPECT_STREQ(field.text, "");
        EXPECT_EQ(console().grid.cursorShape, CURSOR_HIDDEN);
        EXPECT_EQ(currentAttribute(), DIALOG_ATTRIBUTE);
    }
}

TEST_F(EntryTest, APrefilledFieldKeepsItsTextForEditing) {
    makeField(ENTRY_UPPER, 10);
    prefillEntryField(field, "Ab1");
    // This flag makes the edit start from the stored text; without it the edit starts empty.
    EXPECT_EQ(field.keepText, 1);
    EXPECT_EQ(wholeField(), " AB1        ");
    EXPECT_EQ(currentAttribute(), DIALOG_ATTRIBUTE);
    // Backspace takes the 1 from AB1 and x is raised to X, which gives ABX.
    queue(std::vector<uint16_t>{KEY_BACKSPACE} + typed("x") + std::vector<uint16_t>{KEY_ENTER});
    EXPECT_TRUE(editEntryField(field, out));
    EXPECT_STREQ(out, "ABX");
}

TEST_F(EntryTest, ShowingUpperCasesOnlyInTheUpperModes) {
    const struct {
        int mode;
        const char* shown;
    } cases[] = {{ENTRY_TEXT, "mail.qwk"},       {ENTRY_UPPER, "MAIL.QWK"}, {ENTRY_UPPER_FULL, "MAIL.QWK"},
                 {ENTRY_LONG, "mail.qwk"},       {ENTRY_LONG_UPPER, "MAIL.QWK"}, {ENTRY_DIGITS, "mail.qwk"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        makeField(c.mode, 8, 40);
        showEntryField(field, "mail.qwk");
        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ(field.length, 8);
        // Showing only draws and stores the text. Unlike a prefill it does not set keepText, so a
        // later edit would start empty.
        EXPECT_EQ(field.keepText, 0);
    }
}

TEST_F(EntryTest, AShortModeShowsTheStartOfALongPrefill) {
    makeField(ENTRY_TEXT, 4);
    // All eight characters are stored although only four fit on the screen.
    prefillEntryField(field, "abcdefgh");
    EXPECT_EQ(wholeField(), " abcd ");
    // The backspaces work on the stored text, not on the visible part: h and g go, and abcdef is
    // longer than the width of 4.
    queue({KEY_BACKSPACE, KEY_BACKSPACE, KEY_ENTER});
    EXPECT_TRUE(editEntryField(field, out));
    EXPECT_STREQ(out, "abcdef");
    // Nothing is written past the field.
    EXPECT_EQ(screenRowText(SCREEN_ROW, SCREEN_COLUMN + 5, SCREEN_COLUMN + 10), "      ");
    EXPECT_EQ(screenRowAttributes(SCREEN_ROW, SCREEN_COLUMN + 5, SCREEN_COLUMN + 5)[0], DIALOG_ATTRIBUTE);
}

TEST_F(EntryTest, ALongFieldScrollsToShowTheEndOfItsText) {
    makeField(ENTRY_LONG_UPPER, 26, 80);
    std::string thirty = "abcdefghijklmnopqrstuvwxyz0123";
    queue(typed(thirty) + std::vector<uint16_t>{KEY_ENTER});
    EXPECT_TRUE(editEntryField(field, out));
    // Thirty characters in 26 cells push out the first four, so the display starts at E.
    EXPECT_EQ(shown(), "EFGHIJKLMNOPQRSTUVWXYZ0123");
    EXPECT_EQ(screenRowText(SCREEN_ROW, SCREEN_COLUMN + 26, SCREEN_COLUMN + 26), " ");
    EXPECT_EQ(cursorColumn(), FIELD_COLUMN + 26);

    // Backspace in a scrolled display brings the earlier characters back.
    field.keepText = 1;
    // 30 - 5 = 25 characters fit into 26 cells again, so the display returns to A and ends in one
    // blank.
    queue({KEY_BACKSPACE, KEY_BACKSPACE, KEY_BACKSPACE, KEY_BACKSPACE, KEY_BACKSPACE, KEY_ENTER});
    EXPECT_TRUE(editEntryField(field, out));
    EXPECT_STREQ(out, "ABCDEFGHIJKLMNOPQRSTUVWXY");
    EXPECT_EQ(shown(), "ABCDEFGHIJKLMNOPQRSTUVWXY ");
    EXPECT_EQ(cursorColumn(), FIELD_COLUMN + 25);
}

TEST_F(EntryTest, ALongFieldStopsAtItsMaximumLength) {
    makeField(ENTRY_LONG, 26, 80);
    std::string ninety;
    // Ten more characters than the maximum of 80, which must be dropped.
    for (int i = 0; i < 90; ++i) ninety += static_cast<char>('a' + i % 26);
    queue(typed(ninety) + std::vector<uint16_t>{KEY_ENTER});
    EXPECT_TRUE(editEntryField(field, out));
    EXPECT_EQ(std::string(out), ninety.substr(0, 80));
    // The last 26 of the 80 kept characters start at 80 - 26 = 54.
    EXPECT_EQ(shown(), ninety.substr(54, 26));
    EXPECT_EQ(screenRowText(SCREEN_ROW, SCREEN_COLUMN + 26, SCREEN_COLUMN + 26), " ");
}

TEST_F(EntryTest, ClearPaintsTheFieldAndItsTwoBorderCells) {
    makeField(ENTRY_TEXT, 5);
    // Markers just outside the border cells: the field covers columns 15 to 19, the borders are 14
    // and 20, and L and R stand in 13 and 21. Clearing one cell too many would wipe one out.
    putCell(SCREEN_COLUMN - 2, SCREEN_ROW, 'L', DIALOG_ATTRIBUTE);
    putCell(SCREEN_COLUMN + 6, SCREEN_ROW, 'R', DIALOG_ATTRIBUTE);
    clearEntryField(field);
    EXPECT_EQ(screenRowText(SCREEN_ROW, SCREEN_COLUMN - 2, SCREEN_COLUMN + 6), "L       R");
    // Seven cells in the field's attribute, five of the field and two borders, between the
    // untouched markers.
    EXPECT_EQ(screenRowAttributes(SCREEN_ROW, SCREEN_COLUMN - 2, SCREEN_COLUMN + 6),
              (std::vector<uint8_t>{DIALOG_ATTRIBUTE, 15, 15, 15, 15, 15, 15, 15, DIALOG_ATTRIBUTE}));
}

}  // namespace
