/*
 * Tests the two operations that write archives: building a reply packet from the files in the work
 * directory, and putting a changed MESSAGES.DAT back into a mail packet. Results are checked by
 * listing, unpacking or reading the written file, and the directory around it is listed to show
 * that no temporary files stay. The failure tests place a known old file first and expect its
 * bytes unchanged afterwards. Some of them change PATH or mount a file system, and they undo that
 * before the checks that follow.
 */
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>

#include "archiver_fixture.h"
#include "qwk/screens/session_access.h"

using namespace brindlex;

namespace {

using namespace archiver_test;

// Puts two replies and a 12-byte deletion record into the work directory and makes a separate
// directory for the finished packet. With the two apart, a listing of the reply directory shows
// just what the build left there.
struct ReplyTest : ArchiverTest {
    std::string replyDir;
    void SetUp() override {
        ArchiverTest::SetUp();
        replyDir = root + "/reply";
        fs::create_directory(replyDir);
        fixture::writeFile(work + "/TESTBBS.MSG", fixture::replyMsg("TESTBBS", {fixture::Reply{}, fixture::Reply{}}));
        fixture::writeFile(work + "/TESTBBS.SDR", std::string(12, '\x01'));
    }
};

TEST_F(ReplyTest, BuildsAndReplacesTheReplyPacketWithEveryArchiver) {
    for (int kind : ALL_KINDS) {
        SCOPED_TRACE(archiveKindName(ArchiveKind(kind)));
        std::string rep = replyDir + "/TESTBBS.REP";
        // The old file is plain text and no archive, so a build that tried to add to the existing
        // file could not give the expected result.
        fixture::writeFile(rep, "an older reply packet");
        ArchiveResult built = buildReplyPacket(ArchiveKind(kind), replyDir, "TESTBBS", work);
        ASSERT_TRUE(built.ok) << built.reason;
        // The file name is the same for all kinds, so the bytes have to show that the requested
        // archiver was used.
        EXPECT_EQ(detectArchiveKind(rep), ArchiveKind(kind));
        std::vector<std::string> names = listArchiveNames(rep);
        // The order in which an archiver stores the members is not part of the check.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"TESTBBS.MSG", "TESTBBS.SDR"}));
        EXPECT_EQ(sortedEntries(replyDir), std::vector<std::string>{"TESTBBS.REP"});  // no .bak, no temp

        std::string back = root + "/back";
        // Emptied for each kind; otherwise files unpacked in the round before could hide a member
        // missing from this packet.
        fs::remove_all(back);
        fs::create_directory(back);
        ASSERT_TRUE(extractArchive(rep, back).ok);
        EXPECT_EQ(sortedEntries(back), (std::vector<std::string>{"TESTBBS.MSG", "TESTBBS.SDR"}));
        EXPECT_EQ(fixture::readFile(back + "/TESTBBS.MSG"), fixture::readFile(work + "/TESTBBS.MSG"));
        EXPECT_EQ(fixture::readFile(back + "/TESTBBS.SDR"), fixture::readFile(work + "/TESTBBS.SDR"));
    }
    // Only a deletion record: the packet holds just that.
    fs::remove(work + "/TESTBBS.MSG");
    // The packet from the loop above still holds both files, so a build that updated it in place
    // would leave TESTBBS.MSG in the list.
    ASSERT_TRUE(buildReplyPacket(ARCHIVE_ZIP, replyDir, "TESTBBS", work).ok);
    EXPECT_EQ(listArchiveNames(replyDir + "/TESTBBS.REP"), std::vector<std::string>{"TESTBBS.SDR"});
}

TEST_F(ReplyTest, AFailedBuildLeavesTheOldReplyPacket) {
    std::string rep = replyDir + "/TESTBBS.REP";
    fixture::writeFile(rep, "an older reply packet");
    // Root ignores permission bits, so an unwritable reply directory is a
    // read-only bind of it.
    EXPECT_FALSE(buildReplyPacket(ARCHIVE_ZIP, replyDir, "NOREPLY", work).ok);
    // Refused before this line: a packet name with no files of its own in the work directory. Here
    // it is the kind number 9, and next a name whose "../" would lead out of the reply directory.
    // The text in the old packet, read in the loop below, must have survived all three.
    EXPECT_FALSE(buildReplyPacket(ArchiveKind(9), replyDir, "TESTBBS", work).ok);
    EXPECT_FALSE(buildReplyPacket(ARCHIVE_ZIP, replyDir, "../X", work).ok);

    const char* savedPath = getenv("PATH");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv. It is
    // null when PATH is not set.
    std::string path = savedPath ? savedPath : "";
    for (int kind : ALL_KINDS) {
        // The test's root directory holds no programs, so the archiver cannot be found through
        // PATH. The old value is put back right after the call, so that later runs find their
        // programs.
        setenv("PATH", root.c_str(), 1);
        ArchiveResult failed = buildReplyPacket(ArchiveKind(kind), replyDir, "TESTBBS", work);
        setenv("PATH", path.c_str(), 1);
        EXPECT_EQ(failed.code, ARCHIVE_NO_PROGRAM);
        EXPECT_EQ(fixture::readFile(rep), "an older reply packet");
        EXPECT_EQ(sortedEntries(replyDir), std::vector<std::string>{"TESTBBS.REP"});
    }
    // The replies themselves must outlive a failed build, or there would be nothing to build from
    // the next time.
    EXPECT_TRUE(fs::exists(work + "/TESTBBS.MSG"));

    // Binds the directory onto itself to get a mount that can be made read-only without touching
    // the rest of the file system. Without the right to mount, the remaining checks are skipped.
    if (mount(replyDir.c_str(), replyDir.c_str(), nullptr, MS_BIND, nullptr) != 0) GTEST_SKIP() << "no bind mount";
    // A bind mount does not take the read-only flag in the call that creates it, so a remount
    // follows. Its result is kept and asserted after the unmount, since a failing ASSERT returns
    // at once and would leave the mount behind.
    bool readOnly = mount(nullptr, replyDir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    ArchiveResult unwritable = buildReplyPacket(ARCHIVE_ARJ, replyDir, "TESTBBS", work);
    umount2(replyDir.c_str(), MNT_DETACH);
    ASSERT_TRUE(readOnly);
    EXPECT_FALSE(unwritable.ok);
    // Read after the unmount, from the same directory underneath.
    EXPECT_EQ(fixture::readFile(rep), "an older reply packet");
}

TEST_F(ReplyTest, AFullDiskLeavesTheOldReplyPacket) {
    std::string small = root + "/small";
    fs::create_directory(small);
    // The limit of 256k is well below the 600000 bytes of noise written further down, so the new
    // packet cannot fit, while the short old one does.
    if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=256k") != 0) GTEST_SKIP() << "cannot mount a tmpfs";
    std::string rep = small + "/TESTBBS.REP";
    fixture::writeFile(rep, "an older reply packet");
    // Random bytes do not compress: far more than the disk holds.
    std::string noise;
    uint32_t seed = 12345;
    for (int i = 0; i < 600000; ++i) {
        // The unsigned product wraps at 32 bits, as this kind of generator needs. The top byte is
        // taken because the low bits repeat after short periods, which an archiver could compress.
        // The fixed seed gives the same bytes on every run.
        seed = seed * 1103515245u + 12345u;
        noise += char(seed >> 24);
    }
    fixture::writeFile(work + "/TESTBBS.MSG", noise);
    for (int kind : ALL_KINDS) {
        ArchiveResult full = buildReplyPacket(ArchiveKind(kind), small, "TESTBBS", work);
        EXPECT_FALSE(full.ok) << archiveKindName(ArchiveKind(kind));
        EXPECT_EQ(fixture::readFile(rep), "an older reply packet");
        // A partly written packet must be gone too, not just kept from replacing the old one.
        EXPECT_EQ(sortedEntries(small), std::vector<std::string>{"TESTBBS.REP"});
    }
    umount2(small.c_str(), MNT_DETACH);
}

// The switches that make replies readable by old DOS software: no Unix
// extra fields in ZIP, an MS-DOS host in ARJ, header level 1 in LHA.
TEST_F(ReplyTest, ReplyPacketsUseTheOldDosForms) {
    // Offsets count from the first byte of the packet, so each one looks into the first header
    // there.
    struct Case {
        int kind;
        size_t offset;
        uint8_t expected;
    } cases[] = {
        {ARCHIVE_ZIP, 28, 0},  // extra field length of the first local header
        {ARCHIVE_ARJ, 7, 0},   // host OS of the main header
        {ARCHIVE_LHA, 20, 1},  // header level of the first member
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(archiveKindName(ArchiveKind(c.kind)));
        ASSERT_TRUE(buildReplyPacket(ArchiveKind(c.kind), replyDir, "TESTBBS", work).ok);
        std::string bytes = fixture::readFile(replyDir + "/TESTBBS.REP");
        // Guards the index below: a packet shorter than the offset ends the test instead of being
        // read past its end.
        ASSERT_GT(bytes.size(), c.offset);
        EXPECT_EQ(uint8_t(bytes[c.offset]), c.expected);
    }
}

// Staging and private directories a killed run left behind are removed by
// the next run that makes one in the same place.
TEST_F(ReplyTest, LaterRunsRemoveWhatACrashedRunLeft) {
    // Makes a directory with a file in it and then sets both its times to a minute past the stale
    // limit. The times have to come last, because creating the file inside sets the directory's
    // modification time to now.
    auto leave = [](const std::string& path) {
        fs::create_directory(path);
        fixture::writeFile(path + "/MESSAGES.DAT", "a copy of the mail");
        struct timespec old[2] = {{time(nullptr) - STALE_PRIVATE_DIR_SECONDS - 60, 0},
                                  {time(nullptr) - STALE_PRIVATE_DIR_SECONDS - 60, 0}};
        utimensat(AT_FDCWD, path.c_str(), old, 0);
        return path;
    };
    // Each leftover sits where its operation makes its own directory: for unpacking and updating
    // in the root, for replies in the reply directory. Each is checked right after its operation.
    std::string unpackLeft = leave(root + "/.brx-unpack-AAAAAA");
    std::string replyLeft = leave(replyDir + "/.brx-reply-BBBBBB");
    std::string updateLeft = leave(root + "/.brx-update-CCCCCC");
    std::string packet = root + "/P.QWK";
    ASSERT_TRUE(fixture::buildPacket(smallPacket(), ARCHIVE_ZIP, packet));

    ASSERT_TRUE(unpackPacket(packetModel().files, packet, work).ok);
    // The wait is needed before the update below, which takes MESSAGES.DAT out of the work
    // directory.
    ASSERT_TRUE(waitForMessages(packetModel().files).ok);
    EXPECT_FALSE(fs::exists(unpackLeft));
    ASSERT_TRUE(buildReplyPacket(ARCHIVE_ZIP, replyDir, "TESTBBS", work).ok);
    EXPECT_FALSE(fs::exists(replyLeft));
    ASSERT_TRUE(updatePacketMessages(packet, memberPath(work, "MESSAGES.DAT")).ok);
    EXPECT_FALSE(fs::exists(updateLeft));
}

TEST_F(ArchiverTest, UpdateReplacesMessagesUnderItsStoredName) {
    for (int kind : ALL_KINDS) {
        SCOPED_TRACE(archiveKindName(ArchiveKind(kind)));
        fixture::Packet packet = smallPacket(fixture::NameCase::Lower);
        std::string path = root + "/UPD.QWK";
        ASSERT_TRUE(fixture::buildPacket(packet, kind, path));
        std::vector<std::string> before = listArchiveNames(path);
        // A mode unlikely to come from the defaults, so that finding it later shows it was carried
        // over to the new file.
        chmod(path.c_str(), 0640);

        std::string marked = fixture::messagesDat(packet);
        // Changes the byte at offset 253, which is byte 125 of the second 128-byte block. With the
        // block of blanks appended below, the new file differs from the packed one in content and
        // in length.
        marked[128 + 125] = char(0xEB);
        marked += std::string(128, ' ');
        // The new file has an upper-case name while the packet stores a lower-case one. Adding it
        // under its own name would give the packet two message files.
        fixture::writeFile(root + "/MESSAGES.DAT", marked);
        ArchiveResult updated = updatePacketMessages(path, root + "/MESSAGES.DAT");
        ASSERT_TRUE(updated.ok) << updated.reason;

        std::vector<std::string> after = listArchiveNames(path);
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before);  // still one messages.dat, lower case
        struct stat info;
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0640u);
        EXPECT_EQ(sortedEntries(root), (std::vector<std::string>{"MESSAGES.DAT", "UPD.QWK", "work"}));

        // Emptied so that the files read below can only come from the updated packet.
        fs::remove_all(work);
        fs::create_directory(work);
        ASSERT_TRUE(extractArchive(path, work).ok);
        // Opened by the literal lower-case name, so the stored spelling is checked along with the
        // bytes. CONTROL.DAT is looked up through memberPath instead.
        EXPECT_EQ(fixture::readFile(work + "/messages.dat"), marked);
        EXPECT_EQ(fixture::readFile(memberPath(work, "CONTROL.DAT")), fixture::controlDat(packet));
    }
}

TEST_F(ArchiverTest, AFailedUpdateLeavesThePacket) {
    fixture::writeFile(root + "/text.QWK", "not an archive");
    fixture::writeFile(root + "/MESSAGES.DAT", "data");
    EXPECT_EQ(updatePacketMessages(root + "/text.QWK", root + "/MESSAGES.DAT").code, ARCHIVE_NOT_ARCHIVE);
    // A packet removed while it was open is told as missing, not as a wrong format.
    ArchiveResult gone = updatePacketMessages(root + "/GONE.QWK", root + "/MESSAGES.DAT");
    EXPECT_EQ(gone.code, ARCHIVE_NO_FILE);
    EXPECT_EQ(gone.reason, "the file GONE.QWK does not exist");
    ASSERT_TRUE(fixture::buildPacket(smallPacket(), ARCHIVE_LHA, root + "/P.QWK"));
    std::string original = fixture::readFile(root + "/P.QWK");
    // The same code as for a missing packet, but here the packet exists and the new messages file
    // does not.
    EXPECT_EQ(updatePacketMessages(root + "/P.QWK", root + "/NONE.DAT").code, ARCHIVE_NO_FILE);
    const char* savedPath = getenv("PATH");
    std::string path = savedPath ? savedPath : "";
    setenv("PATH", root.c_str(), 1);
    EXPECT_FALSE(updatePacketMessages(root + "/P.QWK", root + "/MESSAGES.DAT").ok);
    setenv("PATH", path.c_str(), 1);
    // Compared after both failures, the missing source and the archiver not found.
    EXPECT_EQ(fixture::readFile(root + "/P.QWK"), original);
    EXPECT_EQ(sortedEntries(root), (std::vector<std::string>{"MESSAGES.DAT", "P.QWK", "text.QWK", "work"}));
}

}  // namespace
