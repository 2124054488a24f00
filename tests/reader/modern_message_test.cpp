// Messages of today's boards on the reader screen and in exports: whole
// names and subjects from HEADERS.DAT or the kludge lines, the kludge lines
// hidden, UTF-8 decoded to code page 437.
#include "composer/quote.h"
#include "qwk/screens/session_access.h"
#include "reader/export.h"
#include "reader/reader_screen.h"
#include "reader_test.h"
#include "ui/keys.h"

using namespace brindlex;

namespace {

using ModernMessageTest = ReaderTest;

const std::string LONG_SUBJECT = "Caf\xC3\xA9 society: a subject of sixty characters, quite long!!";  // 60 characters
// The accented e takes two bytes in UTF-8 and one in code page 437, so the decoded subject is a
// byte shorter and column counts must be made on this form.
const std::string LONG_SUBJECT_437 = "Caf\x82 society: a subject of sixty characters, quite long!!";
const std::string LONG_FROM = "Bartholomew Fitzgerald-Worthington of the Northern Districts of Somewhere";
const std::string LONG_TO = "Alexandra Konstantinopoulou-Vanderbilt the Third of Many";

fixture::Packet modernPacket() {
    fixture::Packet described;
    described.conferences = {{1, "General"}};
    fixture::Message utf8;
    utf8.conference = 1;
    // The header field holds 25 bytes, not characters, so the cut subject has only 24 characters.
    // Showing more than that proves HEADERS.DAT was used.
    utf8.subject = LONG_SUBJECT.substr(0, 25);
    // The classic line end of a QWK text is byte \xE3, which is also pi in code page 437. Lines
    // ended by line feeds keep the decoded pi from being taken for a line end.
    utf8.lineFeeds = true;
    utf8.headerFields = {{"Subject", LONG_SUBJECT}, {"Sender", LONG_FROM}, {"To", LONG_TO}, {"Utf8", "true"},
                         {"Message-ID", "<1@board>"}};
    // The literal is split after \x01 because the C of CHRS is a hex digit and would be drawn into
    // the escape. The "Subject:" line comes after ordinary text, so it must stay in the body.
    utf8.lines = {"@MSGID: 1:2/3 1234abcd", "\x01" "CHRS: UTF-8 4", "@TZ: 0000",
                  "Caf\xC3\xA9 \xCF\x80 r\xC2\xB2 \xE2\x94\x82 \xE2\x82\xAC", "Subject: stays, it is text"};
    fixture::Message kludged;  // code page 437 with QWKE lines, no HEADERS.DAT section
    kludged.conference = 1;
    // These field lines open the body, so they are taken as fields and removed, leaving only
    // "Body". Its \x82 is already code page 437 and must pass unchanged.
    kludged.lines = {"To: " + LONG_TO, "From: A Writer Whose Name Is Long", "Subject: Whole subject of the kludge",
                     "Body \x82"};
    fixture::Message onlyKludges;
    onlyKludges.conference = 1;
    onlyKludges.lines = {"@MSGID: 1", "@TZ: 0000", "\x01" "PID: x"};
    described.messages = {utf8, kludged, onlyKludges};
    return described;
}

std::string rowWith(std::initializer_list<std::pair<int, std::string>> parts) {
    // Columns count from 1 as on the screen. A part that runs past column 80 makes the row longer
    // than 80, so the comparison fails instead of cutting it quietly.
    std::string row(80, ' ');
    for (const auto& [column, text] : parts) row.replace(column - 1, text.size(), text);
    return row;
}

TEST_F(ModernMessageTest, LongFieldsFillTheirRowsUpToTheNextLabel) {
    usePacket(modernPacket());
    loadConferenceIndex(packetSession(), 0);
    runUntilIdle(runReader);
    // Each value stops one blank short of what follows: From may fill columns 11 to 69 because
    // "Deleted" can stand at 71, To ends at 59 before the label at 61, and Subject at 57 before
    // the label at 59.
    EXPECT_EQ(screenRowText(2), rowWith({{4, "From :"}, {11, LONG_FROM.substr(0, 59)}}));
    EXPECT_EQ(screenRowText(3), rowWith({{6, "To :"}, {11, LONG_TO.substr(0, 49)}, {61, "Message :"}, {71, "1"}}));
    EXPECT_EQ(screenRowText(4),
              rowWith({{1, "Subject :"}, {11, LONG_SUBJECT_437.substr(0, 47)}, {59, "Reference :"}}));
    // The euro sign has no place in code page 437 and becomes a question mark. The other four
    // special characters each become one byte.
    EXPECT_EQ(screenRowText(7), rowWith({{1, "Caf\x82 \xE3 r\xFD \xB3 ?"}}));  // one line, the pi no line end
    EXPECT_EQ(screenRowText(8), rowWith({{1, "Subject: stays, it is text"}}));
    EXPECT_EQ(screenRowText(9), std::string(80, ' '));
}

TEST_F(ModernMessageTest, TheGoToListKeepsItsWidthsWithTheDecodedFields) {
    usePacket(modernPacket());
    loadConferenceIndex(packetSession(), 0);
    // The list cuts the name to 20 characters and the subject to 25, so however long the decoded
    // values are, the row stays 67 wide.
    EXPECT_EQ(gotoLine(packetSession(), 0).substr(6, 20), LONG_FROM.substr(0, 20));
    EXPECT_EQ(gotoLine(packetSession(), 0).substr(27, 25), LONG_SUBJECT_437.substr(0, 25));
    EXPECT_EQ(gotoLine(packetSession(), 1).substr(27, 25), "Hello                    ");  // no section: the header
    EXPECT_EQ(gotoLine(packetSession(), 0).size(), 67u);
}

TEST_F(ModernMessageTest, ShorterFieldsOfTheNextMessageLeaveNothingBehind) {
    usePacket(modernPacket());
    loadConferenceIndex(packetSession(), 0);
    // The first message, with its full-width fields, is drawn before this key, so remains of it
    // would show in the rows below.
    script.queueKey(KEY_RIGHT);
    runUntilIdle(runReader);
    EXPECT_EQ(screenRowText(2), rowWith({{4, "From :"}, {11, "A Writer Whose Name Is Long"}}));
    EXPECT_EQ(screenRowText(4), rowWith({{1, "Subject :"}, {11, "Whole subject of the kludge"}, {59, "Reference :"}}));
    EXPECT_EQ(screenRowText(7), rowWith({{1, "Body \x82"}}));
    // The wide field is painted as far as the value runs, the rest as the labels have it.
    EXPECT_EQ(screenRowAttributes(4, 10, 38), std::vector<uint8_t>(29, 0x1F));  // with its margins
    EXPECT_EQ(screenRowAttributes(4, 39, 58), std::vector<uint8_t>(20, 0x17));
    script.queueKeys({KEY_RIGHT, KEY_RIGHT});  // a message whose fields fit 25
    runUntilIdle(runReader);
    // A field of 25 ends at column 35 with its margin at 36, so from 37 on the label colour must
    // be back.
    EXPECT_EQ(screenRowAttributes(3, 37, 60), std::vector<uint8_t>(24, 0x17));
    EXPECT_EQ(screenRowAttributes(4, 37, 58), std::vector<uint8_t>(22, 0x17));
}

TEST_F(ModernMessageTest, ABodyOfOnlyKludgeLinesShowsNoText) {
    usePacket(modernPacket());
    loadConferenceIndex(packetSession(), 0);
    loadMessageLines(packetSession(), 2);
    // At most the one blank line the padding of the last block makes.
    const MessageLines& lines = messageLines();
    // Asserted before the loop, so a body that wrongly shows its kludge lines ends the test here.
    ASSERT_LE(lines.lineCount, 1);
    for (int i = 0; i < lines.lineCount; ++i) EXPECT_EQ(messageLine(lines, i).find_first_not_of(' '), std::string::npos);
}

TEST_F(ModernMessageTest, HugeAndBrokenHeadersDatValuesStayInTheirRow) {
    fixture::Packet described = modernPacket();
    // Section names are hexadecimal offsets of message headers: 80 is byte 128, the first message.
    // 100 is byte 256, which lies in that message's text and so belongs to no header. The bare
    // "To" lines up with no value, as it lacks the equals sign.
    described.headersText = "[80]\r\nSubject=" + std::string(10000, 'S') + "\r\nTo\r\nFrom=\xFF\x1B[2J\r\n[100]\r\nTo=x\r\n";
    usePacket(described);
    loadConferenceIndex(packetSession(), 0);
    runUntilIdle(runReader);
    EXPECT_EQ(screenRowText(4), rowWith({{1, "Subject :"}, {11, std::string(47, 'S')}, {59, "Reference :"}}));
    // \xFF is kept because the section does not declare UTF-8, while the escape byte becomes a
    // blank and so cannot start a terminal sequence.
    EXPECT_EQ(screenRowText(2), rowWith({{4, "From :"}, {11, "\xFF [2J"}}));  // no control byte is kept
}

TEST_F(ModernMessageTest, QuotesTheDecodedTextWithoutKludgeLines) {
    usePacket(modernPacket());
    loadConferenceIndex(packetSession(), 0);
    loadMessageLines(packetSession(), 0);
    QuoteSettings settings{0, false, 68, 58};
    // The prefix BF comes from the initials of "Bart F", and the quote begins with the first
    // visible line, as messageLines holds the body without its kludge lines.
    EXPECT_EQ(quoteText("Bart F", "ALL", "01-31-95", messageLines(), settings),
              " Bart F said to ALL on 01-31-95 \n\nBF> Caf\x82 \xE3 r\xFD \xB3 ?\nBF> Subject: stays, it is text\n");
}

TEST_F(ModernMessageTest, ExportWritesTheWholeFieldsAndTheDecodedText) {
    std::string saveDir = workDir + "/saved/";
    mkdir(saveDir.c_str(), 0700);
    // The save area ends in a slash because the file name is put directly behind it.
    std::snprintf(config().saveArea, sizeof config().saveArea, "%s", saveDir.c_str());
    // The counter gives the extension, so it is set to 0 for the file to be MESSAGE.000 whatever
    // was exported before.
    exportCounter() = 0;
    usePacket(modernPacket());
    loadConferenceIndex(packetSession(), 0);
    loadMessageLines(packetSession(), 0);
    // Queued before the call, since exportMessage reads the key itself.
    script.queueKey(KEY_ENTER);
    ASSERT_TRUE(exportMessage({0, 0}, false));
    std::string text = fixture::readFile(saveDir + "MESSAGE.000");
    EXPECT_NE(text.find("      Message To: " + LONG_TO + "\r\n"), std::string::npos);
    EXPECT_NE(text.find("    Message From: " + LONG_FROM + "\r\n"), std::string::npos);
    EXPECT_NE(text.find("         Subject: " + LONG_SUBJECT_437 + "\r\n"), std::string::npos);
    std::string rule = std::string(70, '-') + "\r\n";
    // The last rule of hyphens separates the fields from the body. Comparing everything behind it
    // also proves that no kludge line was written and nothing follows the text.
    EXPECT_EQ(text.substr(text.rfind(rule) + rule.size()), "Caf\x82 \xE3 r\xFD \xB3 ?\r\nSubject: stays, it is text\r\n");
}

}  // namespace
