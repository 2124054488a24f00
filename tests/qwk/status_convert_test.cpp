/*
 * Checks the conversion of an open packet into one DOS text file, the command that hands this file
 * to an editor, the packet status window and the line breaks of notice texts. ConvertTest opens a
 * small packet first; its tests then change the unpacked files or the session's counts and
 * convert, so the damage meets the converter and not the opening code. The converter is run both
 * with its window, through convertToText, and without a screen, through convertPacketText. Both
 * set the same textConverted flag, which decides whether the read command converts again.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "packet_session.h"
#include "qwk/convert_text.h"
#include "qwk/screens/close_screen.h"
#include "qwk/screens/packet_status.h"
#include "qwk/screens/session_access.h"
#include "qwk/screens/text_conversion.h"

using namespace brindlex;

namespace {

using packet_session::PacketSession;
using packet_session::gridRow;
using packet_session::wasShown;

// The expected texts are written with bare line feeds and get their carriage returns here. Text
// that already had them would end up with two.
std::string crlf(std::string text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The rule begins with a line feed of its own. After text that ends its last line this gives a
// blank line; after text that does not, it just ends the line.
const std::string RULE = "\n" + std::string(70, '-') + "\n";

// The fixture's messages differ only in conference, number and kind as far as the converted text
// shows, so the rest of a section is fixed.
std::string section(const char* conference, int number, const char* kind) {
    return std::string("Conference: ") + conference + "\nMessage:    " + std::to_string(number) + "\t" + kind +
           "\nFrom:       SYSOP\nTo:         ALL\nSubject:    Hello\nDate:       01-31-95 13:45\n\nHello there.\n" +
           RULE;
}

struct ConvertTest : PacketSession {
    void SetUp() override {
        PacketSession::SetUp();
        ASSERT_TRUE(makePacket(packet_session::threeConferences()));
        ASSERT_EQ(open(), OPEN_OK);
        // Drops what the opening drew, so that the tests look at screens of the conversion alone.
        script.seen.clear();
    }
    int convert() {
        // The result window waits for one key. It is queued beforehand, and the empty script
        // afterwards proves that it was read.
        script.queueKey(KEY_ENTER);
        int result = convertToText();
        EXPECT_TRUE(script.scriptEmpty());
        return result;
    }
    // Reads the last recorded screen, so something must have been drawn since the script was
    // cleared.
    std::string shown(int row, int from, int to) const { return gridRow(script.seen.back(), row, from, to); }
    std::string work(const std::string& name) const { return workDir() + "/" + name; }
};

TEST_F(ConvertTest, WritesEveryMessageConferenceByConferenceAsDosText) {
    EXPECT_EQ(convert(), 1);
    // The packet has three conferences but messages in two of them, and the one without messages
    // gets no section.
    std::string expected = RULE +
                           "        BBS Name: Fixture Board\n    BBS Location: Springfield, USA\n"
                           "BBS Phone Number: 555-0100\n     Packet Date: 01-31-1995\n     Packet Time: 13:45:10\n"
                           "       User Name: JOHN DOE\n\nYou have access to 3 conferences.\n" +
                           RULE + section("Main Board", 1, "[PUBLIC]") + section("For Sale", 2, "[PRIVATE]") +
                           section("For Sale", 3, "[PUBLIC]");
    EXPECT_EQ(fixture::readFile(work("MESSAGES.TXT")), crlf(expected));
    EXPECT_EQ(shown(9, 21, 40), " Public Messages: 2 ");
    EXPECT_EQ(shown(10, 21, 40), "Private Messages: 1 ");
    EXPECT_EQ(shown(11, 21, 40), "  Total Messages: 3 ");
    EXPECT_EQ(shown(7, 14, 51), "     Reading and converting Qwk packet");
    // The flag tells later commands that the text exists already.
    EXPECT_TRUE(packetInfo().textConverted);
}

// Messages ordered by number across the conferences, one of them in a
// conference CONTROL.DAT does not list: every one is written, each under
// its own conference.
TEST_F(PacketSession, ConvertsAPacketNotGroupedByConference) {
    fixture::Packet packet = fixture::modernPacket();
    // No conference 9 is listed, so the seventh message has no name to show and is labelled with
    // its number.
    packet.messages[6].conference = 9;
    packet.indexNames = fixture::IndexNames::None;
    ASSERT_TRUE(makePacket(packet));
    ASSERT_EQ(open(), OPEN_OK);
    script.queueKey(KEY_ENTER);
    ASSERT_TRUE(convertToText());
    std::string text = fixture::readFile(workDir() + "/MESSAGES.TXT");
    std::vector<std::string> labels;
    // Twelve is the length of the label searched for. The name runs from there to the carriage
    // return, and the next search starts behind the label just found.
    for (size_t at = 0; (at = text.find("Conference: ", at)) != std::string::npos; at += 12)
        labels.push_back(text.substr(at + 12, text.find('\r', at) - at - 12));
    // The names follow the order of the messages and come back again and again, so nothing was
    // grouped or left out: 16 labels for 16 messages.
    EXPECT_EQ(labels, (std::vector<std::string>{"General", "Main", "DOVE-Net", "General", "Programming", "Retro", "9",
                                                "DOVE-Net", "Main", "Programming", "General", "DOVE-Net", "Retro",
                                                "Local Sysops", "General", "Programming"}));
    EXPECT_NE(text.find("Conference: Retro\r\nMessage:    6\t[PUBLIC]\r\nFrom:       USER 6\r\n"), std::string::npos);
    EXPECT_NE(text.find("Message 16 in conference 2."), std::string::npos);
    EXPECT_TRUE(wasShown(script, "  Total Messages: 16"));
}

TEST_F(ConvertTest, OneDeclaredConferenceIsWrittenInTheSingular) {
    // Changed after the opening, so only the declared number differs and the packet still has its
    // three conferences.
    packetInfo().declaredConferences = 1;
    EXPECT_EQ(convert(), 1);
    EXPECT_NE(fixture::readFile(work("MESSAGES.TXT")).find("You have access to 1 conference.\r\n"), std::string::npos);
}

TEST_F(ConvertTest, HeaderAloneWhenTheBlockCountIsBelowOne) {
    std::string original = fixture::readFile(work("MESSAGES.DAT"));
    openPacketState().conferences[2].messageCount = 0;
    openPacketState().conferences[0].messageCount = 1;
    // The first message's count falls below one: its text block is then
    // read as the next header, so the packet is shown as far as it reads.
    for (const char* count : {"0     ", "-5    "}) {
        SCOPED_TRACE(count);
        std::string messages = original;
        // The first 128 bytes of the file are the leading block. The first message header follows,
        // with its six-character block count at byte 116.
        messages.replace(128 + 116, 6, count);
        ASSERT_TRUE(fixture::writeFile(work("MESSAGES.DAT"), messages));
        EXPECT_EQ(convert(), 1);
        std::string text = fixture::readFile(work("MESSAGES.TXT"));
        // The three line ends are that of the date, the blank line under the header and the one
        // the rule begins with, so there is no text between them.
        EXPECT_NE(text.find("Date:       01-31-95 13:45\r\n\r\n\r\n---"), std::string::npos);
    }
}

TEST_F(ConvertTest, HeaderFieldsAreWrittenWholeAndEndAtANul) {
    std::string messages = fixture::readFile(work("MESSAGES.DAT"));
    // Exactly 25 letters fill the field with no blank or NUL to end it, so the reader has to stop
    // by the field's width.
    std::string subject = "A subject of 25 letters..";
    messages.replace(128 + 71, 25, subject);
    // These 12 bytes start right behind the subject, at 71 + 25 = 96. Reading the subject too far
    // would bring them into the text.
    messages.replace(128 + 96, 12, "SECRETWORD  ");
    // The length is given because the string would otherwise end at the NUL inside it. The date is
    // cut there to 01-31, and the time follows as usual.
    messages.replace(128 + 8, 8, std::string("01-31\0-9", 8));
    ASSERT_TRUE(fixture::writeFile(work("MESSAGES.DAT"), messages));
    EXPECT_EQ(convert(), 1);
    std::string text = fixture::readFile(work("MESSAGES.TXT"));
    EXPECT_NE(text.find("Subject:    " + subject + "\r\nDate:       01-31 13:45\r\n"), std::string::npos);
    EXPECT_EQ(text.find("SECRETWORD"), std::string::npos);
    EXPECT_EQ(text.find('\0'), std::string::npos);
}

// Text blocks as they come from boards: each ends at its first NUL, 0xE3 and
// line feeds end lines wherever they fall in a block, and only the last
// block loses its trailing blanks.
TEST_F(ConvertTest, TextBlocksEndAtANulAndTurnLineEndsIntoDosLines) {
    // Pads a text with blanks to the 128 bytes of a block.
    auto block = [](std::string text) {
        text.resize(128, ' ');
        return text;
    };
    // The literal is split because c and d are hex digits and would be read into the escape. What
    // follows the NUL, the padding included, must not reach the text.
    std::string cut = block(std::string("ab\xE3" "cd\0hidden", 11));
    // 15 + 2 + 110 + 1 = 128 bytes, so this block needs no padding and its last byte is a line
    // end.
    std::string ends = block(std::string(15, 'y') + "\xE3\xE3" + std::string(110, 'x') + "\xE3");
    // 64 + 1 + 63 = 128 bytes with no line end at the close, so its last line runs on into the
    // next block.
    std::string whole = std::string(64, 'w') + "\n" + std::string(63, 'v');
    std::string last = block("line\nfeed\t  ");
    std::string messages = fixture::readFile(work("MESSAGES.DAT"));
    // Four blocks take the place of one, and the messages behind them move by 384 bytes.
    messages.replace(2 * 128, 128, cut + ends + whole + last);
    // The count includes the header: one block for it and four of text.
    messages.replace(128 + 116, 6, "5     ");
    ASSERT_TRUE(fixture::writeFile(work("MESSAGES.DAT"), messages));
    // The later messages are no longer where the index has them, so the counts leave just the
    // first one to convert.
    openPacketState().conferences[0].messageCount = 1;
    openPacketState().conferences[1].messageCount = 0;
    openPacketState().conferences[2].messageCount = 0;
    EXPECT_EQ(convert(), 1);
    // The y's follow cd at once: a NUL ends its block but not the line. In the last block the tab
    // and the blanks behind feed are dropped.
    std::string expected = "ab\r\ncd" + std::string(15, 'y') + "\r\n\r\n" + std::string(110, 'x') + "\r\n" +
                           std::string(64, 'w') + "\r\n" + std::string(63, 'v') + "line\r\nfeed\r\n---";
    EXPECT_NE(fixture::readFile(work("MESSAGES.TXT")).find("\r\n\r\n" + expected), std::string::npos);
    EXPECT_EQ(fixture::readFile(work("MESSAGES.TXT")).find("hidden"), std::string::npos);
}

// One way to damage the work directory and what must follow: the message with its place on the
// screen, whether a regular MESSAGES.TXT is left behind, and the outcome of the same conversion
// run without a screen.
struct FailureCase {
    const char* name;
    void (*damage)(const std::string& workDir);
    const char* text;
    int row, column;
    bool textFileStays;
    ConvertOutcome outcome;
};

void removeMessages(const std::string& dir) { unlink((dir + "/MESSAGES.DAT").c_str()); }
// 100 bytes are fewer than the 128 of the first block, so the very first read falls short.
void shortMessages(const std::string& dir) { fixture::writeFile(dir + "/MESSAGES.DAT", std::string(100, ' ')); }
void cutMessages(const std::string& dir) {
    std::string bytes = fixture::readFile(dir + "/MESSAGES.DAT");
    // Keeps the leading block, the first header and its one block of text. The first message is
    // whole, and the next header would start just where the file ends.
    fixture::writeFile(dir + "/MESSAGES.DAT", bytes.substr(0, 128 * 3));
}
void hugeBlockCount(const std::string& dir) {
    std::string bytes = fixture::readFile(dir + "/MESSAGES.DAT");
    // 999999 blocks would be about 128 million bytes, far more than the file holds.
    bytes.replace(128 + 116, 6, "999999");
    fixture::writeFile(dir + "/MESSAGES.DAT", bytes);
}
// A directory of that name keeps the output file from being created, whatever rights the user
// running the tests has.
void textFileIsDirectory(const std::string& dir) { mkdir((dir + "/MESSAGES.TXT").c_str(), 0700); }

TEST_F(ConvertTest, EachFailureIsShownAndLeavesWhatItShould) {
    const FailureCase cases[] = {
        {"no MESSAGES.DAT", removeMessages, "Unable to open required file MESSAGES.DAT.", 11, 17, true,
         CONVERT_NO_MESSAGES_FILE},
        {"shorter than a block", shortMessages, "Can't read Sparkware's copyright in MESSAGES.DAT.", 11, 17, false,
         CONVERT_NO_COPYRIGHT},
        {"index past the end", cutMessages, "Can't read message header in MESSAGES.DAT file.", 10, 21, false,
         CONVERT_NO_HEADER},
        {"huge block count", hugeBlockCount, "No messages found [incompatible format?]", 11, 17, true,
         CONVERT_SHORT_TEXT},
        {"MESSAGES.TXT unwritable", textFileIsDirectory, "Unable to open MESSAGES.TXT for output.", 10, 16, false,
         CONVERT_NOT_CREATED},
    };
    std::string original = fixture::readFile(work("MESSAGES.DAT"));
    for (const FailureCase& each : cases) {
        SCOPED_TRACE(each.name);
        // Each case starts from the undamaged file, which the case before may have removed or cut.
        fixture::writeFile(work("MESSAGES.DAT"), original);
        // The case before may have left a directory or a file under this name. One of the two
        // calls removes it, and the other fails without effect.
        rmdir(work("MESSAGES.TXT").c_str());
        unlink(work("MESSAGES.TXT").c_str());
        each.damage(workDir());
        script.seen.clear();
        EXPECT_EQ(convert(), 0);
        EXPECT_TRUE(packet_session::wasShownAt(script, each.row, each.column, each.text, 0x70)) << screenDump();
        // In this table the messages in column 17 belong to the box titled as a packet error; the
        // other two have boxes of their own.
        if (each.column == 17) {
            EXPECT_TRUE(packet_session::wasShownAt(script, 9, 17, "Packet Error !", 0x70));
        }
        struct stat info;
        // A directory does not count as a text file left behind, so the last case expects false
        // although the name still exists.
        bool stays = lstat(work("MESSAGES.TXT").c_str(), &info) == 0 && S_ISREG(info.st_mode);
        EXPECT_EQ(stays, each.textFileStays);
        EXPECT_FALSE(packetInfo().textConverted);
        // The same damage, converted without a screen, says what happened.
        const int drawn = static_cast<int>(script.seen.size());
        // No progress function is given here, which the converter must accept.
        EXPECT_EQ(convertPacketText(packetSession(), nullptr).outcome, each.outcome);
        // The number of recorded screens is unchanged, so this run drew nothing.
        EXPECT_EQ(static_cast<int>(script.seen.size()), drawn);
    }
}

TEST_F(ConvertTest, TheConversionCountsWhatItWroteWithoutAScreen) {
    // Static, because the function passed below captures nothing and can still reach a static
    // variable.
    static std::vector<long> progress;
    // The list outlives the test, so it is emptied in case the test is run again in the same
    // process.
    progress.clear();
    const ConvertResult result = convertPacketText(packetSession(), [](long written) { progress.push_back(written); });
    EXPECT_EQ(result.outcome, CONVERT_DONE);
    EXPECT_EQ(result.publicMessages, 2);
    EXPECT_EQ(result.privateMessages, 1);
    EXPECT_EQ(progress, std::vector<long>{0});  // before the first message, then every 256th
    EXPECT_TRUE(packetInfo().textConverted);
}

TEST_F(ConvertTest, NoMessagesAtAllIsAFailureAndLeavesNoFile) {
    // The counts are zeroed and the file is cut to its leading block as well, so there is no
    // message to find by either.
    for (int slot = 0; slot < packetInfo().conferenceCount; ++slot) openPacketState().conferences[slot].messageCount = 0;
    fixture::writeFile(work("MESSAGES.DAT"), fixture::readFile(work("MESSAGES.DAT")).substr(0, 128));
    EXPECT_EQ(convert(), 0);
    EXPECT_TRUE(wasShown(script, "Packet Error !"));
    EXPECT_TRUE(wasShown(script, "No messages found [incompatible format?]"));
    EXPECT_NE(access(work("MESSAGES.TXT").c_str(), F_OK), 0);
}

TEST_F(ConvertTest, ReadTextConvertsOnceThenRunsTheEditorOnTheFile) {
    // The editor here records the name it was given.
    packet_session::copyInto(config().editorCommand, "printf '%s\\n' >>EDITED");
    script.queueKey(KEY_ENTER);
    runReadTextCommand();
    EXPECT_TRUE(packetInfo().textConverted);
    EXPECT_EQ(fixture::readFile(work("EDITED")), "MESSAGES.TXT\n");
    // Converted already: straight to the editor, no window and no key.
    unlink(work("MESSAGES.TXT").c_str());
    // The text file was removed just before and no key is queued. The name is still passed on and
    // the file does not come back, so the flag decides and not the file.
    runReadTextCommand();
    EXPECT_EQ(fixture::readFile(work("EDITED")), "MESSAGES.TXT\nMESSAGES.TXT\n");
    EXPECT_NE(access(work("MESSAGES.TXT").c_str(), F_OK), 0);
}

// In a UTF-8 locale the editor shows the code page 437 file as UTF-8; the
// file itself stays in the code page for Save Text and the board.
TEST_F(ConvertTest, ReadTextGivesAUtf8EditorUtf8AndKeepsTheFile) {
    const char* before = getenv("LC_ALL");
    // Copied, because the pointer from getenv may no longer hold the old value once setenv has
    // changed it.
    std::string saved = before ? before : "";
    setenv("LC_ALL", "C.UTF-8", 1);
    // With sh -c, the first argument behind the script is $0, so the file name added to the
    // command arrives there and that file is copied to SEEN.
    packet_session::copyInto(config().editorCommand, "sh -c 'cp \"$0\" SEEN'");
    // Set by hand so that the text written below is used instead of being replaced by a
    // conversion.
    packetInfo().textConverted = true;
    fixture::writeFile(work("MESSAGES.TXT"), "Caf\x82 \xC9\xCD\xBB\r\n");
    runReadTextCommand();
    // 0x82 is an e with an acute accent in code page 437, two bytes in UTF-8; the three
    // box-drawing bytes become three bytes each.
    EXPECT_EQ(fixture::readFile(work("SEEN")), "Caf\xC3\xA9 \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\r\n");
    EXPECT_EQ(fixture::readFile(work("MESSAGES.TXT")), "Caf\x82 \xC9\xCD\xBB\r\n");
    // A variable that was not set before is removed again, since an empty one is not the same as
    // none.
    if (before)
        setenv("LC_ALL", saved.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

TEST_F(ConvertTest, ReadTextWithoutAnEditorStillConverts) {
    // An empty command means that no editor is set. The conversion still runs, waits for its key
    // and leaves the file in place.
    config().editorCommand[0] = '\0';
    script.queueKey(KEY_ENTER);
    runReadTextCommand();
    EXPECT_TRUE(packetInfo().textConverted);
    EXPECT_EQ(access(work("MESSAGES.TXT").c_str(), F_OK), 0);
}

TEST_F(PacketSession, StatusShowsTheFactsAndThePersonalCount) {
    struct Case {
        int personal;
        const char* line;
    } cases[] = {{1, "You Have 1 Personal Message."}, {2, "You Have 2 Personal Messages."}, {0, ""}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.personal);
        fixture::Packet packet = packet_session::threeConferences();
        // With 1 only the second message is personal, with 2 the first as well, with 0 neither.
        packet.messages[0].personal = each.personal >= 2;
        packet.messages[1].personal = each.personal >= 1;
        packet.personalIndex = true;
        ASSERT_TRUE(makePacket(packet));
        // Emptied before each opening, so the single screen expected below is the one this opening
        // waited on.
        script.keyScreens.clear();
        ASSERT_EQ(open(), OPEN_OK);
        // The status as it stood when its key was pressed.
        ASSERT_EQ(script.keyScreens.size(), 1u);
        const ScreenGrid& status = script.keyScreens[0];
        // The row is read from column 11, so position 19 is column 30 of the screen.
        EXPECT_EQ(gridRow(status, 5, 11, 69).find("Status on Mail Packet"), 19u);
        EXPECT_EQ(gridRow(status, 7, 21, 48), " BBS Name : Fixture Board   ");
        EXPECT_EQ(gridRow(status, 8, 21, 48), " Location : Springfield, USA");
        EXPECT_EQ(gridRow(status, 9, 21, 48), "BBS Phone : 555-0100        ");
        EXPECT_EQ(gridRow(status, 10, 21, 54), "     Date : 01-31-1995   13:45:10 ");
        EXPECT_EQ(gridRow(status, 12, 21, 54), "You have access to 3 conferences. ");
        EXPECT_EQ(gridRow(status, 13, 21, 53), "This Packet contains 3 messages. ");
        std::string personal = each.line;
        // Reads one column more than the line is long. The blank there shows that the singular has
        // no s after it, and for 0 that no line begins at all.
        EXPECT_EQ(gridRow(status, 14, 21, 20 + int(personal.size()) + 1), personal + " ");
        // Closes the packet so that the next round opens the one it makes.
        EXPECT_EQ(closePacketOnScreen(CLOSE_FULL), CLOSE_DONE);
    }
}

TEST_F(PacketSession, StatusCommandWithoutAPacketSaysSo) {
    // A mark where the window will be; it must be back once the window has closed.
    putCell(30, 10, 'Q', 0x1E);
    script.queueKey(KEY_ENTER);
    runPacketStatusCommand();
    EXPECT_TRUE(wasShown(script, "      No Mail Packet Has Been Opened"));
    EXPECT_EQ(getCell(30, 10).character, 'Q');
}

}  // namespace

// Reasons in the packet's notice boxes take two lines, broken between words.
TEST(NoticeReason, BreaksBetweenWordsIntoTwoLines) {
    // A line holds up to 56 characters. The second reason has 52 up to its last blank, and the
    // next word would pass the limit, so the break replaces that blank. Text without blanks is cut
    // at 56, leaving 4 of 60 for the second line; of 200 letters two full lines are shown and the
    // other 88 dropped.
    struct Case {
        std::string reason, shown;
    } cases[] = {
        {"the archiver zip is not installed", "the archiver zip is not installed"},
        {"cannot write in the reply directory: No such file or directory",
         "cannot write in the reply directory: No such file or\n\rdirectory"},
        {std::string(60, 'x'), std::string(56, 'x') + "\n\r" + std::string(4, 'x')},
        {std::string(200, 'y'), std::string(56, 'y') + "\n\r" + std::string(56, 'y')},
    };
    for (const Case& c : cases) EXPECT_EQ(noticeReason(c.reason), c.shown) << c.reason;
}
