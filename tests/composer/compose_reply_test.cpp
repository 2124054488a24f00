#include "composer/work_file.h"
#include "compose_fixture.h"
#include "qwk/screens/session_access.h"
#include "support/scripted_backend.h"
#include "ui/keys.h"

using namespace brindlex;

namespace {

using namespace compose_test;

TEST_F(ComposeTest, ReplyQuotesAndMarksTheAnsweredMessage) {
    useEditor("keep.sh");
    answerable("SYSOP", "ALL", ' ', ' ', {"Plant them early."});
    script.queueKey(KEY_ENTER);  // "Public Mail"
    ASSERT_TRUE(composeReply({0, 0}));
    std::vector<Record> stored = records();
    ASSERT_EQ(stored.size(), 1u);
    const std::string& header = stored[0].header;
    EXPECT_EQ(header.substr(1, 7), "7      ");
    // Addressed to SYSOP although the quote names the packet's sysop.
    EXPECT_EQ(header.substr(21, 25), field("SYSOP", 25));
    EXPECT_EQ(header.substr(71, 25), field("Re: Gardening", 25));
    EXPECT_EQ(header.substr(108, 8), "4711    ");
    std::string quote = " Sam Sysop said to ALL on 01-31-95 \n\nSS> Plant them early.\n";
    for (char& c : quote)
        if (c == '\n') c = '\xE3';
    EXPECT_EQ(trimmed(stored[0].text), quote + TAG);
    // The editor saw a DOS text file.
    EXPECT_EQ(read(MESSAGE_TEXT_FILE), " Sam Sysop said to ALL on 01-31-95 \r\n\r\nSS> Plant them early.\r\n" + DOS_TAG);
    EXPECT_EQ(read("MESSAGES.DAT")[2 * 128 - 2], '^');
    EXPECT_EQ(messageIndex().entries[0].replyMark, '^');
}

// The packet carries the whole From and Subject in UTF-8: the reply takes
// them whole in code page 437, its header what fits.
TEST_F(ComposeTest, ReplyTakesTheWholeFromAndSubjectOfTheAnsweredMessage) {
    useEditor("keep.sh");
    answerable("BARTHOLOMEW MAXIMILIAN FE", "ALL", ' ', ' ', {"Plant them early."});
    const std::string subject = "Caf\xC3\xA9 gardening: when to plant tomatoes out, and how deep";
    write("HEADERS.DAT", "[80]\r\nUtf8=true\r\nSender=Bartholomew Maximilian Featherstonehaugh\r\n"
                         "To=All Gardeners Of The Northern Shore\r\nSubject=" + subject + "\r\n");
    script.queueKey(KEY_ENTER);  // "Public Mail"
    ASSERT_TRUE(composeReply({0, 0}));
    const std::string wholeSubject = "Caf\x82 gardening: when to plant tomatoes out, and how deep";
    const std::string header = records()[0].header;
    EXPECT_EQ(header.substr(21, 25), "Bartholomew Maximilian Fe");
    EXPECT_EQ(header.substr(71, 25), wholeSubject.substr(0, 25));
    EXPECT_EQ(read("MYBBS.HDR"), "[80]\r\nUtf8=false\r\nTo=Bartholomew Maximilian Featherstonehaugh\r\nSubject=" + wholeSubject +
                                     "\r\n");
    EXPECT_EQ(read(MESSAGE_TEXT_FILE).substr(0, 85),
              " Bartholomew Maximilian Featherstonehaugh said to All Gardeners Of The Northern Shore");
}

// The reply names the answered message's Message-ID, from its section or
// its @MSGID line, so that the board links it into the thread; a classic
// reply to a message without one brings no headings file.
TEST_F(ComposeTest, ReplyNamesTheAnsweredMessageId) {
    struct Case {
        const char* what;
        std::string headersDat, body, headings;
    } cases[] = {
        {"a section's Message-ID", "[80]\r\nMessage-ID: <5@board>\r\n", "@MSGID: 1:2/3 abcd\xE3Hi\xE3",
         "[80]\r\nUtf8=false\r\nTo=SYSOP\r\nSubject=Re: Gardening\r\nIn-Reply-To=<5@board>\r\n"},
        {"an @MSGID line", "", "@MSGID: 1:2/3 abcd\xE3Hi\xE3",
         "[80]\r\nUtf8=false\r\nTo=SYSOP\r\nSubject=Re: Gardening\r\nIn-Reply-To=1:2/3 abcd\r\n"},
        {"a forged line end in it", "[80]\r\nMessage-ID: <6@board>\x01\r\n", "",
         "[80]\r\nUtf8=false\r\nTo=SYSOP\r\nSubject=Re: Gardening\r\nIn-Reply-To=<6@board> \r\n"},
        {"none", "", "Hi\xE3", ""},
    };
    useEditor("keep.sh");
    for (const Case& c : cases) {
        for (const char* name : {"MYBBS.MSG", "MYBBS.HDR", "HEADERS.DAT"}) std::remove(name);
        releaseMessagesFile(packetModel().files);
        forgetPacketMessages(packetModel().files);
        std::string body = c.body;
        body.resize(128, ' ');
        write("MESSAGES.DAT", std::string(2 * 128, ' ') + body);
        if (!c.headersDat.empty()) write("HEADERS.DAT", c.headersDat);
        answerable("SYSOP", "ALL", ' ', ' ', {"Hi"});
        std::string messages = read("MESSAGES.DAT");
        messages.replace(128 + 116, 6, "2     ");  // its text block
        write("MESSAGES.DAT", messages);
        releaseMessagesFile(packetModel().files);
        script.queueKey(KEY_ENTER);  // "Public Mail"
        ASSERT_TRUE(composeReply({0, 0})) << c.what;
        EXPECT_EQ(read("MYBBS.HDR"), c.headings) << c.what;
        EXPECT_EQ(workFileExists("MYBBS.HDR"), !c.headings.empty()) << c.what;
    }
}

TEST_F(ComposeTest, PrivateAnsweredMessageOffersPrivateFirst) {
    useEditor("keep.sh");
    answerable("SAM", "JOHN DOE", '*', ' ', {"Secret."});
    script.queueKey(KEY_ENTER);
    ASSERT_TRUE(composeReply({0, 0}));
    EXPECT_EQ(records()[0].header[0], '*');
    // Not a Lakota packet: no deletion question, the mark is a plain reply.
    EXPECT_EQ(read("MESSAGES.DAT")[2 * 128 - 2], '^');
}

}  // namespace
