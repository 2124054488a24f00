/*
 * Checks how the bytes of a screen file, with their ANSI sequences, become a grid of 80 by 25
 * characters and attributes, and how the viewer shows such a file and then restores the screen.
 * The rendering tests draw straight into a grid through Rendered and need no screen or file. The
 * viewer tests use a recording screen and a temporary directory, which has to be both the current
 * and the work directory before a file is shown.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "fixture/fixture.h"
#include "packet_session.h"
#include "qwk/screens/screen_viewer.h"
#include "support/work_dir.h"
#include "ui/keys.h"

using namespace brindlex;

namespace {

struct Rendered {
    ScreenGrid grid{};
    explicit Rendered(const std::string& bytes) { renderScreenFile(bytes, grid); }
    // Rows and columns count from 1 and both ends are included. The row comes first here, while
    // attribute() and cellAt take the column first.
    std::string row(int row, int from = 1, int to = 80) const {
        std::string text;
        for (int column = from; column <= to; ++column) text += char(cellAt(grid, column, row).character);
        return text;
    }
    uint8_t attribute(int column, int row) const { return cellAt(grid, column, row).attribute; }
};

TEST(ScreenFileRender, PlainTextStartsTopLeftInLightGrayAndStopsAtCtrlZ) {
    Rendered screen("Hello\r\nWorld\x1A" "Hidden");
    EXPECT_EQ(screen.row(1, 1, 6), "Hello ");
    EXPECT_EQ(screen.row(2, 1, 12), "World       ");
    EXPECT_EQ(screen.attribute(1, 1), 0x07);
    // A cell the text never reached has light gray too, not the zero the grid starts with.
    EXPECT_EQ(screen.attribute(40, 20), 0x07);
}

// ANSI counts red as 1 and blue as 4, the PC attribute the other way round, so 31 gives 4 and 34
// gives 1. Bold adds 8: 1;33 is 6 + 8 = 0x0E. The background sits in the high four bits, where
// blink adds 0x80: 5;41 is 0x80 + 0x40 + 7 = 0xC7.
TEST(ScreenFileRender, SgrColoursMapAnsiOrderToPcOrder) {
    struct Case {
        const char* sequence;
        uint8_t attribute;
    } cases[] = {
        {"\x1b[31m", 0x04},       // red
        {"\x1b[34m", 0x01},       // blue
        {"\x1b[1;33m", 0x0E},     // bold yellow
        {"\x1b[44;37m", 0x17},    // white on blue
        {"\x1b[5;41m", 0xC7},     // blink gives a bright background
        {"\x1b[7m", 0x70},        // reverse
        {"\x1b[1;31m\x1b[0m", 0x07},
        {"\x1b[1;31m\x1b[m", 0x07},
        {"\x1b[92;104m", 0x9A},   // bright colours
        {"\x1b[1;32;22m", 0x02},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.sequence);
        Rendered screen(std::string(each.sequence) + "X");
        // The X stands in the first column, so the sequence itself drew nothing.
        EXPECT_EQ(screen.row(1, 1, 1), "X");
        EXPECT_EQ(screen.attribute(1, 1), each.attribute);
    }
}

TEST(ScreenFileRender, CursorPositionsMovesAndSavedCursor) {
    // Each letter also moves the cursor one column on. B at row 2, column 3 leaves it in column 4;
    // three down puts C at row 5, column 4; two left from column 5 puts D in column 3. F in column
    // 10 leaves column 11 to be saved, which is where H lands after G.
    Rendered screen("\x1b[10;20HA\x1b[2;3fB\x1b[3BC\x1b[2DD\x1b[AE\x1b[5CF\x1b[s\x1b[1;1HG\x1b[uH");
    EXPECT_EQ(screen.row(10, 20, 20), "A");
    EXPECT_EQ(screen.row(2, 3, 3), "B");
    EXPECT_EQ(screen.row(5, 4, 4), "C");
    EXPECT_EQ(screen.row(5, 3, 3), "D");
    EXPECT_EQ(screen.row(4, 4, 4), "E");
    EXPECT_EQ(screen.row(4, 10, 10), "F");
    EXPECT_EQ(screen.row(1, 1, 1), "G");
    EXPECT_EQ(screen.row(4, 11, 11), "H");
    // Moves stop at the edges of the screen.
    Rendered clamped("\x1b[99;70H\x1b[99AY\x1b[30;99H\x1b[3DZ");
    // Row 99 becomes 25, and 99 up from there stops at row 1. Column 99 becomes 80, and three left
    // of it is 77.
    EXPECT_EQ(clamped.row(1, 70, 70), "Y");
    EXPECT_EQ(clamped.row(25, 77, 77), "Z");
}

TEST(ScreenFileRender, ClearScreenAndEraseLineUseTheCurrentColours) {
    Rendered screen("junk\x1b[44m\x1b[2JA\r\nlong line\x1b[1;5H\x1b[K");
    // The A is in the first column although junk had moved the cursor, so clearing the screen also
    // sends it home.
    EXPECT_EQ(screen.row(1, 1, 5), "A    ");
    EXPECT_EQ(screen.attribute(60, 12), 0x17);
    EXPECT_EQ(screen.row(2, 1, 9), "long line");
}

TEST(ScreenFileRender, OtherSequencesAreDroppedAndTheTextWrapsAndScrolls) {
    // The literal is split after the escape because c and D are hex digits and would be read into
    // it.
    Rendered dropped("A\x1b[?25lB\x1b[=7hC\x1b" "cD\x1b]E\x1b(BF\x1b#8G");
    EXPECT_EQ(dropped.row(1, 1, 8), "ABCDEFG ");
    std::string lines;
    for (int i = 1; i <= 26; ++i) lines += "line " + std::to_string(i) + "\r\n";
    Rendered scrolled(lines);
    EXPECT_EQ(scrolled.row(1, 1, 7), "line 3 ");
    EXPECT_EQ(scrolled.row(24, 1, 7), "line 26");
    Rendered wrapped(std::string(85, 'w'));
    EXPECT_EQ(wrapped.row(2, 1, 6), "wwwww ");
    // Control characters other than the line controls show as their glyphs.
    Rendered glyphs("\x01\x10\tX");
    EXPECT_EQ(glyphs.row(1, 1, 2), "\x01\x10");
    EXPECT_EQ(glyphs.row(1, 9, 9), "X");
    // A tab writes blanks in the current colours and wraps at the edge.
    Rendered tabs("A\x1b[41m\t" + std::string(67, 'c') + "\tY");
    EXPECT_EQ(tabs.row(1, 1, 9), "A       c");
    EXPECT_EQ(tabs.attribute(1, 1), 0x07);
    EXPECT_EQ(tabs.attribute(2, 1), 0x47);
    // The letters fill columns 9 to 75. The second tab blanks 76 to 80, and Y starts the next row.
    EXPECT_EQ(tabs.row(1, 75, 80), "c     ");
    EXPECT_EQ(tabs.attribute(80, 1), 0x47);
    EXPECT_EQ(tabs.row(2, 1, 2), "Y ");
}

struct ScreenViewerTest : packet_session::RecordingScreenTest {
    std::string dir, savedCwd;
    void SetUp() override {
        RecordingScreenTest::SetUp();
        char cwd[PATH_MAX];
        savedCwd = getcwd(cwd, sizeof cwd) ? cwd : "/";
        dir = fixture::makeTempDir("brx-viewer");
        ASSERT_EQ(chdir(dir.c_str()), 0);
        useAsWorkDirectory(dir);
        // A mark on the screen behind the viewer; shownRow checks that it is back after the key.
        putCell(40, 12, 'Q', 0x1E);
    }
    void TearDown() override {
        RecordingScreenTest::TearDown();
        // Leaves the temporary directory before it is removed.
        if (chdir(savedCwd.c_str()) != 0) perror("chdir");
        fixture::removeAll(dir);
    }
    // What the viewer showed on a row while it waited for its key.
    std::string shownRow(const char* name, int row) {
        script.seen.clear();
        // The key must be queued before the call, which does not return until it has read one.
        script.queueKey(KEY_ENTER);
        showScreenFile(name);
        EXPECT_TRUE(script.scriptEmpty());
        EXPECT_EQ(getCell(40, 12).character, 'Q') << "the screen is put back";
        EXPECT_EQ(getCell(40, 12).attribute, 0x1E);
        return script.seen.empty() ? std::string() : packet_session::gridRow(script.seen.back(), row);
    }
};

TEST_F(ScreenViewerTest, ShowsTheFileUntilAKeyThenPutsTheScreenBack) {
    ASSERT_TRUE(fixture::writeFile(dir + "/hello", "\x1b[1;33mWelcome!\r\n"));
    // Matched without regard to case, as packet members are.
    EXPECT_EQ(shownRow("HELLO", 1).substr(0, 9), "Welcome! ");
    EXPECT_EQ(cellAt(script.seen.back(), 1, 1).attribute, 0x0E);
}

// The work directory is the inner one. The file outside it exists and can be read, so a path or a
// link leading there would show its text if the name were simply opened. Both get the same message
// as a missing or empty name.
TEST_F(ScreenViewerTest, OnlyPlainNamesOfFilesInTheWorkDirectoryAreShown) {
    ASSERT_TRUE(fixture::writeFile(dir + "/secret", "outside\r\n"));
    ASSERT_EQ(mkdir((dir + "/sub").c_str(), 0700), 0);
    ASSERT_EQ(chdir((dir + "/sub").c_str()), 0);
    useAsWorkDirectory(dir + "/sub");
    ASSERT_EQ(symlink("../secret", "LINKED"), 0);
    for (const char* name : {"../secret", "LINKED", "MISSING", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(shownRow(name, 1).substr(0, 14), "File not found");
    }
}

}  // namespace
