/*
 * Checks the bytes encodeScreen sends by replaying them on a small simulated terminal and looking
 * at the resulting cells. A null second grid asks for a full redraw; otherwise only the
 * differences from that grid are sent, and the outcome has to match a full redraw of the new one.
 * Other tests compare exact bytes for cursor and colour changes, read the profile from the
 * environment, and check the notice for a small window. Grid cells hold a code page 437 byte and a
 * PC attribute, which the profile turns into UTF-8 or ASCII and terminal colours.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "services/cp437.h"
#include "support/scoped_environment.h"
#include "ui/terminal_backend.h"

using namespace brindlex;

namespace {

// Just enough of a terminal to replay what the encoder sends: cursor
// moves, colours, clearing and UTF-8 text. Any other control byte fails.
struct MiniTerminal {
    struct Style {
        int foreground = 0, background = 0;  // SGR colour codes; 0 for the default
        bool bold = false, reverse = false;
        bool operator==(const Style&) const = default;
    };
    struct Shown {
        std::string glyph = " ";
        Style style;
    };
    // The array counts from 0 but row and column count from 1 as in cursor sequences, so put
    // subtracts one from each.
    Shown cells[SCREEN_ROWS][SCREEN_COLUMNS];
    int row = 1, column = 1;
    Style style;
    bool cursorVisible = true;
    // Positions written since the last clear, counted from 1. Being a set, it counts a cell once
    // however often it is sent.
    std::set<std::pair<int, int>> written;

    // Returns nothing because the ASSERT macros leave a function by a plain return, which works
    // only in a void one. The same goes for the other members that use them.
    void play(const std::string& bytes) {
        for (size_t i = 0; i < bytes.size();) {
            unsigned char byte = static_cast<unsigned char>(bytes[i]);
            if (byte == 0x1B) {
                ASSERT_LT(i + 1, bytes.size());
                ASSERT_EQ(bytes[i + 1], '[') << "only CSI sequences are sent";
                size_t end = i + 2;
                while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
                ASSERT_LT(end, bytes.size());
                // For "\x1b[8;17H" this passes "8;17" and 'H'. The final byte is the first one
                // from 0x40 to 0x7E after the bracket.
                control(bytes.substr(i + 2, end - i - 2), bytes[end]);
                i = end + 1;
            } else if (byte == '\r') {
                column = 1, ++i;
            } else if (byte == '\n') {
                // A line feed keeps the column, as on a terminal in raw mode, so going to the
                // start of the next line takes a carriage return as well.
                ++row, ++i;
            } else {
                ASSERT_GE(byte, 0x20) << "raw control byte " << int(byte);
                ASSERT_NE(byte, 0x7F);
                // The lead byte tells the length of a UTF-8 character: 0xE2 starts three bytes,
                // which together fill one cell.
                size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
                put(bytes.substr(i, length));
                i += length;
            }
        }
    }

    void put(const std::string& glyph) {
        // After the last column the position is 81 and does not wrap. That is allowed until
        // something is written there, so the encoder must place the cursor before it goes on in
        // the next row.
        ASSERT_TRUE(row >= 1 && row <= SCREEN_ROWS && column >= 1 && column <= SCREEN_COLUMNS)
            << "text outside the screen at " << row << "," << column;
        cells[row - 1][column - 1] = Shown{glyph, style};
        written.insert({row, column});
        ++column;
    }

    void applySgr(int code) {
        if (code == 0) style = Style{};
        if (code == 1) style.bold = true;
        if (code == 7) style.reverse = true;
        if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) style.foreground = code;
        if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107)) style.background = code;
        // Codes outside the expected set fail, blink (5) among them, since a PC attribute's top
        // bit is to be shown as a bright background.
        ASSERT_TRUE(code <= 1 || code == 7 || (code >= 30 && code <= 47) || code >= 90) << "SGR " << code;
    }

    void control(const std::string& parameters, char final) {
        if (final == 'H') {
            // The defaults stand when the sequence has no numbers, so a bare "\x1b[H" goes to the
            // top left.
            int r = 1, c = 1;
            std::sscanf(parameters.c_str(), "%d;%d", &r, &c);
            row = r, column = c;
        } else if (final == 'm') {
            // The test is <= so that empty parameters still make one pass, where atoi gives 0, a
            // reset. For "0;97;44" the starts are 0, 2 and 5, and 8 ends the loop.
            for (size_t start = 0; start <= parameters.size();) {
                size_t end = parameters.find(';', start);
                if (end == std::string::npos) end = parameters.size();
                applySgr(std::atoi(parameters.substr(start, end - start).c_str()));
                start = end + 1;
            }
        } else if (final == 'J') {
            // Cleared cells take the style in force at that moment, so a redraw that cleared
            // before resetting the colours would leave them behind.
            for (auto& line : cells)
                for (Shown& cell : line) cell = Shown{" ", style};
        } else if (parameters == "?25" && (final == 'h' || final == 'l')) {
            cursorVisible = final == 'h';
        }
    }
};

// The colours a full redraw leaves on a cell are the reference: a terminal
// brought up to date by changes must look the same, cell for cell.
void expectSameScreen(const MiniTerminal& updated, const ScreenGrid& grid, const OutputProfile& profile) {
    MiniTerminal fresh;
    fresh.play(encodeScreen(grid, nullptr, profile));
    for (int row = 0; row < SCREEN_ROWS; ++row)
        for (int column = 0; column < SCREEN_COLUMNS; ++column) {
            const auto& a = updated.cells[row][column];
            const auto& b = fresh.cells[row][column];
            ASSERT_EQ(a.glyph, b.glyph) << "at row " << row + 1 << " column " << column + 1;
            // Styles must agree on blanks too, where a wrong foreground or bold could not be seen.
            ASSERT_TRUE(a.style == b.style) << "at row " << row + 1 << " column " << column + 1;
        }
}

// A shaded background with a menu row in other colours, so that updates run against cells that are
// not blank. The cursor is hidden, which keeps cursor bytes out of the updates.
ScreenGrid desktopGrid() {
    ScreenGrid grid{};
    for (auto& line : grid.cells)
        for (Cell& cell : line) cell = Cell{0xB0, 0x17};
    for (Cell& cell : grid.cells[0]) cell = Cell{' ', 0x70};
    std::memcpy(&grid.cells[0][2], "File", 4);
    grid.cursorShape = CURSOR_HIDDEN;
    grid.cursorColumn = 1;
    grid.cursorRow = 1;
    return grid;
}

// Row and column count from 1, and cellAt takes the column first. The text is code page bytes
// rather than UTF-8 and ends at the first 0, so a cell of 0 cannot be written this way.
void writeText(ScreenGrid& grid, int row, int column, const char* text, uint8_t attribute) {
    for (int i = 0; text[i] != 0; ++i) cellAt(grid, column + i, row) = Cell{static_cast<uint8_t>(text[i]), attribute};
}

const OutputProfile utf8Profile = standardProfile(256, true);

TEST(TerminalOutput, FullRedrawShowsEveryCellOnACleanScreen) {
    ScreenGrid grid = desktopGrid();
    MiniTerminal terminal;
    std::string bytes = encodeScreen(grid, nullptr, utf8Profile);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix:
    // reset, home, then clear, with the reset first because clearing uses the current colours.
    EXPECT_EQ(bytes.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
    terminal.play(bytes);
    EXPECT_EQ(terminal.written.size(), size_t(SCREEN_CELLS));
    EXPECT_EQ(terminal.cells[0][2].glyph, "F");
    EXPECT_EQ(terminal.cells[5][40].glyph, "\u2591");
    EXPECT_FALSE(terminal.cursorVisible);
}

TEST(TerminalOutput, UnchangedGridSendsNothing) {
    ScreenGrid grid = desktopGrid();
    EXPECT_EQ(encodeScreen(grid, &grid, utf8Profile), "");
    grid.cursorShape = CURSOR_NORMAL;
    // The grid is compared with itself, so a visible cursor sends nothing either as long as it has
    // not changed.
    EXPECT_EQ(encodeScreen(grid, &grid, utf8Profile), "");
}

TEST(TerminalOutput, OneLineChangeSendsOnlyThatLinesCells) {
    ScreenGrid before = desktopGrid();
    ScreenGrid after = before;
    writeText(after, 12, 10, "Conference 7 of 12: 143 messages, 12 new", 0x1E);
    writeText(after, 12, 60, "ok", 0x17);
    writeText(after, 12, 64, "x", 0x17);  // a short gap in the same colour is sent again
    MiniTerminal terminal;
    terminal.play(encodeScreen(before, nullptr, utf8Profile));
    // Forgets the first redraw, so that the loop below sees only what the update wrote.
    terminal.written.clear();
    std::string bytes = encodeScreen(after, &before, utf8Profile);
    terminal.play(bytes);
    for (auto [row, column] : terminal.written) EXPECT_EQ(row, 12) << "column " << column;
    EXPECT_LT(bytes.size(), 300u);
    // Columns 62 and 63 lie between the two texts. Sending their shade glyphs again takes 2 x 3 =
    // 6 bytes, while this cursor move would take 8.
    EXPECT_EQ(bytes.find("\x1b[12;64H"), std::string::npos);
    expectSameScreen(terminal, after, utf8Profile);
}

TEST(TerminalOutput, ChangesAllOverTheScreenMatchAFullRedraw) {
    // Covers 256 colours with UTF-8, 8 colours with UTF-8, and no colours with ASCII.
    for (const OutputProfile& profile : {utf8Profile, standardProfile(8, true), standardProfile(0, false)}) {
        ScreenGrid before = desktopGrid();
        ScreenGrid after = before;
        writeText(after, 1, 79, "AB", 0x4E);  // the last cells of a row
        writeText(after, 2, 1, "CD", 0xCF);   // and the first of the next
        writeText(after, 25, 80, "Z", 0x8F);  // bottom right, bright background
        writeText(after, 9, 30, "\xc9\xcd\xcd\xbb", 0x1F);
        // The two cells since the corner on column 33 keep the background's 0x17, a gap in another
        // colour than the text around it.
        writeText(after, 9, 36, "\xba", 0x1F);
        MiniTerminal terminal;
        terminal.play(encodeScreen(before, nullptr, profile));
        terminal.play(encodeScreen(after, &before, profile));
        expectSameScreen(terminal, after, profile);
    }
}

// Text over text, as paging makes it: stretches of new cells in which
// some happen to equal the old ones, next to cells in other colours.
TEST(TerminalOutput, ScatteredChangesMatchAFullRedraw) {
    // The fixed seed gives the same 300 rounds each time, so a failure can be repeated.
    std::mt19937 random(18);
    // Few characters and attributes make it likely that a new cell equals the old one, which
    // leaves holes inside a changed stretch.
    const uint8_t characters[] = {' ', 'e', 'a', 't', 0xB0, 0xC4};
    const uint8_t attributes[] = {0x17, 0x1F, 0x70};
    auto any = [&](const auto& choices) { return choices[random() % std::size(choices)]; };
    for (int round = 0; round < 300; ++round) {
        const OutputProfile& profile = round % 2 ? utf8Profile : standardProfile(8, false);
        ScreenGrid before{};
        for (auto& line : before.cells)
            for (Cell& cell : line) cell = Cell{any(characters), any(attributes)};
        ScreenGrid after = before;
        for (int change = 0; change < 12; ++change) {
            int row = static_cast<int>(random() % SCREEN_ROWS);
            // Two rounds in three give a whole stretch this attribute; in the third each cell
            // draws its own, so the colour can change from cell to cell.
            uint8_t attribute = any(attributes);
            // A stretch is 0 to 39 cells long and is cut off at the right edge, never carried into
            // the next row.
            for (int column = static_cast<int>(random() % SCREEN_COLUMNS), end = column + static_cast<int>(random() % 40);
                 column < SCREEN_COLUMNS && column < end; ++column)
                after.cells[row][column] = Cell{any(characters), round % 3 ? attribute : any(attributes)};
        }
        MiniTerminal terminal;
        terminal.play(encodeScreen(before, nullptr, profile));
        terminal.play(encodeScreen(after, &before, profile));
        expectSameScreen(terminal, after, profile);
    }
}

TEST(TerminalOutput, GridContentNeverReachesTheTerminalRaw) {
    ScreenGrid before = desktopGrid();
    ScreenGrid after = before;
    writeText(after, 5, 1, "\x1b[2J\x1b]0;owned\x07\r\n\x9b", 0x07);
    // Must be an update: a full redraw sends a clear of its own, and the search for one below
    // would find it.
    std::string bytes = encodeScreen(after, &before, utf8Profile);
    EXPECT_EQ(bytes.find("\x1b[2J"), std::string::npos);
    EXPECT_EQ(bytes.find('\x07'), std::string::npos);
    MiniTerminal terminal;
    terminal.play(encodeScreen(before, nullptr, utf8Profile));
    terminal.play(bytes);
    EXPECT_EQ(terminal.cells[4][0].glyph, "\u2190");   // ESC
    EXPECT_EQ(terminal.cells[4][1].glyph, "[");
    EXPECT_EQ(terminal.cells[4][13].glyph, "\u2022");  // BEL
    EXPECT_EQ(terminal.cells[4][14].glyph, "\u266A");  // CR
    EXPECT_EQ(terminal.cells[4][15].glyph, "\u25D9");  // LF
    EXPECT_EQ(terminal.cells[4][16].glyph, "\u00A2");  // 0x9B, a CSI in Latin-1
}

TEST(TerminalOutput, LookAlikesWithoutUtf8) {
    ScreenGrid grid = desktopGrid();
    writeText(grid, 3, 1, "\xc9\xcd\xbb\xb3\x1b", 0x1F);
    std::string bytes = encodeScreen(grid, nullptr, standardProfile(8, false));
    // Read as unsigned because plain char can be signed, and then bytes from 0x80 up would be
    // negative and pass the comparison.
    for (unsigned char byte : bytes) ASSERT_LT(byte, 0x80);
    MiniTerminal terminal;
    terminal.play(bytes);
    EXPECT_EQ(terminal.cells[2][0].glyph + terminal.cells[2][1].glyph + terminal.cells[2][2].glyph +
                  terminal.cells[2][3].glyph + terminal.cells[2][4].glyph,
              "+=+|<");
    EXPECT_EQ(terminal.cells[3][0].glyph, "#");
}

TEST(TerminalOutput, CursorFollowsTheGrid) {
    ScreenGrid hidden = desktopGrid();
    ScreenGrid shown = hidden;
    shown.cursorShape = CURSOR_NORMAL;
    shown.cursorColumn = 17;
    shown.cursorRow = 8;
    // The place is sent before the cursor is shown, row first. A later move sends the place alone,
    // and hiding sends no place at all although the grid's cursor is now elsewhere.
    EXPECT_EQ(encodeScreen(shown, &hidden, utf8Profile), "\x1b[8;17H\x1b[?25h");
    ScreenGrid moved = shown;
    moved.cursorColumn = 18;
    EXPECT_EQ(encodeScreen(moved, &shown, utf8Profile), "\x1b[8;18H");
    EXPECT_EQ(encodeScreen(hidden, &moved, utf8Profile), "\x1b[?25l");
}

struct AttributeCase {
    // The attribute the terminal already has, or -1 when it is unknown and everything must be sent
    // after a reset; an int so that -1 fits beside the 256 attributes.
    int shown;
    uint8_t attribute;
    int colors;
    const char* expected;
};

TEST(TerminalOutput, AttributesBecomeTerminalColours) {
    // PC colours have blue as bit 0 and red as bit 2, terminals the other way round. In 0x4E the
    // background 4, red, becomes 41, and the foreground 14, bright 6, becomes bright 3, which is
    // 93.
    const AttributeCase cases[] = {
        {-1, 0x1F, 256, "\x1b[0;97;44m"},   // bright white on blue: red and blue swap
        {-1, 0x4E, 16, "\x1b[0;93;41m"},    // yellow on red
        {-1, 0x06, 16, "\x1b[0;33;40m"},    // brown
        {-1, 0xC0, 16, "\x1b[0;30;101m"},   // bit 7: bright background, never blink
        {-1, 0x1F, 8, "\x1b[0;1;37;44m"},   // bright foreground as bold
        {-1, 0xC0, 8, "\x1b[0;30;41m"},     // bright background as its dark twin
        {0x17, 0x1F, 256, "\x1b[97m"},      // only what changes
        {0x17, 0x47, 256, "\x1b[41m"},
        {0x17, 0x17, 256, ""},
        {0x17, 0x1F, 8, "\x1b[1m"},
        {0x1F, 0x17, 8, "\x1b[0;37;44m"},   // bold ends only with a reset
        {0x1F, 0x1E, 8, "\x1b[33m"},
        {-1, 0x70, 0, "\x1b[0;7m"},         // no colours: a coloured background is reverse
        {0x70, 0x30, 0, ""},
        {-1, 0x0F, 0, "\x1b[0;1m"},
    };
    for (const AttributeCase& c : cases) {
        std::string out;
        appendAttribute(out, c.shown, c.attribute, c.colors);
        EXPECT_EQ(out, c.expected) << std::hex << c.shown << " -> " << int(c.attribute) << " with " << std::dec
                                   << c.colors;
    }
}

TEST(TerminalProfile, TheLocaleAndTheTerminalsEntryDecide) {
    const struct {
        const char* term;
        const char* locale;
        bool utf8;
        int colors;
    } cases[] = {
        {"xterm-256color", "C.UTF-8", true, 256},
        {"linux", "C.UTF-8", true, 8},
        {"tmux", "C", false, 8},  // tmux, screen and ansi have no line wrap switch in their entries
        {"screen", "POSIX", false, 8},
        {"ansi", "C", false, 8},
        {"xterm", "xx_XX.UTF-8", true, 8},  // a locale that is not installed
        {"xterm", "xx_XX.ISO-8859-1", false, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.term << " " << c.locale);
        ScopedEnvironment term("TERM", c.term);
        // LC_ALL outranks LANG and LC_CTYPE, so the locale settings of the machine running the
        // test do not count.
        ScopedEnvironment locale("LC_ALL", c.locale);
        OutputProfile profile = loadOutputProfile();
        EXPECT_EQ(profile.utf8, c.utf8);
        EXPECT_EQ(profile.colors, c.colors);
        // The same switches are expected for the terminals whose entries lack them, so the profile
        // has to fill them in.
        EXPECT_EQ(profile.wrapOff, "\x1b[?7l");
        EXPECT_EQ(profile.wrapOn, "\x1b[?7h");
    }
}

TEST(TerminalOutput, SizeNoticeFitsASmallWindow) {
    MiniTerminal terminal;
    terminal.play(sizeNotice(utf8Profile, 20, 10));
    std::string text;
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < SCREEN_COLUMNS; ++column) {
            // Beyond the 20 columns of the window nothing may be written, since no line can count
            // on being wrapped or cut there.
            if (column >= 20) {
                EXPECT_EQ(terminal.cells[row][column].glyph, " ");
            }
            text += terminal.cells[row][column].glyph;
        }
    }
    // Each row adds 80 cells to the text, so a phrase is found only if it stands whole on one
    // line; broken across two, it would have at least 60 blanks in the middle.
    EXPECT_NE(text.find("Brindlex needs a"), std::string::npos);
    EXPECT_NE(text.find("80 x 25."), std::string::npos);
    EXPECT_FALSE(terminal.cursorVisible);
}

}  // namespace
