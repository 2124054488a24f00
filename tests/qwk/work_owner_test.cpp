// Opening and closing never empty a directory that is not the program's
// own work directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "config/work_owner.h"
#include "packet_session.h"
#include "qwk/close_packet.h"
#include "qwk/open_packet.h"
#include "qwk/screens/close_screen.h"
#include "qwk/screens/open_screen.h"
#include "qwk/screens/session_access.h"

using namespace brindlex;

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
    EXPECT_EQ(openDownloadedPacket("FIXTURE.QWK"), OPEN_FOREIGN_WORK_DIR);
    EXPECT_TRUE(wasShown(script, "already holds files that Brindlex did not put there"));
    EXPECT_TRUE(wasShown(script, download.substr(0, download.size() - 1)));
    EXPECT_FALSE(packetInfo().packetOpen);
    EXPECT_EQ(closePacketOnScreen(CLOSE_FULL), CLOSE_DONE);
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
    EXPECT_EQ(closePacketOnScreen(CLOSE_FULL), CLOSE_DONE);
    releaseWorkDir(empty);
    struct stat info;
    EXPECT_EQ(stat(empty.c_str(), &info), 0);
    EXPECT_EQ(access((empty + "/" + WORK_MARK_NAME).c_str(), F_OK), -1);
}

// A work directory that is a file system of its own (a mount point): the
// members and the continued reply packet cross into it by copy. Skipped
// where no file system can be mounted.
TEST_F(PacketSession, AWorkDirectoryOnAnotherFileSystemOpensAndContinuesReplies) {
    ASSERT_EQ(mkdir(workDir().c_str(), 0700), 0);
    if (std::system(("mount -t tmpfs -o size=4m tmpfs '" + workDir() + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "cannot mount a file system here";
    struct Unmount {
        std::string dir;
        ~Unmount() { std::system(("umount '" + dir + "' 2>/dev/null").c_str()); }
    } unmount{workDir()};
    // As the top of an ext4 file system holds it; it does not make the
    // directory the user's.
    const std::string lostFound = workDir() + "/lost+found";
    ASSERT_EQ(mkdir(lostFound.c_str(), 0700), 0);
    ASSERT_TRUE(makePacket(packet_session::threeConferences()));
    const std::string replies = fixture::replyMsg("FIXTURE", {fixture::Reply{}});
    ASSERT_TRUE(fixture::writeFile(root + "/FIXTURE.MSG", replies));
    ASSERT_TRUE(fixture::packFiles(1, root, {"FIXTURE.MSG"}, reply + "FIXTURE.REP"));
    const int opened = open("FIXTURE.QWK", 2);  // Enter continues the reply packet
    EXPECT_EQ(opened, OPEN_OK);
    EXPECT_TRUE(inWork("CONTROL.DAT"));
    EXPECT_TRUE(inWork("MESSAGES.DAT"));
    EXPECT_EQ(fixture::readFile(workDir() + "/FIXTURE.MSG"), replies);
    EXPECT_EQ(closePacketOnScreen(CLOSE_FULL), CLOSE_DONE);
    releaseWorkDir(workDir());
    struct stat info;
    EXPECT_EQ(stat(lostFound.c_str(), &info), 0);
}

}  // namespace
