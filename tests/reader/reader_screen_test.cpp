// The reader screen: fixed parts, header fields, marks, paging, line
// colours and the message indicators, read back from the grid.
#include <sys/stat.h>

#include "qwk/screens/session_access.h"
#include "reader/reader_screen.h"
#include "reader_test.h"
#include "ui/keys.h"

using namespace brindlex;

namespace {

using ReaderScreenTest = ReaderTest;

// Columns count from 1, so {4, "From :"} goes in at index 3. Each text replaces as many blanks as
// it is long, which keeps the row at 80 characters as long as the text ends by column 80; a longer
// one would stretch the row.
std::string rowWith(std::initializer_list<std::pair<int, std::string>> parts) {
    std::string row(80, ' ');
    for (const auto& [column, text] : parts) row.replace(column - 1, text.size(), text);
    return row;
}

uint8_t attributeAt(int row, int column) { return screenRowAttributes(row, column, column)[0]; }

// Numbers start at 1, so "L18" is the 18th line and the text found in a row tells which line was
// drawn there.
std::vector<std::string> numberedLines(int count, const std::string& prefix = "L") {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) lines.push_back(prefix + std::to_string(i));
    return lines;
}

// The conference stands second in the list under number 200, so a mix-up of position and number
// shows. The subject is exactly 25 characters long, and the same message twice gives a count of 2.
fixture::Packet packetInConference200() {
    fixture::Packet described;
    described.conferences = {{1, "General"}, {200, "Two Hundred"}};
    fixture::Message message;
    message.conference = 200;
    message.number = 1234;
    message.from = "SAM SYSOP";
    message.to = "JOHN DOE";
    message.subject = "ABCDEFGHIJKLMNOPQRSTUVWXY";
    message.refNumber = "12345678";
    message.date = "01-31-95";
    message.time = "13:45";
    message.lines = {"Hello there"};
    described.messages = {message, message};
    return described;
}

TEST_F(ReaderScreenTest, DrawsTheFixedPartsAndTheHeader) {
    usePacket(packetInConference200());
    // The second argument is a position in the conference list, not a conference number: 1 picks
    // the second entry, number 200.
    loadConferenceIndex(packetSession(), 1);
    // With no key queued the reader draws the message and then asks for a key; runUntilIdle
    // swallows the ScriptExhausted this raises, which leaves the drawn screen in the grid.
    runUntilIdle(runReader);
    EXPECT_EQ(screenRowText(1), rowWith({{1, " Public unread "}, {26, "Conference:"}, {39, "Two Hundred"}}));
    EXPECT_EQ(screenRowText(2), rowWith({{4, "From :"}, {11, "SAM SYSOP"}}));
    EXPECT_EQ(screenRowText(3), rowWith({{6, "To :"}, {11, "JOHN DOE"}, {61, "Message :"}, {71, "1234"}}));
    // The packet gives eight characters, "12345678"; seven are shown, in columns 71 to 77.
    EXPECT_EQ(screenRowText(4),
              rowWith({{1, "Subject :"}, {11, "ABCDEFGHIJKLMNOPQRSTUVWXY"}, {59, "Reference :"}, {71, "1234567"}}));
    // "Number" is the place within the conference, 1 of 2, while "Message" in row 3 is the number
    // from the message itself, 1234.
    EXPECT_EQ(screenRowText(5), rowWith({{4, "Date :"}, {11, "01-31-95"}, {26, "Time :"}, {33, "13:45"},
                                         {52, "Number :"}, {61, "1"}, {66, "Of :"}, {71, "2"}}));
    EXPECT_EQ(screenRowText(6), std::string(80, '\xCD'));
    EXPECT_EQ(screenRowText(7), rowWith({{1, "Hello there"}}));
    EXPECT_EQ(screenRowText(25),
              "    \xFE  \xB3 F1-Help \xB3 F4-Export \xB3 F5-Send \xB3 F6-Reply \xB3 F7-Go To \xB3 ESC-Quit \xB3  \x10    ");

    // The high hex digit is the background, the low one the foreground: 0x1F is bright white on
    // blue, 0x12 green on blue. A value starts at column 11, so 25 characters end at column 35 and
    // the margin is column 36; that is why row 3 changes from 0x1F to 0x17 at column 37.
    struct Colour {
        int row, column;
        uint8_t attribute;
    } colours[] = {{1, 1, 0x12},  {1, 26, 0x17}, {1, 39, 0x1F}, {2, 11, 0x1F}, {3, 71, 0x1B}, {4, 71, 0x1B},
                   {5, 11, 0x1A}, {5, 33, 0x1A}, {5, 61, 0x1F}, {5, 71, 0x1F}, {6, 1, 0x1D},  {7, 1, 0x1F},
                   {25, 1, 0x77}, {25, 2, 0x78}, {25, 5, 0x78}, {25, 10, 0x7E}, {25, 12, 0x78}, {25, 20, 0x7E},
                   {25, 32, 0x7E}, {25, 42, 0x7E}, {25, 53, 0x7E}, {25, 64, 0x7E}, {25, 66, 0x7E}, {25, 67, 0x78},
                   {25, 76, 0x7E}, {25, 80, 0x77},
                   // A field that fits 25 characters (and its margin) leaves the blanks after
                   // it as the labels have them.
                   {2, 37, 0x1F}, {3, 36, 0x1F}, {3, 37, 0x17}, {3, 60, 0x17}, {4, 37, 0x17}, {4, 58, 0x17}};
    for (const Colour& c : colours)
        EXPECT_EQ(attributeAt(c.row, c.column), c.attribute) << "row " << c.row << " column " << c.column;
}

TEST_F(ReaderScreenTest, ShowsTheStatusLabelAndMarksItRead) {
    fixture::Packet described = packetWithMessages(1);
    usePacket(described);
    loadConferenceIndex(packetSession(), 0);
    // Esc makes the reader return, so the file is read back after the reader has finished with it.
    script.queueKey(KEY_ESC);
    runReader();
    EXPECT_EQ(messagesDat()[headerOffset(0)], '-');
    // Where char is signed, 0xEB would be read as a negative number and not equal the int 0xEB
    // without the cast.
    EXPECT_EQ(static_cast<uint8_t>(messagesDat()[headerOffset(0) + 125]), 0xEB);
    runUntilIdle(runReader);
    // "read" is two letters shorter than "unread", so all 15 columns are compared to catch an end
    // of the longer label left standing.
    EXPECT_EQ(screenRowText(1, 1, 15), " Public read   ");
}

TEST_F(ReaderScreenTest, ShowsTheReplyAndDeletionMarks) {
    // One mark carries two states: '^' is replied, '`' deleted, '~' both and a blank neither. A
    // label that is not due is expected as seven blanks, so one left over from the case before
    // would fail.
    struct Case {
        char mark;
        const char* replied;
        const char* deleted;
    } cases[] = {{'^', "Replied", "       "}, {'~', "Replied", "Deleted"}, {'`', "       ", "Deleted"},
                 {' ', "       ", "       "}};
    usePacket(packetWithMessages(1));
    for (const Case& c : cases) {
        loadConferenceIndex(packetSession(), 0);
        // The mark is set in the loaded index and not in MESSAGES.DAT, so it has to come after the
        // load, which fills the entries anew.
        messageIndex().entries[0].replyMark = static_cast<uint8_t>(c.mark);
        runUntilIdle(runReader);
        EXPECT_EQ(screenRowText(1, 71, 77), c.replied) << c.mark;
        EXPECT_EQ(screenRowText(2, 71, 77), c.deleted) << c.mark;
        EXPECT_EQ(attributeAt(1, 71), c.replied[0] == 'R' ? 0x12 : 0x1F) << c.mark;
        EXPECT_EQ(attributeAt(2, 71), c.deleted[0] == 'D' ? 0x12 : 0x1F) << c.mark;
    }
}

// A reply just stored marks the message in green, the blanks under
// "Replied" too.
TEST_F(ReaderScreenTest, AReplyStoredMarksTheMessageInGreen) {
    usePacket(packetWithMessages(1));
    loadConferenceIndex(packetSession(), 0);
    // The command "true" does nothing and ends with success, so the reply is stored with the text
    // as it was prepared.
    std::strcpy(config().editorCommand, "true");
    script.queueKeys({KEY_F6, KEY_ENTER});  // F6, "Public Mail"
    runUntilIdle(runReader);
    EXPECT_EQ(screenRowText(1, 71, 77), "Replied");
    EXPECT_EQ(screenRowText(2, 71, 77), "       ");
    EXPECT_EQ(screenRowAttributes(1, 71, 77), std::vector<uint8_t>(7, 0x12));
    // The blank "Deleted" label is green here, while the test above expects 0x1F for a blank label
    // when the mark was there before the reader started.
    EXPECT_EQ(screenRowAttributes(2, 71, 77), std::vector<uint8_t>(7, 0x12));
}

// A conference number no listed conference has: the conference being
// read, or the number itself in the personal pseudo-conference.
TEST_F(ReaderScreenTest, UnlistedConferenceNumberFallsBack) {
    fixture::Packet described = packetWithMessages(1);
    // One personal message is enough for fillPacketState to add the personal slot behind the
    // listed conferences, here slot 1.
    described.messages[0].personal = true;
    usePacket(described);
    // Offset 123 of the header is the low byte of the conference number; the high byte after it
    // stays 0. The patch must follow usePacket, which writes the file anew, and precede the load
    // that reads it.
    patchMessages(headerOffset(0) + 123, "\x4D");  // conference 77
    loadConferenceIndex(packetSession(), 0);
    runUntilIdle(runReader);
    EXPECT_EQ(screenRowText(1, 39, 53), "General        ");
    loadConferenceIndex(packetSession(), packetInfo().personalSlot);
    runUntilIdle(runReader);
    EXPECT_EQ(screenRowText(1, 39, 53), "77             ");
}

// firstRow is the text expected in row 7, the first of the 18 message rows, and lastRow the text
// expected in endRow.
struct PageCase {
    std::vector<uint16_t> keys;
    const char* firstRow;
    const char* lastRow;
    int endRow;  // the row of the last line shown
};

// Rows 7 to 24 hold 18 lines and a step is 17, so the last line of a page opens the next: L1, L18,
// L35. Page forward stops at L40 alone in row 7. Page back counts from the last line shown, not
// the first: from L35 to L40 it ends the page at L23, 17 before L40, which puts L6 on top.
TEST_F(ReaderScreenTest, PagesByStepsOfSeventeenLines) {
    const PageCase cases[] = {
        {{}, "L1", "L18", 24},
        {{KEY_DOWN}, "L18", "L35", 24},
        {{KEY_DOWN, KEY_DOWN}, "L35", "L40", 12},
        {{KEY_DOWN, KEY_DOWN, KEY_UP}, "L6", "L23", 24},
        {{KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN}, "L40", "L40", 7},
        {{KEY_UP}, "L1", "L18", 24},
        {{KEY_PGDN, KEY_PGUP}, "L1", "L18", 24},
    };
    fixture::Packet described = packetWithMessages(1);
    described.messages[0].lines = numberedLines(40);
    usePacket(described);
    for (const PageCase& c : cases) {
        // A fresh load for each case keeps it from depending on the page where the run before
        // broke off.
        loadConferenceIndex(packetSession(), 0);
        for (uint16_t key : c.keys) script.queueKey(key);
        runUntilIdle(runReader);
        EXPECT_EQ(screenRowText(7), rowWith({{1, c.firstRow}})) << c.keys.size() << screenDump();
        EXPECT_EQ(screenRowText(c.endRow), rowWith({{1, c.lastRow}})) << c.keys.size();
        // The row under a short page must be blank, or lines of the page before would show
        // through. After row 24 comes the key bar, so a full page has no such row.
        if (c.endRow < 24) {
            EXPECT_EQ(screenRowText(c.endRow + 1), rowWith({})) << c.keys.size();
        }
    }
}

// A conference of 65,535 messages reads to its last one, the five-digit
// number between its labels; its Go To line moves the columns after the
// number right by one.
TEST_F(ReaderScreenTest, ReachesTheLastMessageOfAVeryLargeConference) {
    usePacket(packetWithMessages(65535));
    loadConferenceIndex(packetSession(), 0);
    ASSERT_EQ(messagesIndexed(messageIndex()), 65535);
    script.queueKey(KEY_END);
    runUntilIdle(runReader);
    // Five digits from column 61 end at column 65 and "Of :" starts at 66, so no blank is left
    // between them.
    EXPECT_EQ(screenRowText(5, 52, 80), "Number : 65535Of : 65535     ");
    EXPECT_EQ(screenRowText(7), rowWith({{1, "Line of message 65535"}}));
    // gotoLine counts messages from 0, so 65534 is message 65535. Its name starts at index 7,
    // against index 6 for the four-digit 9999.
    EXPECT_EQ(gotoLine(packetSession(), 65534).substr(0, 12), "*65535 SYSOP");
    EXPECT_EQ(gotoLine(packetSession(), 65534).substr(28, 13), "Subject 65535");
    EXPECT_EQ(gotoLine(packetSession(), 9998).substr(0, 10), " 9999 SYSO");
}

// Every line of a long message can be paged to.
TEST_F(ReaderScreenTest, PagesToTheLastLineOfALongMessage) {
    fixture::Packet described = packetWithMessages(1);
    described.messages[0].lines = numberedLines(600);
    usePacket(described);
    loadConferenceIndex(packetSession(), 0);
    // From L1, 35 steps of 17 reach L596 and the next stops at L600, so 36 keys would do; the
    // other four check that the reader stays there.
    for (int page = 0; page < 40; ++page) script.queueKey(KEY_DOWN);
    runUntilIdle(runReader);
    EXPECT_EQ(screenRowText(7), rowWith({{1, "L600"}}));
}

TEST_F(ReaderScreenTest, ShortMessageIsDrawnAgainByPageForward) {
    fixture::Packet described = packetWithMessages(1);
    // Eighteen lines fill rows 7 to 24 exactly. As all of them are already shown, page forward
    // starts over at L1 instead of leaving L18 alone on top.
    described.messages[0].lines = numberedLines(18);
    usePacket(described);
    loadConferenceIndex(packetSession(), 0);
    script.queueKey(KEY_DOWN);
    runUntilIdle(runReader);
    EXPECT_EQ(screenRowText(7), rowWith({{1, "L1"}}));
    EXPECT_EQ(screenRowText(24), rowWith({{1, "L18"}}));
}

// Ten full-width lines need two rows each: the first page holds nine, so
// page forward goes on to the tenth, and once all were shown starts over.
TEST_F(ReaderScreenTest, ShortMessageOfFullWidthLinesPagesOnToItsEnd) {
    std::vector<std::string> wide;
    // 79 letters and a digit make exactly 80 columns, and the digit tells the lines apart.
    for (int i = 0; i < 10; ++i) wide.push_back(std::string(79, 'W') + char('0' + i));
    struct Case {
        int pageForwards, firstLine, lastLine, lastRow;
    } cases[] = {{0, 0, 8, 23}, {1, 8, 9, 9}, {2, 0, 8, 23}};
    fixture::Packet described = packetWithMessages(1);
    described.messages[0].lines = wide;
    usePacket(described);
    for (const Case& c : cases) {
        loadConferenceIndex(packetSession(), 0);
        for (int i = 0; i < c.pageForwards; ++i) script.queueKey(KEY_DOWN);
        runUntilIdle(runReader);
        EXPECT_EQ(screenRowText(7), wide[c.firstLine]) << c.pageForwards;
        EXPECT_EQ(screenRowText(c.lastRow), wide[c.lastLine]) << c.pageForwards;
        EXPECT_EQ(screenRowText(c.lastRow + 1), rowWith({})) << c.pageForwards;
    }
}

// A full-width line leaves the row after it empty; on the last row it waits
// for the next page.
TEST_F(ReaderScreenTest, FullWidthLinesOnTheLastRows) {
    const std::string full(80, 'W');
    // With 16 short lines the full one lands in row 23 and leaves row 24 empty. With 17 it would
    // need rows 24 and 25, so row 24 stays blank and the next page opens with S17, the last line
    // shown, before the full one.
    struct Case {
        int shortBefore;
        std::vector<std::string> firstPage;   // rows 22 to 24
        std::vector<std::string> secondPage;  // rows 7 to 10
    } cases[] = {
        {16, {"S16", full, ""}, {full, "", "after", "S1"}},
        {17, {"S16", "S17", ""}, {"S17", full, "", "after"}},
    };
    for (const Case& c : cases) {
        fixture::Packet described = packetWithMessages(1);
        described.messages[0].lines = numberedLines(c.shortBefore, "S");
        described.messages[0].lines.push_back(full);
        described.messages[0].lines.push_back("after");
        // These lines give the second page text to go on with; the "S1" expected in its row 10 is
        // the first of them, not the one that opens the message.
        for (int i = 1; i <= 5; ++i) described.messages[0].lines.push_back("S" + std::to_string(i));
        usePacket(described);
        loadConferenceIndex(packetSession(), 0);
        runUntilIdle(runReader);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(screenRowText(22 + i), rowWith({{1, c.firstPage[i]}})) << c.shortBefore;
        loadConferenceIndex(packetSession(), 0);
        script.queueKey(KEY_DOWN);
        runUntilIdle(runReader);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(screenRowText(7 + i), rowWith({{1, c.secondPage[i]}})) << c.shortBefore;
    }
}

TEST_F(ReaderScreenTest, QuotedLinesAreCyan) {
    // A line counts as quoted when '>' is its second, third or fourth character, or when it starts
    // with one of the three frame characters. So "ABC>" is quoted, but "ABCD>" and a '>' in first
    // place are not.
    struct Case {
        const char* line;
        bool quoted;
    } cases[] = {{"X> second", true},     {"JD> third", true},  {"ABC> fourth", true}, {"ABCD> fifth", false},
                 {"> first only", false}, {"\xB3 bar", true},   {"\xD5 top", true},    {"\xD4 end", true},
                 {"plain", false},        {"A>", true}};
    fixture::Packet described = packetWithMessages(1);
    for (const Case& c : cases) described.messages[0].lines.push_back(c.line);
    usePacket(described);
    loadConferenceIndex(packetSession(), 0);
    runUntilIdle(runReader);
    // packetWithMessages has already put one line into the message, which takes row 7, so the
    // cases start in row 8.
    int row = 8;
    for (const Case& c : cases) {
        EXPECT_EQ(attributeAt(row, 1), c.quoted ? 0x13 : 0x1F) << c.line;
        // The colour belongs to the text and not to the whole row: column 80 stays white for
        // quoted lines too.
        EXPECT_EQ(attributeAt(row, 80), 0x1F) << c.line;
        ++row;
    }
}

TEST_F(ReaderScreenTest, IndicatorsShowWhereMoreMessagesAre) {
    // A side without further messages has the square 0xFE in grey, a side with some has an arrow
    // in yellow, 0x11 to the left and 0x10 to the right. Of three messages the middle one
    // therefore has both arrows.
    struct Case {
        int messages;
        std::vector<uint16_t> keys;
        uint8_t left, leftAttribute, right, rightAttribute;
    } cases[] = {
        {1, {}, 0xFE, 0x78, 0xFE, 0x78},
        {3, {}, 0xFE, 0x78, 0x10, 0x7E},
        {3, {KEY_RIGHT}, 0x11, 0x7E, 0x10, 0x7E},
        {3, {KEY_END}, 0x11, 0x7E, 0xFE, 0x78},
    };
    for (const Case& c : cases) {
        usePacket(packetWithMessages(c.messages));
        loadConferenceIndex(packetSession(), 0);
        for (uint16_t key : c.keys) script.queueKey(key);
        runUntilIdle(runReader);
        EXPECT_EQ(static_cast<uint8_t>(screenRowText(25, 5, 5)[0]), c.left);
        EXPECT_EQ(attributeAt(25, 5), c.leftAttribute);
        EXPECT_EQ(static_cast<uint8_t>(screenRowText(25, 76, 76)[0]), c.right);
        EXPECT_EQ(attributeAt(25, 76), c.rightAttribute);
    }
}

TEST_F(ReaderScreenTest, LeavingPutsTheScreenBack) {
    usePacket(packetWithMessages(2));
    // Letters that differ from row to row make a cell that is not put back, or is put back in the
    // wrong row, show up in the comparison.
    for (int column = 1; column <= 80; ++column)
        for (int row = 1; row <= 25; ++row) putCell(column, row, static_cast<uint8_t>('a' + row), 0x4E);
    std::string before = screenDump();
    loadConferenceIndex(packetSession(), 0);
    // The reader is called without runUntilIdle, so Esc must end it; a further request for a key
    // would throw and fail the test.
    script.queueKeys({KEY_RIGHT, KEY_ESC});
    runReader();
    EXPECT_EQ(screenDump(), before);
    EXPECT_EQ(currentAttribute(), 0x70);
}

TEST_F(ReaderScreenTest, UnreadableIndexGetsAMessageBox) {
    usePacket(packetWithMessages(2));
    std::remove("001.NDX");
    // A directory under the index's name is found but cannot be read as a file, whatever rights
    // the user running the test has.
    ASSERT_EQ(mkdir("001.NDX", 0700), 0);
    loadConferenceIndex(packetSession(), 0);
    std::string before = screenDump();
    // Enter closes the box and the reader returns without having shown a message. The second call
    // below has no key left, so it stops with the box still on the screen.
    script.queueKey(KEY_ENTER);
    runReader();
    EXPECT_EQ(screenDump(), before);

    // While it waits: black on light grey under a black-on-white title bar.
    EXPECT_THROW(runReader(), ScriptExhausted);
    // 17 blanks, 8 letters and 16 blanks fill the 41 columns from 20 to 60.
    EXPECT_EQ(screenRowText(9, 20, 60), std::string(17, ' ') + "Qwk Mail" + std::string(16, ' '));
    EXPECT_EQ(attributeAt(9, 20), 0xF0);
    EXPECT_EQ(screenRowText(11, 22, 55), "   The messages of this conference");
    EXPECT_EQ(screenRowText(12, 22, 44), "        cannot be read.");
    EXPECT_EQ(attributeAt(11, 25), 0x70);
}

}  // namespace

namespace {

// Control bytes in a message are drawn as their glyphs on the line's own
// row; a carriage return or line feed moves nothing.
TEST_F(ReaderScreenTest, ControlBytesStayOnTheirRow) {
    fixture::Packet described = packetWithMessages(1);
    // ESC [2J would clear an ANSI terminal, and the line feed would start a new row. Here all
    // eleven bytes take one cell each, and "next" follows directly in row 8.
    described.messages[0].lines = {"a\x1B[2J\rb\nc\td", "next"};
    usePacket(described);
    loadConferenceIndex(packetSession(), 0);
    runUntilIdle(runReader);
    EXPECT_EQ(screenRowText(7), rowWith({{1, "a\x1B[2J\rb\nc\td"}}));
    EXPECT_EQ(screenRowText(8), rowWith({{1, "next"}}));
}

}  // namespace
