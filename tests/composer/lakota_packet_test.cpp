// A Lakota packet made by the fixture builder and opened for real: a routed
// reply that deletes its original and an add request, packed into the reply
// packet by the real archiver and unpacked again.
#include <cstring>

#include "composer/compose.h"
#include "qwk/archiver.h"
#include "qwk/message_index.h"
#include "qwk/packet_session.h"
#include "qwk/screens/close_screen.h"
#include "qwk/screens/session_access.h"

using namespace brindlex;

namespace {

struct LakotaPacketTest : packet_session::PacketSession {
    void SetUp() override {
        PacketSession::SetUp();
        std::snprintf(config().editorCommand, sizeof config().editorCommand, "sh %s/tests/composer/editors/append.sh",
                      BRINDLEX_SOURCE_DIR);
        std::snprintf(config().tagline, sizeof config().tagline, "Sent from the door test");
    }
};

fixture::Packet lakotaPacket() {
    fixture::Packet packet;
    packet.userName = "JOHN DOE";
    packet.bbsId = "SPITBBS";
    packet.conferences = {{1, "Local Chat"}, {300, "@SFNET Talk"}};
    packet.doorIdLines = {"DOOR=LAKOTA", "CONTROLTYPE=ADD", "CONTROLTYPE=DROP", "CONTROLNAME=LAKOTA   "};
    fixture::Message routed;
    routed.conference = 300;
    routed.from = "ANN LEE";
    routed.to = "JOHN DOE";
    routed.subject = "Across the net";
    routed.number = 812;
    routed.lines = {"Greetings from afar.", "", " * SHILOH 3.1", " * Origin: The Far Board  00AB12CD"};
    packet.messages = {routed};
    return packet;
}

}  // namespace

TEST_F(LakotaPacketTest, RoutedReplyDeletingTheOriginalAndAnAddRequest) {
    ASSERT_TRUE(makePacket(lakotaPacket()));
    ASSERT_EQ(open(), OPEN_OK);
    ASSERT_NE(packetInfo().lakotaDoor, 0);
    ASSERT_STREQ(packetInfo().controlName, "LAKOTA");

    loadConferenceIndex(packetSession(), 1);
    ASSERT_EQ(messagesIndexed(messageIndex()), 1);
    loadMessageLines(packetSession(), 0);
    // Local Echo, Net Mail, SFNet Routed Mail; then "Private Mail" (first, the
    // node being verified) and "Delete Original".
    script.queueKeys({KEY_DOWN, KEY_DOWN, KEY_ENTER, KEY_ENTER, KEY_ENTER});
    ASSERT_TRUE(composeReply({0, 1}));
    EXPECT_TRUE(script.scriptEmpty());

    script.queueKeys({KEY_ENTER, KEY_ENTER});  // the first conference, then the notice
    sendAddRequest();
    EXPECT_TRUE(packet_session::wasShown(script, "The Selected Conference Has Been Added To Your Queue"));

    ASSERT_EQ(closePacketOnScreen(CLOSE_SAVE_REPLIES), CLOSE_DONE);
    std::string unpacked = fixture::makeTempDir("brx-lakota-rep");
    ASSERT_TRUE(extractArchive(reply + "SPITBBS.REP", unpacked).ok);
    std::string file = fixture::readFile(unpacked + "/SPITBBS.MSG");
    fixture::removeAll(unpacked);

    ASSERT_GE(file.size(), 128u * 5);
    std::string header = file.substr(128, 128);
    EXPECT_EQ(header[0], '*');
    EXPECT_EQ(header.substr(1, 7), "D      ");  // deleted; routed, so no 'L'
    EXPECT_EQ(header.substr(21, 25), std::string("ANN LEE").append(18, ' '));
    EXPECT_EQ(header.substr(96, 12), std::string("00AB12CD    "));
    EXPECT_EQ(header.substr(108, 8), std::string("812     "));
    EXPECT_EQ(header.substr(123, 2), std::string("\x2C\x01", 2));
    size_t blocks = std::stoul(header.substr(116, 6));
    std::string request = file.substr(128 + blocks * 128, 128);
    EXPECT_EQ(request.substr(0, 8), "* L     ");
    EXPECT_EQ(request.substr(21, 6), "LAKOTA");
    EXPECT_EQ(request.substr(71, 3), "ADD");
    EXPECT_EQ(request.substr(123, 2), std::string("\x01\x00", 2));

    // The answered message carries the replied-and-deleted mark.
    EXPECT_EQ(messageIndex().entries[0].replyMark, '~');
    std::string messages = fixture::readFile(workDir() + "/MESSAGES.DAT");
    EXPECT_EQ(messages[messageIndex().entries[0].block * 128 - 2], '~');
}
