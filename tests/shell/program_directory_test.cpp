// The program never changes its own directory: a whole session of a packet
// reaches its files by path, and only the outside programs that work on
// them (the editor here) start in the work directory.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "composer/compose.h"
#include "composer/reply_record.h"
#include "qwk/message_index.h"
#include "qwk/packet_session.h"
#include "qwk/screens/close_screen.h"
#include "qwk/screens/session_access.h"

using namespace brindlex;

namespace {

struct ProgramDirectoryTest : packet_session::PacketSession {
    static std::string currentDirectory() {
        char here[PATH_MAX];
        return getcwd(here, sizeof here) ? here : "";
    }
};

TEST_F(ProgramDirectoryTest, OpenConferenceReplyAndCloseLeaveItWhereItStarted) {
    // The editor notes where it started and adds a line to the bare name it
    // is given, which only its start in the work directory can find.
    const std::string where = root + "/editor-pwd";
    std::snprintf(config().editorCommand, sizeof config().editorCommand, "pwd >%s; printf 'Yes.\\r\\n' >>",
                  where.c_str());
    ASSERT_TRUE(makePacket(packet_session::threeConferences()));
    const std::string started = currentDirectory();

    ASSERT_EQ(open(), OPEN_OK);
    EXPECT_EQ(currentDirectory(), started) << "after the open";
    loadConferenceIndex(packetSession(), 0);
    loadMessageLines(packetSession(), 0);
    EXPECT_EQ(currentDirectory(), started) << "in a conference";
    script.queueKey(KEY_ENTER);  // "Public Mail"
    ASSERT_TRUE(composeReply({0, 0}));
    EXPECT_EQ(currentDirectory(), started) << "after the reply was stored";
    EXPECT_EQ(fixture::readFile(where), workDir() + "\n");
    EXPECT_NE(fixture::readFile(replyFileName()).find("Yes."), std::string::npos);
    ASSERT_EQ(closePacketOnScreen(CLOSE_FULL), CLOSE_DONE);
    EXPECT_EQ(currentDirectory(), started) << "after the close";
    EXPECT_EQ(access((reply + "FIXTURE.REP").c_str(), F_OK), 0);
}

}  // namespace
