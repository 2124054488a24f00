// Replies to a board that reads UTF-8 (its packet held HEADERS.DAT) from a
// UTF-8 editor, read back as the board's import reads the reply packet.
#include "composer/work_file.h"
#include "compose_fixture.h"
#include "qwk/screens/session_access.h"
#include "support/scoped_environment.h"
#include "support/screen_rows.h"
#include "support/scripted_backend.h"
#include "ui/keys.h"

using namespace brindlex;

namespace {

using namespace compose_test;

const std::string TYPED = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, caf\xC3\xA9 \xE2\x80\x94 \xE2\x80\x9Cok\xE2\x80\x9D";
const std::string IVAN = "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD \xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2";  // Иван Петров
const std::string WEATHER = "\xD0\x9E \xD0\xBF\xD0\xBE\xD0\xB3\xD0\xBE\xD0\xB4\xD0\xB5";                  // О погоде
const std::string HELLO_ALL = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xB2\xD1\x81\xD0\xB5\xD0\xBC!";  // Привет всем!
const std::string LONG_SUBJECT = "A subject of seventy characters, which no header field could ever hold";

struct ComposeUtf8Test : ComposeTest {
    ScopedEnvironment locale{"LC_ALL", "C.UTF-8"};

    // The answered message at block 2: its body at block 3, its section.
    void answeredMessage(const std::string& body, const std::string& section) {
        releaseMessagesFile(packetModel().files);
        forgetPacketMessages(packetModel().files);
        std::string text = body;
        text.resize(128, ' ');
        write("MESSAGES.DAT", std::string(2 * 128, ' ') + text);
        write("HEADERS.DAT", section);
        answerable("???? ??????", "All", ' ', ' ', {"Hi"});
        std::string messages = read("MESSAGES.DAT");
        messages.replace(128 + 116, 6, "2     ");  // its text block
        write("MESSAGES.DAT", messages);
        releaseMessagesFile(packetModel().files);
    }
};

// A Cyrillic reply to a Cyrillic message, a code page 437 reply to a long
// subject and a new message mixing both kinds of character: one reply
// packet the board takes whole, each reply as it was typed.
TEST_F(ComposeUtf8Test, RepliesHoldingCharactersTheCodePageLacksGoOutInUtf8) {
    useEditor("cyrillic.sh");
    answeredMessage(HELLO_ALL + "\n",
                    "[80]\r\nUtf8: true\r\nSender: " + IVAN + "\r\nTo: All\r\nSubject: " + WEATHER +
                        "\r\nMessage-ID: <7@board>\r\n");
    script.queueKey(KEY_ENTER);  // "Public Mail"
    ASSERT_TRUE(composeReply({0, 0}));
    // The editor was given the quote with the message's own characters.
    EXPECT_EQ(read("MESSAGE.XXX.seen"), " " + IVAN + " said to All on 01-31-95 \r\n\r\n\xD0\x98\xD0\x9F> " + HELLO_ALL + "\r\n");

    useEditor("append.sh");
    answeredMessage("Plain \x82 text\xE3", "[80]\r\nSender: Sam Sysop\r\nSubject: " + LONG_SUBJECT + "\r\n");
    script.queueKey(KEY_ENTER);
    ASSERT_TRUE(composeReply({0, 0}));

    useEditor("cyrillic.sh");
    std::remove(MESSAGE_TEXT_FILE);
    script.queueKeys({KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER});  // conference, net, fields, "Public Mail"
    ASSERT_TRUE(composeMessage(COMPOSE_NEW));

    fixture::ReplyImport board = fixture::importReplies(read("MYBBS.MSG"), read("MYBBS.HDR"));
    ASSERT_FALSE(board.refused) << board.why;
    ASSERT_EQ(board.replies.size(), 3u);
    const fixture::ImportedReply& cyrillic = board.replies[0];
    EXPECT_TRUE(cyrillic.utf8);
    EXPECT_EQ(cyrillic.to, IVAN);
    EXPECT_EQ(cyrillic.subject, WEATHER);
    EXPECT_EQ(cyrillic.inReplyTo, "<7@board>");
    EXPECT_EQ(cyrillic.headerTo, "???? ??????");  // the code page 437 form of the first 25
    EXPECT_EQ(cyrillic.lines, (std::vector<std::string>{" " + IVAN + " said to All on 01-31-95 ", "",
                                                         "\xD0\x98\xD0\x9F> " + HELLO_ALL, TYPED, "",
                                                         " * Brindlex #1.6 * Tagged"}));

    const fixture::ImportedReply& plain = board.replies[1];
    EXPECT_FALSE(plain.utf8);
    EXPECT_EQ(plain.to, "Sam Sysop");
    EXPECT_EQ(plain.subject, LONG_SUBJECT);
    EXPECT_EQ(plain.headerSubject, LONG_SUBJECT.substr(0, 25));
    EXPECT_EQ(plain.inReplyTo, "");
    EXPECT_EQ(plain.lines, (std::vector<std::string>{" Sam Sysop said to All on 01-31-95 ", "", "SS> Hi",
                                                      "Written by the test editor.", "", " * Brindlex #1.6 * Tagged"}));

    const fixture::ImportedReply& mixed = board.replies[2];
    EXPECT_TRUE(mixed.utf8);  // é alone would go as code page 437; with the rest, all of it is UTF-8
    EXPECT_EQ(mixed.lines, (std::vector<std::string>{TYPED, "", " * Brindlex #1.6 * Tagged"}));
}

// To a board that gave no HEADERS.DAT the text goes in code page 437, each
// character it lacks a '?', and the user is told how many there were.
TEST_F(ComposeUtf8Test, ABoardWithoutHeadersDatGetsCodePage437AndTheUserIsTold) {
    useEditor("cyrillic.sh");
    script.queueKeys({KEY_ENTER, KEY_ENTER, KEY_ENTER});  // conference, net, fields
    EXPECT_THROW(composeMessage(COMPOSE_NEW), ScriptExhausted);  // the notice waits for a key
    EXPECT_NE(screenDump().find("9 characters of the text that it lacks are"), std::string::npos) << screenDump();
    EXPECT_EQ(read(MESSAGE_TEXT_FILE), "??????, caf\x82 ? ?ok?\r\n");
}

}  // namespace
