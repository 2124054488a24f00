// The reply packet found at an open: continued with Enter, else kept aside
// under a numbered name, never replaced.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "packet_session.h"
#include "qwk/close_packet.h"
#include "qwk/open_packet.h"
#include "qwk/screens/close_screen.h"

using namespace brindlex;

namespace {

using packet_session::PacketSession;
using packet_session::wasShown;

struct ReplyPacketTest : PacketSession {
    void SetUp() override {
        PacketSession::SetUp();
        ASSERT_TRUE(makePacket(packet_session::threeConferences()));
    }
    // A reply packet of the user's, as a reader (maybe not this one) made
    // it, with the long fields of its replies.
    void makeReplyPacket(int compression, bool lowerCase) {
        std::string dir = root + "/made";
        mkdir(dir.c_str(), 0700);
        std::string msg = lowerCase ? "fixture.msg" : "FIXTURE.MSG";
        std::string headers = lowerCase ? "headers.dat" : "HEADERS.DAT";
        fixture::Reply old;
        old.lines = {"An old reply."};
        ASSERT_TRUE(fixture::writeFile(dir + "/" + msg, fixture::replyMsg("FIXTURE", {old})));
        ASSERT_TRUE(fixture::writeFile(dir + "/" + headers, replyHeadings));
        ASSERT_TRUE(fixture::writeFile(dir + "/MESSAGES.DAT", "not from the reply packet"));
        ASSERT_TRUE(fixture::packFiles(compression, dir, {msg, headers, "MESSAGES.DAT"}, reply + "FIXTURE.REP"));
    }
    const std::string replyHeadings = "[80]\r\nTo=ALL\r\nSubject=" + std::string(40, 's') + "\r\n";
};

TEST_F(ReplyPacketTest, EnterContinuesTheReplyPacketForEveryArchiver) {
    for (int compression : {1, 2, 3}) {
        SCOPED_TRACE(compression);
        makeReplyPacket(compression, compression == 2);
        script.seen.clear();
        ASSERT_EQ(open("FIXTURE.QWK", 2), OPEN_OK);
        EXPECT_TRUE(wasShown(script, "NOTE: A message packet has been found in"));
        EXPECT_TRUE(wasShown(script, "Press <ENTER> to append new messages to it,"));
        EXPECT_TRUE(inWork("FIXTURE.MSG"));
        EXPECT_NE(fixture::readFile(workDir() + "/FIXTURE.MSG").find("An old reply."), std::string::npos);
        EXPECT_EQ(fixture::readFile(workDir() + "/FIXTURE.HDR"), replyHeadings);
        // Only the reply files are taken from it.
        EXPECT_NE(fixture::readFile(workDir() + "/MESSAGES.DAT"), "not from the reply packet");
        ASSERT_EQ(closePacketOnScreen(CLOSE_FULL), CLOSE_DONE);
    }
}

// A reply packet that is not continued (declined, or unreadable) is never
// replaced: it is kept under the next free numbered name, and told.
TEST_F(ReplyPacketTest, AReplyPacketNotContinuedIsKeptAsideUnderTheNextNumber) {
    struct Case {
        uint16_t answer;
        bool readable;
        const char* keptAs;
    };
    const Case cases[] = {{keyForCharacter('n'), true, "FIXTURE.RE0"},
                          {KEY_ESC, true, "FIXTURE.RE1"},
                          {KEY_ENTER, false, "FIXTURE.RE2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keptAs);
        if (c.readable) makeReplyPacket(1, false);
        else ASSERT_TRUE(fixture::writeFile(reply + "FIXTURE.REP", std::string(4096, 'x')));
        const std::string before = fixture::readFile(reply + "FIXTURE.REP");
        script.seen.clear();
        script.queueKeys({c.answer, KEY_ENTER});
        ASSERT_EQ(open(), OPEN_OK);
        EXPECT_FALSE(inWork("FIXTURE.MSG"));
        EXPECT_EQ(access((reply + "FIXTURE.REP").c_str(), F_OK), -1);
        EXPECT_EQ(fixture::readFile(reply + c.keptAs), before);
        EXPECT_TRUE(wasShown(script, "The old reply packet is kept as"));
        EXPECT_TRUE(wasShown(script, reply + c.keptAs));
        EXPECT_EQ(wasShown(script, "The reply packet could not be unpacked:"), !c.readable);
        ASSERT_EQ(closePacketOnScreen(CLOSE_FULL), CLOSE_DONE);
    }
    EXPECT_NE(fixture::readFile(reply + "FIXTURE.RE0"), fixture::readFile(reply + "FIXTURE.RE2"));
}

}  // namespace

namespace {

// The ten names boards use can all be taken by earlier packets: the next
// one still goes aside, under a longer number, instead of being replaced.
TEST_F(ReplyPacketTest, AReplyPacketIsKeptAsidePastTheTenBoardNames) {
    for (int number = 0; number < 10; ++number)
        ASSERT_TRUE(fixture::writeFile(reply + "FIXTURE.RE" + std::to_string(number), "earlier"));
    ASSERT_TRUE(fixture::writeFile(reply + "FIXTURE.REP", std::string(4096, 'x')));
    script.queueKeys({KEY_ENTER, KEY_ENTER});
    ASSERT_EQ(open(), OPEN_OK);
    EXPECT_EQ(fixture::readFile(reply + "FIXTURE.RE10"), std::string(4096, 'x'));
    EXPECT_EQ(fixture::readFile(reply + "FIXTURE.RE9"), "earlier");
    EXPECT_TRUE(wasShown(script, reply + "FIXTURE.RE10"));
    ASSERT_EQ(closePacketOnScreen(CLOSE_FULL), CLOSE_DONE);
}

}  // namespace
