// MESSAGES.TXT of a packet from today's boards: whole fields, kludge lines
// left out, UTF-8 decoded; the packet's own bytes untouched.
#include <gtest/gtest.h>

#include <string>

#include "packet_session.h"
#include "qwk/screens/text_conversion.h"

using namespace brindlex;

namespace {

using packet_session::PacketSession;

// Longer than the 25 bytes a message header holds for a subject, so the whole text can only come
// from HEADERS.DAT.
const std::string SUBJECT = "Caf\xC3\xA9 society: a subject of sixty characters, quite long!!";
const std::string SUBJECT_437 = "Caf\x82 society: a subject of sixty characters, quite long!!";
// Begins with a line end of its own, so a text that already ended its last line is followed by a
// blank line before the hyphens.
const std::string RULE = "\r\n" + std::string(70, '-') + "\r\n";

// Builds four messages in one conference: a section marked UTF-8, a QWKE To line, nothing but
// kludge lines, and unmarked code page 437. Names and subjects left unset take the fixture's
// defaults, which the test expects as SYSOP, ALL and Hello.
fixture::Packet modernPacket() {
    fixture::Packet packet;
    packet.conferences = {{1, "General"}};
    fixture::Message utf8;
    utf8.conference = 1;
    utf8.lineFeeds = true;
    utf8.headerFields = {{"Subject", SUBJECT}, {"Sender", "Jos\xC3\xA9 Writer"}, {"Utf8", "true"}};
    // The byte 01 stands in a literal of its own because the C of CHRS is a hexadecimal digit and
    // would join the escape. The Greek letter decodes to E3, the byte that ends a line in classic
    // QWK text, so the decoded byte must not be taken for a line end. The blanks after "end" go,
    // the empty line stays.
    utf8.lines = {"@MSGID: 1:2/3 1234abcd", "\x01" "CHRS: UTF-8 4", "Caf\xC3\xA9 \xCF\x80", "", "end  "};
    fixture::Message kludged;
    kludged.conference = 1;
    kludged.lines = {"To: A Recipient Whose Name Is Long", "@TZ: 0000", "Body"};
    fixture::Message onlyKludges;
    onlyKludges.conference = 1;
    onlyKludges.lines = {"@MSGID: 1", "@TZ: 0000"};
    fixture::Message classic;
    classic.conference = 1;
    classic.lines = {"Plain \x82"};
    packet.messages = {utf8, kludged, onlyKludges, classic};
    return packet;
}

// The text must bring its own line ends; an empty one is allowed. [PUBLIC] and the date are fixed,
// so this fits only public messages with the fixture's default date.
std::string section(const std::string& number, const std::string& from, const std::string& to,
                    const std::string& subject, const std::string& text) {
    return "Conference: General\r\nMessage:    " + number + "\t[PUBLIC]\r\nFrom:       " + from +
           "\r\nTo:         " + to + "\r\nSubject:    " + subject + "\r\nDate:       01-31-95 13:45\r\n\r\n" + text +
           RULE;
}

struct ConvertModernTest : PacketSession {};

TEST_F(ConvertModernTest, WritesWholeFieldsAndDecodedTextWithoutKludgeLines) {
    fixture::Packet packet = modernPacket();
    ASSERT_TRUE(makePacket(packet));
    ASSERT_EQ(open(), OPEN_OK);
    std::string before = fixture::readFile(workDir() + "/MESSAGES.DAT");
    script.queueKey(KEY_ENTER);
    ASSERT_TRUE(convertToText());
    std::string text = fixture::readFile(workDir() + "/MESSAGES.TXT");
    std::string expected = section("1", "Jos\x82 Writer", "ALL", SUBJECT_437, "Caf\x82 \xE3\r\n\r\nend\r\n") +
                           section("2", "SYSOP", "A Recipient Whose Name Is Long", "Hello", "Body\r\n") +
                           section("3", "SYSOP", "ALL", "Hello", "") +
                           section("4", "SYSOP", "ALL", "Hello", "Plain \x82\r\n");
    // What stands before the first section is not compared; from there to the end of the file the
    // text must match exactly. Without a section the test stops here, as substr would throw on
    // npos.
    size_t first = text.find("Conference: ");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.substr(first), expected);
    EXPECT_EQ(fixture::readFile(workDir() + "/MESSAGES.DAT"), before);
}

// HEADERS.DAT before the QWKE lines before the header; no value taken from
// either holds a byte that could end a line of MESSAGES.TXT or the file.
TEST_F(ConvertModernTest, TakesTheSectionFirstAndNoValueMakesALine) {
    fixture::Packet packet;
    packet.conferences = {{1, "General"}};
    // The section's To wins, yet the typed line is still taken out of the body, which is expected
    // as "Body" alone.
    fixture::Message typed;  // a body that starts with a line the writer typed
    typed.conference = 1;
    typed.headerFields = {{"To", "The Whole Name The Section Gives"}};
    typed.lines = {"To: nobody", "Body"};
    fixture::Message both;  // the section and the QWKE lines, "Key=value"
    both.conference = 1;
    both.headerForm = fixture::HeaderForm::Equals;
    both.qwkeLines = true;
    both.headerFields = {{"Subject", "A whole subject of the section, longer"}, {"Utf8", "false"}};
    both.lines = {"Body"};
    fixture::Message forged;
    forged.conference = 1;
    forged.headerFields = {{"Sender", "Eve\x1A\x1B[2J"}};
    // Lines of this message end in E3, so the CR LF pairs are bytes inside one Subject line. Each
    // pair becomes two blanks, and no second Conference line starts in the output.
    forged.lines = {"Subject: Hi\r\nConference: Forged\r\nMessage:    99", "Body"};
    packet.messages = {typed, both, forged};
    ASSERT_TRUE(makePacket(packet));
    ASSERT_EQ(open(), OPEN_OK);
    script.queueKey(KEY_ENTER);
    ASSERT_TRUE(convertToText());
    std::string text = fixture::readFile(workDir() + "/MESSAGES.TXT");
    std::string expected = section("1", "SYSOP", "The Whole Name The Section Gives", "Hello", "Body\r\n") +
                           section("2", "SYSOP", "ALL", "A whole subject of the section, longer", "Body\r\n") +
                           section("3", "Eve  [2J", "ALL", "Hi  Conference: Forged  Message:    99", "Body\r\n");
    size_t first = text.find("Conference: ");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.substr(first), expected);
}

}  // namespace
