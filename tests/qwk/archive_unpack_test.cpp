/*
 * Tests recognising, listing and unpacking mail packets. Unpacking has two phases: unpackPacket
 * brings the small files into the work directory and starts a background run for MESSAGES.DAT, and
 * waitForMessages collects that run's result. The state of the run is kept in the files object of
 * the packet model, which the test passes to each of these calls. The tests build packets with the
 * fixture, unpack them and compare the work directory with the fixture's own bytes, then look for
 * files left elsewhere. Broken packets, missing programs and odd member names are covered as well.
 */
#include <poll.h>
#include <sys/wait.h>

#include <cstdlib>

#include "archiver_fixture.h"
#include "qwk/screens/session_access.h"

using namespace brindlex;

namespace {

using namespace archiver_test;

// The background run's descriptor turns readable when it ends; one look
// then reaps it, with no blocking wait.
TEST_F(ArchiverTest, TheMessagesRunIsReapedAsSoonAsItEnds) {
    std::string path = root + "/P.QWK";
    ASSERT_TRUE(fixture::buildPacket(smallPacket(), ARCHIVE_ZIP, path));
    ASSERT_TRUE(unpackPacket(packetModel().files, path, work).ok);
    int fd = messagesDescriptor(packetModel().files);
    // A descriptor of -1 means that no run is open, so this has to be read before anything reaps
    // the run.
    ASSERT_GE(fd, 0);
    pollfd end{fd, POLLIN, 0};
    // Returns 1 once the run has ended. After 20 seconds it would return 0, so a run that hangs
    // fails the test instead of blocking it.
    ASSERT_EQ(poll(&end, 1, 20000), 1);
    // This call does the reaping, which is why the descriptor is expected to be -1 only after it.
    EXPECT_FALSE(messagesPending(packetModel().files));
    EXPECT_EQ(messagesDescriptor(packetModel().files), -1);
    int status = 0;
    // With WNOHANG, waitpid gives 0 while a child still runs and a process id for one that ended
    // unreaped. It gives -1 when there is no child at all, the one answer accepted here.
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1) << "no child left, not even a zombie";
    // The result is still there although the child is gone: the wait returns what was noted when
    // it was reaped.
    EXPECT_TRUE(waitForMessages(packetModel().files).ok);
    UnpackProgress progress = messagesProgress(packetModel().files);
    EXPECT_EQ(progress.done, progress.total);
    // Progress is counted in bytes of the unpacked MESSAGES.DAT, not in bytes of the archive.
    EXPECT_EQ(progress.total, fixture::messagesDat(smallPacket()).size());
}

TEST_F(ArchiverTest, DetectsTheKindByTheFirstBytes) {
    for (int kind : ALL_KINDS) {
        std::string packet = root + "/p" + std::to_string(kind) + ".QWK";
        ASSERT_TRUE(fixture::buildPacket(smallPacket(), kind, packet));
        // All packets have the same extension, so the kind has to come from the content.
        EXPECT_EQ(detectArchiveKind(packet), ArchiveKind(kind));
    }
    fixture::writeFile(root + "/text.QWK", "just some text, not an archive");
    EXPECT_EQ(detectArchiveKind(root + "/text.QWK"), ARCHIVE_UNKNOWN);
    // A file that cannot be opened gives the same answer as one of no known kind; telling the two
    // apart is left to the unpacking.
    EXPECT_EQ(detectArchiveKind(root + "/missing.QWK"), ARCHIVE_UNKNOWN);
    EXPECT_EQ(archiveKindForCompression(3), ARCHIVE_ARJ);
    // The number 3 still stands for an archiver, while 4 is past the last one and gives unknown,
    // not a wrong kind.
    EXPECT_EQ(archiveKindForCompression(4), ARCHIVE_UNKNOWN);
}

// A ZIP is listed from its own directory; the names and sizes must be the
// ones unzip reports, also past an archive comment.
TEST_F(ArchiverTest, ZipListingMatchesUnzip) {
    std::string packet = root + "/z.QWK";
    ASSERT_TRUE(fixture::buildPacket(smallPacket(fixture::NameCase::Lower), ARCHIVE_ZIP, packet));
    fixture::writeFile(root + "/comment.txt", "Packed for you by the board\n");
    // zip reads the comment from standard input. The comment follows the end record of the ZIP
    // directory, so that record no longer sits at a fixed distance from the end of the file and
    // has to be searched for.
    ASSERT_EQ(std::system(("zip -q -z " + packet + " < " + root + "/comment.txt").c_str()), 0);
    std::vector<ArchiveEntry> entries;
    ASSERT_TRUE(listArchive(packet, ARCHIVE_ZIP, entries).ok);
    // With -Z1 unzip prints one name per line in the order of the archive. The entries are joined
    // in the same form, so the comparison covers the order too.
    ProgramRun names = runProgram({"unzip", "-Z1", "--", packet});
    std::string listed;
    for (const ArchiveEntry& entry : entries) listed += entry.name + "\n";
    EXPECT_EQ(listed, names.output);
    std::string work2 = root + "/plain";
    // unzip's files on disk give the sizes to compare with, independent of the reader under test.
    ASSERT_EQ(std::system(("unzip -qq -d " + work2 + " " + packet).c_str()), 0);
    for (const ArchiveEntry& entry : entries)
        EXPECT_EQ(entry.size, fs::file_size(work2 + "/" + entry.name)) << entry.name;
}

// ARJ and LHA packets list themselves from their headers, names and sizes
// as the fixture wrote them; a damaged or cut header is left to 7z.
TEST_F(ArchiverTest, ArjAndLhaHeadersListTheMembers) {
    for (int kind : {ARCHIVE_ARJ, ARCHIVE_LHA}) {
        SCOPED_TRACE(kind);
        std::string packet = root + "/h" + std::to_string(kind) + ".QWK";
        ASSERT_TRUE(fixture::buildPacket(smallPacket(), kind, packet));
        std::string members = root + "/members" + std::to_string(kind);
        fs::create_directory(members);
        // Writes the same members as plain files, which supply the expected names and sizes.
        fixture::writeMembers(smallPacket(), members);
        std::vector<std::pair<std::string, uint64_t>> expected, listed;
        for (const auto& file : fs::directory_iterator(members))
            expected.emplace_back(file.path().filename().string(), fs::file_size(file.path()));
        std::vector<ArchiveEntry> entries;
        ASSERT_TRUE(readArchiveHeaders(packet, ArchiveKind(kind), entries));
        for (const ArchiveEntry& entry : entries) listed.emplace_back(entry.name, entry.size);
        // Neither the order of a directory listing nor that of the archive is fixed, so both lists
        // are sorted.
        std::sort(expected.begin(), expected.end());
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, expected);

        std::string bytes = fixture::readFile(packet);
        // Three kinds of damage, each made on a fresh copy of the bytes: one byte changed at
        // offset 8, one at offset 30, and the file cut to half its length. The third value doubles
        // as the mark for the cut. XOR with 0x55 changes a byte whatever its value.
        for (size_t at : {size_t(8), size_t(30), bytes.size() / 2}) {
            std::string damaged = bytes;
            if (at == bytes.size() / 2) damaged.resize(at);
            else damaged[at] = static_cast<char>(damaged[at] ^ 0x55);
            ASSERT_TRUE(fixture::writeFile(packet, damaged));
            EXPECT_FALSE(readArchiveHeaders(packet, ArchiveKind(kind), entries)) << at;
            // The vector still held the members of the good read before the first damage, so it
            // must be cleared on failure and not merely left without additions.
            EXPECT_TRUE(entries.empty());
        }
    }
}

// Every kind, upper- and lower-case member names: the two phases bring
// every member into the work directory with the fixture's bytes.
TEST_F(ArchiverTest, UnpacksEveryKindInTwoPhases) {
    for (int kind : ALL_KINDS) {
        for (auto nameCase : {fixture::NameCase::Upper, fixture::NameCase::Lower}) {
            SCOPED_TRACE(std::string(archiveKindName(ArchiveKind(kind))) +
                         (nameCase == fixture::NameCase::Upper ? " upper" : " lower"));
            fixture::Packet packet = smallPacket(nameCase);
            std::string path = root + "/P.QWK";
            ASSERT_TRUE(fixture::buildPacket(packet, kind, path));
            // Emptied for each round, since files from the round before would satisfy the checks
            // even if nothing was unpacked.
            fs::remove_all(work);
            fs::create_directory(work);

            ArchiveResult first = unpackPacket(packetModel().files, path, work);
            ASSERT_TRUE(first.ok) << first.reason;
            // CONTROL.DAT and the conference index must be there before the second phase is waited
            // for, because they are the part a reader can use while the messages are still coming.
            EXPECT_FALSE(memberPath(work, "CONTROL.DAT").empty());
            EXPECT_FALSE(memberPath(work, "007.NDX").empty());
            ArchiveResult second = waitForMessages(packetModel().files);
            ASSERT_TRUE(second.ok) << second.reason;
            EXPECT_FALSE(messagesPending(packetModel().files));

            std::string messages = memberPath(work, "MESSAGES.DAT");
            ASSERT_FALSE(messages.empty());
            EXPECT_EQ(fixture::readFile(messages), fixture::messagesDat(packet));
            EXPECT_EQ(fixture::readFile(memberPath(work, "CONTROL.DAT")), fixture::controlDat(packet));
            // Returns the names as stored, in the case of this round, so the listing also shows
            // that no name changed its case on the way.
            std::vector<std::string> expected = fixture::writeMembers(packet, root + "/members");
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(sortedEntries(work), expected);  // as stored, whatever case lhasa shows
            // Removed before the next check, which would otherwise report this helper directory as
            // a stray.
            fixture::removeAll(root + "/members");
            EXPECT_EQ(strayFiles({work, path}), std::vector<std::string>{});
        }
    }
}

// Hundreds of members make listings far longer than an error message.
TEST_F(ArchiverTest, UnpacksPacketsWithManyMembers) {
    fixture::Packet packet = fixture::bigPacket(400, 300, 2);
    for (int kind : ALL_KINDS) {
        SCOPED_TRACE(archiveKindName(ArchiveKind(kind)));
        std::string path = root + "/MANY.QWK";
        ASSERT_TRUE(fixture::buildPacket(packet, kind, path));
        fs::remove_all(work);
        fs::create_directory(work);
        ASSERT_TRUE(unpackPacket(packetModel().files, path, work).ok);
        ASSERT_TRUE(waitForMessages(packetModel().files).ok);
        // The packet was asked for 300 conferences, each with an index file, and three more files
        // come on top, so 303 in all.
        EXPECT_EQ(sortedEntries(work).size(), 300u + 3u);  // CONTROL.DAT, MESSAGES.DAT, PERSONAL.NDX
        EXPECT_EQ(fixture::readFile(memberPath(work, "MESSAGES.DAT")), fixture::messagesDat(packet));
    }
}

TEST_F(ArchiverTest, ReportsBrokenPacketsAndMissingArchivers) {
    fixture::writeFile(root + "/text.QWK", "just some text, not an archive");
    EXPECT_EQ(unpackPacket(packetModel().files, root + "/text.QWK", work).code, ARCHIVE_NOT_ARCHIVE);
    EXPECT_EQ(unpackPacket(packetModel().files, root + "/none.QWK", work).code, ARCHIVE_NO_FILE);

    // A ZIP signature with nothing valid after it.
    fixture::writeFile(root + "/cut.QWK", std::string("PK\x03\x04", 4) + std::string(60, 'x'));
    // The first four bytes name it a ZIP and the rest is filler. No particular code is expected,
    // just a failure that carries a reason.
    ArchiveResult cut = unpackPacket(packetModel().files, root + "/cut.QWK", work);
    EXPECT_FALSE(cut.ok);
    EXPECT_FALSE(cut.reason.empty());

    fixture::Packet noMessages = smallPacket();
    noMessages.includeMessages = false;
    ASSERT_TRUE(fixture::buildPacket(noMessages, ARCHIVE_ZIP, root + "/nomsg.QWK"));
    // A packet without MESSAGES.DAT passes the first phase, and the lack is reported by the wait.
    // A caller that checks the first result alone would miss it.
    ASSERT_TRUE(unpackPacket(packetModel().files, root + "/nomsg.QWK", work).ok);
    EXPECT_EQ(waitForMessages(packetModel().files).code, ARCHIVE_MISSING_MEMBER);

    ASSERT_TRUE(fixture::buildPacket(smallPacket(), ARCHIVE_LHA, root + "/P.QWK"));
    const char* savedPath = getenv("PATH");
    std::string path = savedPath ? savedPath : "";
    // Hides the archivers by pointing PATH at a directory without programs. The packet itself is
    // sound, so the failure must name the missing program and not the packet.
    setenv("PATH", root.c_str(), 1);
    ArchiveResult missing = unpackPacket(packetModel().files, root + "/P.QWK", work);
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(missing.code, ARCHIVE_NO_PROGRAM);
    EXPECT_NE(missing.reason.find("not installed"), std::string::npos);
    EXPECT_TRUE(sortedEntries(work).empty() || !memberPath(work, "TESTBBS.MSG").size());
}

TEST_F(ArchiverTest, HostileMembersNeverLeaveTheWorkDirectory) {
    std::string outside = root + "/outside.txt";
    fixture::writeFile(outside, "keep me");
    // The members are two links to files outside the work directory, a name with a directory in
    // it, and a name that climbs one level up. They are added to an ordinary packet, which still
    // has to open.
    std::vector<fixture::HostileMember> hostile = {
        {fixture::HostileKind::Symlink, "LINK.DAT", outside},
        {fixture::HostileKind::Symlink, "ABS.DAT", "/etc/passwd"},
        {fixture::HostileKind::PathName, "sub/inner.txt"},
        {fixture::HostileKind::DotDotName, "up.txt"},
    };
    for (int kind : ALL_KINDS) {
        SCOPED_TRACE(archiveKindName(ArchiveKind(kind)));
        // The work directory is placed two levels down so that "../up.txt" would land in a/b, a
        // directory of the test's own where it can be looked for.
        std::string deep = root + "/a/b";
        fs::create_directories(deep);
        std::string work2 = deep + "/work";
        fs::remove_all(work2);
        fs::create_directory(work2);
        std::string path = root + "/H.QWK";
        ASSERT_TRUE(fixture::buildHostilePacket(smallPacket(), hostile, kind, path));
        // Shows first that the packet really holds these members. If the fixture had dropped them,
        // the checks below would pass without testing anything.
        std::vector<std::string> stored = listArchiveNames(path);
        for (const char* name : {"../up.txt", "sub/inner.txt", "LINK.DAT"}) {
            auto storedAs = [&](const std::string& entry) { return entry.rfind(name, 0) == 0; };  // LHA: "LINK.DAT|target"
            EXPECT_NE(std::find_if(stored.begin(), stored.end(), storedAs), stored.end()) << name;
        }

        ArchiveResult first = unpackPacket(packetModel().files, path, work2);
        ASSERT_TRUE(first.ok) << first.reason;
        ASSERT_TRUE(waitForMessages(packetModel().files).ok);
        for (const std::string& name : sortedEntries(work2)) {
            struct stat info;
            // lstat looks at the entry itself. stat would follow a link and report its target as a
            // regular file.
            ASSERT_EQ(lstat((work2 + "/" + name).c_str(), &info), 0);
            EXPECT_TRUE(S_ISREG(info.st_mode)) << name;
            // The members must be left out, not stored under their bare names: neither the files
            // nor the directory "sub" may appear.
            EXPECT_NE(name, "up.txt");
            EXPECT_NE(name, "inner.txt");
            EXPECT_NE(name, "sub");
        }
        EXPECT_FALSE(memberPath(work2, "CONTROL.DAT").empty());
        // Writing through the link would have changed this file.
        EXPECT_EQ(fixture::readFile(outside), "keep me");
        EXPECT_EQ(strayFiles({work, work2, path, outside, root + "/a"}), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(deep + "/up.txt"));
        EXPECT_EQ(sortedEntries(deep), std::vector<std::string>{"work"});
        // Taken away so that the next kind starts with a new tree and cannot inherit a file from
        // this one.
        fs::remove_all(root + "/a");
    }
}

TEST_F(ArchiverTest, ADamagedMessagesFileFailsTheSecondPhase) {
    std::string path = root + "/BAD.QWK";
    ASSERT_TRUE(fixture::buildPacket(fixture::bigPacket(40, 2, 10), ARCHIVE_ZIP, path));
    std::string bytes = fixture::readFile(path);
    // The first MESSAGES.DAT is the local header's name; its data follows
    // directly (no extra field) and some way in a byte is changed.
    size_t name = bytes.find("MESSAGES.DAT");
    ASSERT_NE(name, std::string::npos);
    // Skips the 12 letters of the name and 40 bytes of packed data, so the change hits the content
    // and leaves the header readable. The checksum ZIP keeps for a member reveals such damage.
    bytes[name + 12 + 40] ^= 0x55;
    fixture::writeFile(path, bytes);

    // The first phase does not depend on the damaged member, so it succeeds and CONTROL.DAT is
    // usable.
    ASSERT_TRUE(unpackPacket(packetModel().files, path, work).ok);
    EXPECT_FALSE(memberPath(work, "CONTROL.DAT").empty());
    ArchiveResult second = waitForMessages(packetModel().files);
    EXPECT_EQ(second.code, ARCHIVE_FAILED);
    // Nothing may stand under the real name after a failure, since a damaged file there would look
    // like a complete one.
    EXPECT_TRUE(memberPath(work, "MESSAGES.DAT").empty());
    EXPECT_EQ(waitForMessages(packetModel().files).code, ARCHIVE_FAILED);  // the result stays until the next unpacking
    EXPECT_EQ(sortedEntries(root), (std::vector<std::string>{"BAD.QWK", "work"}));  // no staging left
}

TEST_F(ArchiverTest, PacketsMadeByAnotherArchiverStillOpen) {
    // The packet's own bytes decide, not the configured archiver.
    std::string path = root + "/OTHER.QWK";
    ASSERT_TRUE(fixture::buildPacket(smallPacket(), ARCHIVE_ARJ, path));
    ASSERT_TRUE(unpackPacket(packetModel().files, path, work).ok);
    ASSERT_TRUE(waitForMessages(packetModel().files).ok);
    EXPECT_FALSE(memberPath(work, "MESSAGES.DAT").empty());
}

TEST_F(ArchiverTest, ExtractArchiveReplacesFilesOfTheSameName) {
    std::string staging = root + "/msg";
    fs::create_directory(staging);
    fixture::writeFile(staging + "/TESTBBS.MSG", fixture::replyMsg("TESTBBS", {fixture::Reply{}}));
    ASSERT_TRUE(fixture::packFiles(ARCHIVE_ZIP, staging, {"TESTBBS.MSG"}, root + "/TESTBBS.REP"));
    // An old file of the same name but other content and length; what is read afterwards must be
    // the packed reply to the last byte, with nothing of the old text.
    fixture::writeFile(work + "/TESTBBS.MSG", "old");
    ASSERT_TRUE(extractArchive(root + "/TESTBBS.REP", work).ok);
    EXPECT_EQ(fixture::readFile(work + "/TESTBBS.MSG"), fixture::readFile(staging + "/TESTBBS.MSG"));
}

}  // namespace
