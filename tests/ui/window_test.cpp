/*
 * Opens, closes and fills text windows on a grid of character and attribute cells, then reads the
 * grid back to see what was drawn. A test builds a window description with makeWindow, adds a
 * title with giveTitle where needed, opens it and compares screen rows, attributes or a whole
 * saved grid. Coordinates start at 1 and include both ends, so columns 11-30 are 20 cells wide.
 * Closing has to undo opening cell by cell, which is why whole grids are copied before a window
 * opens. The last two tests write text and cells directly, without a window.
 */
#include <cstring>

#include "support/screen_test.h"
#include "ui/window.h"

using namespace brindlex;

namespace {

struct WindowTest : ScreenTest {
    // A screen where every cell differs from its neighbours in both bytes.
    void paintPattern() {
        // Moving one column adds 1 to the letter and 3 to the attribute; moving one row adds 7 and
        // 16. Cell (1,1) gets 'I' with 0x13 and its right neighbour 'J' with 0x16, so a cell
        // restored one place off shows up.
        for (int row = 1; row <= SCREEN_ROWS; ++row)
            for (int column = 1; column <= SCREEN_COLUMNS; ++column)
                putCell(column, row, static_cast<uint8_t>('A' + (row * 7 + column) % 26),
                        static_cast<uint8_t>((row * 16 + column * 3) % 256));
    }
    // Compares characters and attributes only. The cursor, the console window and the current
    // attribute are not part of it, so tests that care about those ask for them separately.
    bool screenEquals(const ScreenGrid& before) {
        return std::memcmp(before.cells, console().grid.cells, sizeof before.cells) == 0;
    }
};

// The empty braces initialise the members not set here, which giveTitle relies on. Foreground 0 on
// background 7 makes the attribute 0x70 that later tests expect wherever no other colour was asked
// for.
TextWindow makeWindow(int left, int top, int right, int bottom, int frame, int shadow) {
    TextWindow window{};
    window.left = static_cast<int16_t>(left);
    window.top = static_cast<int16_t>(top);
    window.right = static_cast<int16_t>(right);
    window.bottom = static_cast<int16_t>(bottom);
    window.foreground = 0;
    window.background = 7;
    window.frameStyle = static_cast<int16_t>(frame);
    window.hasShadow = static_cast<int16_t>(shadow);
    return window;
}

// strncpy may fill all but the last byte of the title and never writes that last byte, so the
// window must come in with a zero there, as makeWindow delivers it.
void giveTitle(WindowHead& window, const char* title, int placement, int attribute) {
    std::strncpy(window.title, title, sizeof window.title - 1);
    window.titlePlacement = static_cast<int16_t>(placement);
    window.titleAttribute = static_cast<int16_t>(attribute);
    window.hasTitle = 1;
}

// The shadow reaches two columns right of the window and one row below it. The 1,1-78,24 case is
// therefore the largest shadowed window that fits: 78 + 2 = 80 and 24 + 1 = 25. Others touch the
// last corner without a shadow or are a single row high.
TEST_F(WindowTest, ClosingPutsBackEveryCellShadowIncluded) {
    struct Case {
        int left, top, right, bottom, frame, shadow;
    } cases[] = {
        {10, 5, 40, 12, FRAME_NONE, 1},  {1, 1, 78, 24, FRAME_SINGLE, 1}, {60, 20, 80, 25, FRAME_DOUBLE, 0},
        {30, 10, 32, 11, FRAME_BLOCK, 1}, {1, 25, 80, 25, FRAME_NONE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << "," << c.top << " frame " << c.frame);
        paintPattern();
        ScreenGrid before = console().grid;
        TextWindow window = makeWindow(c.left, c.top, c.right, c.bottom, c.frame, c.shadow);
        giveTitle(window, "Hi", TITLE_BAR, 0x1F);
        ASSERT_TRUE(openWindow(window));
        // Without this check, an openWindow that drew nothing would pass the comparison after
        // closing as well.
        EXPECT_FALSE(screenEquals(before));
        closeWindow(window);
        EXPECT_TRUE(screenEquals(before));
    }
}

TEST_F(WindowTest, NestedWindowsClosedInReverseOrderRestoreTheScreen) {
    paintPattern();
    ScreenGrid before = console().grid;
    TextWindow outer = makeWindow(5, 3, 50, 15, FRAME_DOUBLE, 1);
    // The inner window covers part of the outer one and of its shadow, so what lies beneath it
    // includes cells the outer window drew. Closing the inner one first must bring those back, and
    // only then can the outer one restore the pattern.
    TextWindow inner = makeWindow(40, 10, 70, 20, FRAME_SINGLE, 1);
    ASSERT_TRUE(openWindow(outer));
    ScreenGrid withOuter = console().grid;
    ASSERT_TRUE(openWindow(inner));
    closeWindow(inner);
    EXPECT_TRUE(screenEquals(withOuter));
    closeWindow(outer);
    EXPECT_TRUE(screenEquals(before));
}

TEST_F(WindowTest, OpenLeavesTheRectangleAsConsoleWindowAndTheAttributeAsItWas) {
    setAttribute(0x4E);
    TextWindow window = makeWindow(20, 8, 50, 14, FRAME_SINGLE, 1);
    ASSERT_TRUE(openWindow(window));
    ConsoleState state = queryConsole();
    EXPECT_EQ(state.window.left, 20);
    EXPECT_EQ(state.window.top, 8);
    EXPECT_EQ(state.window.right, 50);
    EXPECT_EQ(state.window.bottom, 14);
    EXPECT_EQ(state.attribute, 0x4E);
    EXPECT_EQ(mouseState().pointerVisible, 0);
}

// A refusal must leave the grid and the console window alone. The limits are tight: 79 + 2 is
// column 81, 25 + 1 is row 26, and a frame on columns 10-11 leaves no column inside.
TEST_F(WindowTest, WindowsThatDoNotFitAreRefusedAndDrawNothing) {
    TextWindow cases[] = {
        makeWindow(60, 5, 79, 10, FRAME_SINGLE, 1),  // shadow past column 80
        makeWindow(10, 20, 30, 25, FRAME_SINGLE, 1), // shadow past row 25
        makeWindow(0, 5, 10, 10, FRAME_NONE, 0),     // off the left edge
        makeWindow(10, 5, 11, 10, FRAME_SINGLE, 0),  // too narrow for a frame
        makeWindow(10, 5, 8, 10, FRAME_NONE, 0),     // right of left
    };
    for (TextWindow& window : cases) {
        SCOPED_TRACE(testing::Message() << window.left << "," << window.top << "-" << window.right << ","
                                        << window.bottom);
        paintPattern();
        // A small console window that none of the cases would set, so that a left edge still at 3
        // shows the refused call did not move it.
        setWindow(3, 3, 9, 9);
        ScreenGrid before = console().grid;
        // With text present, a refusal that drew no frame but still wrote the message would change
        // the grid.
        window.hasText = 1;
        std::strcpy(window.text, "text");
        EXPECT_FALSE(openMessageWindow(window));
        EXPECT_TRUE(screenEquals(before));
        EXPECT_EQ(queryConsole().window.left, 3);
        // Closing a window that was refused has to do nothing; restoring cells that were never
        // saved would spoil the pattern.
        closeWindow(window);
        EXPECT_TRUE(screenEquals(before));
    }
}

TEST_F(WindowTest, ShadowDarkensColoursAndKeepsCharacters) {
    // Window 10..19 x 5..8: right strip columns 20-21 rows 6-8, bottom strip
    // row 9 columns 12-21.
    const struct {
        uint8_t before, after;
    } shades[] = {{0x1D, 0x05}, {0x78, 0x08}, {0xFF, 0x07}, {0x09, 0x01}, {0x47, 0x07}, {0x80, 0x00}};
    // The background turns black and a foreground above 8 loses its bright bit: 0x1D has
    // foreground 13, which becomes 5. Foregrounds 0 to 7 stay, and so does 8, since 8 without its
    // bright bit would be black on black.
    for (const auto& shade : shades) {
        // The cast makes the trace print a number; a uint8_t would print as a character.
        SCOPED_TRACE(int(shade.before));
        // Covers the window, its shadow and a margin of one cell around both, so the cells just
        // outside the strips have a known attribute too.
        for (int row = 4; row <= 10; ++row)
            for (int column = 9; column <= 22; ++column) putCell(column, row, 'x', shade.before);
        TextWindow window = makeWindow(10, 5, 19, 8, FRAME_SINGLE, 1);
        ASSERT_TRUE(openWindow(window));
        for (int row = 6; row <= 8; ++row) EXPECT_EQ(screenRowAttributes(row, 20, 21), std::vector<uint8_t>(2, shade.after));
        EXPECT_EQ(screenRowAttributes(9, 12, 21), std::vector<uint8_t>(10, shade.after));
        EXPECT_EQ(screenRowText(9, 12, 21), "xxxxxxxxxx");
        EXPECT_EQ(screenRowText(7, 20, 21), "xx");
        // Just outside the strips nothing changes.
        EXPECT_EQ(screenRowAttributes(5, 20, 21), std::vector<uint8_t>(2, shade.before));
        EXPECT_EQ(screenRowAttributes(9, 10, 11), std::vector<uint8_t>(2, shade.before));
        EXPECT_EQ(screenRowAttributes(8, 22, 22)[0], shade.before);
        closeWindow(window);
    }
}

TEST_F(WindowTest, EachFrameStyleDrawsItsEightCharacters) {
    const char* rows[] = {
        "\xDA\xC4\xC4\xBF\xB3\xB3\xC0\xD9", "\xC9\xCD\xCD\xBB\xBA\xBA\xC8\xBC", "\xD6\xC4\xC4\xB7\xBA\xBA\xD3\xBD",
        "\xD5\xCD\xCD\xB8\xB3\xB3\xD4\xBE", "\xDB\xDF\xDC\xDB\xDB\xDB\xDB\xDB",
    };
    for (int style = FRAME_SINGLE; style <= FRAME_BLOCK; ++style) {
        SCOPED_TRACE(style);
        // The rows follow the order of the style constants, counting from FRAME_SINGLE as 1.
        // Within a row come top left, top edge, bottom edge, top right, left side, right side,
        // bottom left and bottom right. The two edges are separate entries because the last style
        // uses 0xDF above and 0xDC below.
        const char* c = rows[style - 1];
        EXPECT_EQ(std::memcmp(frameCharacters(style), c, 8), 0);
        // In the last screen corner, where a console write would scroll.
        putCell(75, 22, 'k', 0x07);
        TextWindow window = makeWindow(75, 23, 80, 25, style, 0);
        window.foreground = 14;
        window.background = 1;
        ASSERT_TRUE(openWindow(window));
        EXPECT_EQ(screenRowText(23, 75, 80), std::string() + c[0] + c[1] + c[1] + c[1] + c[1] + c[3]);
        EXPECT_EQ(screenRowText(24, 75, 80), std::string() + c[4] + "    " + c[5]);
        EXPECT_EQ(screenRowText(25, 75, 80), std::string() + c[6] + c[2] + c[2] + c[2] + c[2] + c[7]);
        EXPECT_EQ(screenRowAttributes(25, 75, 80), std::vector<uint8_t>(6, 0x1E));
        // The 'k' sits directly above the window. If drawing the last cell at 80,25 scrolled the
        // screen, the letter would move up and the frame's top row would take its place.
        EXPECT_EQ(screenRowText(22, 75, 75), "k");
        closeWindow(window);
    }
}

TEST_F(WindowTest, TitlesAreCentredOnTheirRowOrNotDrawnWhenTooLong) {
    // Windows of width 20 at columns 11-30, rows 5-9.
    const struct {
        int frame, placement;
        const char* title;
        int row;
        const char* expected;
    } cases[] = {
        {FRAME_SINGLE, TITLE_TOP, "Open", 5, "\xDA\xC4\xC4\xC4\xC4\xC4\xC4 Open \xC4\xC4\xC4\xC4\xC4\xC4\xBF"},
        {FRAME_SINGLE, TITLE_BOTTOM, "Ab", 9, "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4 Ab \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9"},
        {FRAME_SINGLE, TITLE_BAR, "Open", 5, "        Open        "},
        {FRAME_NONE, TITLE_BAR, "Seventeen letters", 5, "  Seventeen letters "},
        // Length 18 = W - 2: neither title nor bar.
        {FRAME_SINGLE, TITLE_BAR, "Eighteen letters!!", 5, "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF"},
        {FRAME_SINGLE, 0, "Open", 5, "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        TextWindow window = makeWindow(11, 5, 30, 9, c.frame, 0);
        giveTitle(window, c.title, c.placement, 0x4F);
        ASSERT_TRUE(openWindow(window));
        EXPECT_EQ(screenRowText(c.row, 11, 30), c.expected);
        bool drawn = std::strlen(c.title) < 18 && c.placement != 0;
        bool bar = drawn && c.placement == TITLE_BAR;
        // A bar colours the whole row, so even its first cell has the title's attribute. With
        // another placement, or a title not drawn, that cell keeps the window's 0x70.
        EXPECT_EQ(screenRowAttributes(c.row, 11, 11)[0], bar ? 0x4F : 0x70);
        // The column of the title's first letter, not of its middle. "Open" has 4 letters: 11 +
        // (19 - 2) / 2 = 19, after the corner, six line characters and a space. The integer
        // division rounds down, so "Seventeen letters" starts at 11 + 4 / 2 = 13.
        int centre = 11 + (19 - (int(std::strlen(c.title)) - 2)) / 2;
        if (drawn) {
            EXPECT_EQ(screenRowAttributes(c.row, centre, centre)[0], 0x4F);
        }
        closeWindow(window);
    }
}

TEST_F(WindowTest, TitleAttributeZeroBecomesTheWindowAttribute) {
    TextWindow window = makeWindow(11, 5, 30, 9, FRAME_NONE, 0);
    window.foreground = 15;
    window.background = 3;
    giveTitle(window, "Mail", TITLE_BAR, 0);
    ASSERT_TRUE(openWindow(window));
    // openWindow stores the attribute it chose back into the caller's window: background 3 and
    // foreground 15 give 0x3F.
    EXPECT_EQ(window.titleAttribute, 0x3F);
    EXPECT_EQ(screenRowAttributes(5, 11, 30), std::vector<uint8_t>(20, 0x3F));
}

TEST_F(WindowTest, MessageTextWrapsAndScrollsInsideTheInnerArea) {
    // Inner area: columns 12-18, rows 6-8.
    TextWindow window = makeWindow(10, 5, 20, 9, FRAME_SINGLE, 0);
    giveTitle(window, "T", TITLE_TOP, 0);
    window.hasText = 1;
    window.textColor = 4;
    // The inner area is 7 columns by 3 rows, but the text makes six lines, as "fivesixseven"
    // breaks after its seventh letter. The first three scroll away and "four", "fivesix" and
    // "seven" remain.
    std::strcpy(window.text, "one\n\rtwo\n\rthree\n\rfour\n\rfivesixseven");
    ASSERT_TRUE(openMessageWindow(window));
    EXPECT_EQ(screenRowText(5, 10, 20), "\xDA\xC4\xC4\xC4 T \xC4\xC4\xC4\xBF");
    EXPECT_EQ(screenRowText(6, 10, 20), "\xB3 four    \xB3");
    EXPECT_EQ(screenRowText(7, 10, 20), "\xB3 fivesix \xB3");
    EXPECT_EQ(screenRowText(8, 10, 20), "\xB3 seven   \xB3");
    EXPECT_EQ(screenRowText(9, 10, 20), "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
    // Text colour 4 goes on the window's background 7, giving 0x74. Column 11, the blank between
    // frame and text, keeps 0x70.
    EXPECT_EQ(screenRowAttributes(7, 12, 12)[0], 0x74);
    EXPECT_EQ(screenRowAttributes(7, 11, 11)[0], 0x70);
    // Afterwards the console window is the full rectangle again, not the inner area used for the
    // text.
    EXPECT_EQ(queryConsole().window.left, 10);
    EXPECT_EQ(queryConsole().window.bottom, 9);
}

TEST_F(WindowTest, PutTextAtEndsInTheLastCellWithoutScrolling) {
    putCell(1, 1, 'k', 0x07);
    setWindow(5, 5, 30, 10);
    setAttribute(0x1E);
    // Row comes before column here, the reverse of putCell. Both count from the screen's corner,
    // so row 25 is reachable although the console window ends at row 10. Six letters from column
    // 75 end in column 80.
    putTextAt("ABCDEF", 25, 75, 0x4F);
    EXPECT_EQ(screenRowText(25, 75, 80), "ABCDEF");
    EXPECT_EQ(screenRowAttributes(25, 80, 80)[0], 0x4F);
    EXPECT_EQ(screenRowText(1, 1, 1), "k");
    EXPECT_EQ(queryConsole().window.left, 5);
    EXPECT_EQ(currentAttribute(), 0x1E);
    putTextAt("xy", 6, 8, 0x07);
    // The cursor is counted within the console window: the text ends before screen column 10, and
    // 10 - 5 + 1 = 6. Row 6 becomes 6 - 5 + 1 = 2.
    EXPECT_EQ(cursorColumn(), 6);
    EXPECT_EQ(cursorRow(), 2);
}

TEST_F(WindowTest, FillCellsRepeatsFromAPlaceInTheConsoleWindow) {
    setWindow(10, 5, 30, 10);
    // The arguments are character, foreground, background, column, row and count. Column 3 and row
    // 2 count from the console window's corner at 10,5, so the four cells are columns 12-15 of
    // screen row 6.
    fillCells(0xB0, 14, 1, 3, 2, 4);
    EXPECT_EQ(screenRowText(6, 11, 17), " \xB0\xB0\xB0\xB0  ");
    EXPECT_EQ(screenRowAttributes(6, 12, 12)[0], 0x1E);
}

}  // namespace
