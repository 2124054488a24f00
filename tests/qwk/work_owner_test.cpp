// Opening and closing never empty a directory that is not the program's
// own work directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "config/work_owner.h"
#include "packet_session.h"
#include "qwk/close_packet.h"
#include "qwk/open_packet.h"

namespace {

using packet_session::PacketSession;
using packet_session::wasShown;

// A work directory name that is a directory of the user's: the open is
// refused with a box naming it, and nothing in it is touched, then or at
// the close and exit that follow.
TEST_F(PacketSession, AWorkDirectoryHoldingTheUsersFilesIsNeverEmptied) {
    ASSERT_TRUE(makePacket(packet_session::threeConferences()));
    packet_session::copyInto(config().workDirName, "download");
    ASSERT_TRUE(fixture::writeFile(download + "NOTES.TXT", "the user's own file"));
    script.queueKey(KEY_ENTER);  // the box
    EXPECT_EQ(openPacket("FIXTURE.QWK"), OPEN_FOREIGN_WORK_DIR);
    EXPECT_TRUE(wasShown(script, "already holds files that Brindlex did not put there"));
    EXPECT_TRUE(wasShown(script, download.substr(0, download.size() - 1)));
    EXPECT_FALSE(packetInfo().packetOpen);
    EXPECT_EQ(closePacket(CLOSE_FULL), CLOSE_DONE);
    releaseWorkDir(root + "/download");
    EXPECT_EQ(fixture::readFile(download + "NOTES.TXT"), "the user's own file");
    EXPECT_GT(fixture::readFile(download + "FIXTURE.QWK").size(), 0u);
    EXPECT_EQ(access((download + WORK_MARK_NAME).c_str(), F_OK), -1);

    // An empty directory of the user's is taken over for the work, and
    // left in place (empty) afterwards.
    const std::string empty = root + "/EMPTY";
    mkdir(empty.c_str(), 0700);
    packet_session::copyInto(config().workDirName, "EMPTY");
    ASSERT_EQ(open(), OPEN_OK);
    EXPECT_EQ(closePacket(CLOSE_FULL), CLOSE_DONE);
    releaseWorkDir(empty);
    struct stat info;
    EXPECT_EQ(stat(empty.c_str(), &info), 0);
    EXPECT_EQ(access((empty + "/" + WORK_MARK_NAME).c_str(), F_OK), -1);
}

}  // namespace
