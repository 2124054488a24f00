/*
 * Checks the console's windows, cursor and cell functions by writing through them and reading the
 * grid back. Text written with writeString wraps and scrolls inside the current window, while the
 * grid is read in absolute, 1-based screen columns and rows. Tests that depend on a window set it
 * first.
 */
#include "support/screen_test.h"

using namespace brindlex;

namespace {

struct ConsoleTest : ScreenTest {};

}  // namespace

TEST_F(ConsoleTest, WritesWrapAndScrollInsideTheWindow) {
    // Four columns by two rows: abcd and efgh fill it, the h scrolls abcd away, and ijk lands on
    // the bottom row.
    ASSERT_TRUE(setWindow(10, 5, 13, 6));
    setAttribute(0x1F);
    // Filling the last cell scrolls at once, as the frame drawing expects.
    writeString("abcdefghijk");
    EXPECT_EQ(screenRowText(5, 10, 13), "efgh");
    EXPECT_EQ(screenRowText(6, 10, 13), "ijk ");
    EXPECT_EQ(screenRowText(4, 10, 13), "    ");
    EXPECT_EQ(screenRowAttributes(6, 10, 10)[0], 0x1F);
}

TEST_F(ConsoleTest, LineFeedKeepsColumnAndCarriageReturnGoesHome) {
    setWindow(1, 1, 80, 25);
    // The line feed leaves the column at 3, so cd starts there; only the carriage return brings X
    // to column 1.
    writeString("ab\ncd\n\rX");
    EXPECT_EQ(screenRowText(1, 1, 4), "ab  ");
    EXPECT_EQ(screenRowText(2, 1, 4), "  cd");
    EXPECT_EQ(screenRowText(3, 1, 1), "X");
}

TEST_F(ConsoleTest, OffScreenWindowIsRefusedAndTheOldOneStays) {
    setWindow(2, 2, 10, 10);
    // Column 81 is one past the right edge, and columns count from 1, so 0 is refused as well.
    EXPECT_FALSE(setWindow(70, 20, 81, 25));
    EXPECT_FALSE(setWindow(0, 1, 5, 5));
    ConsoleState state = queryConsole();
    EXPECT_EQ(state.window.left, 2);
    EXPECT_EQ(state.window.bottom, 10);
}

TEST_F(ConsoleTest, RepeatCellRunsOnAcrossRowsWithoutMovingTheCursor) {
    setWindow(1, 1, 80, 25);
    moveCursor(79, 1);
    repeatCell('#', 0x70, 4);
    EXPECT_EQ(screenRowText(1, 79, 80), "##");
    EXPECT_EQ(screenRowText(2, 1, 3), "## ");
    EXPECT_EQ(cursorColumn(), 79);
    moveCursor(1, 1);
    // 80 by 25 is 2000 cells, so the run must end exactly on the last one without scrolling.
    repeatCell(0xB0, 0x1F, 2000);
    EXPECT_EQ(screenRowText(25, 80, 80), "\xB0");
}

TEST_F(ConsoleTest, CellsRoundTrip) {
    putCell(5, 5, 'Q', 0x4E);
    // Two cells of two bytes each, character before attribute.
    uint8_t cells[4];
    readCells(5, 5, 6, 5, cells);
    EXPECT_EQ(cells[0], 'Q');
    EXPECT_EQ(cells[1], 0x4E);
    cells[2] = 'Z';
    writeCells(5, 5, 6, 5, cells);
    EXPECT_EQ(screenRowText(5, 5, 6), "QZ");
}

// A row's text and fills stop where the screen does, on either side, and
// never run on to the next row.
TEST_F(ConsoleTest, RowTextAndFillsAreCutAtTheScreensEdges) {
    const struct {
        int column, row;
        int firstShown;  // 0: nothing shows
        const char* shown;
    } cases[] = {
        {-2, 3, 1, "def"},
        {78, 3, 78, "abc"},
        {81, 3, 0, ""},
        {5, 0, 0, ""},
        {5, 26, 0, ""},
    };
    for (const auto& c : cases) {
        for (bool fill : {false, true}) {
            setWindow(1, 1, 80, 25);
            clearWindow();
            if (fill) {
                fillRow(c.column, c.row, 6, Cell{'=', 0x1F});
            } else {
                putRowText(c.column, c.row, "abcdef", 0x1F);
            }
            std::string expected(80 * 25, ' ');
            // Each visible case leaves three cells. For column 78, row 3 the offset is 2 * 80 + 77
            // = 237.
            if (c.firstShown > 0)
                expected.replace((c.row - 1) * 80 + c.firstShown - 1, 3, fill ? std::string("===") : c.shown);
            // The whole screen is compared, so a cell spilled onto a neighbouring row fails too.
            std::string screen;
            for (int row = 1; row <= 25; ++row) screen += screenRowText(row, 1, 80);
            EXPECT_EQ(screen, expected) << c.column << "," << c.row << (fill ? " fill" : " text");
        }
    }
}
