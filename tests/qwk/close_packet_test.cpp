/*
 * Closes packets through the scripted screen and checks what becomes of the work directory, the
 * reply packet and the packet file. A typical test opens a packet built by the fixture, writes
 * files straight into the work directory, queues the keys the expected boxes will want and runs
 * the close. The outcome is then read from the return code and packet state, from the text the
 * script recorded, and from the archives on disk. Keys have to be queued before the call that
 * shows the box. Other tests leave replies in the work directory with no packet open, as after an
 * abnormal end.
 */
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "config/work_owner.h"
#include "packet_session.h"
#include "qwk/archiver.h"
#include "qwk/close_packet.h"
#include "qwk/screens/close_screen.h"
#include "qwk/screens/open_screen.h"
#include "qwk/screens/session_access.h"
#include "services/files.h"

using namespace brindlex;

namespace {

using packet_session::PacketSession;
using packet_session::wasShown;

// A member of an archive as 7-Zip unpacks it, independent of the program.
std::string memberOf(const std::string& archive, const std::string& name) {
    // With -so the member's bytes come out on standard output, so nothing is unpacked to disk.
    // Both names stand in single quotes for the shell, so neither may contain one. Error text is
    // dropped, and a missing member or archive just yields an empty string.
    std::string command = "7z e -so -- '" + archive + "' '" + name + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string bytes;
    char buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) bytes.append(buffer, got);
    // The exit status is not looked at; callers compare the bytes they got.
    pclose(pipe);
    return bytes;
}

// Brings names to upper case and sorts them, so one expected list fits all three archivers
// whatever case or order they store names in. Expected lists must therefore be written in upper
// case and in sorted order.
std::vector<std::string> sortedNames(const std::string& archive) {
    std::vector<std::string> names = listArchiveNames(archive);
    for (std::string& name : names)
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    std::sort(names.begin(), names.end());
    return names;
}

using Names = std::vector<std::string>;

// Adds to the packet session the steps these tests share: opening past an old reply packet,
// planting files in the work directory, and marking the work copy so that an update of the packet
// file can be recognised later.
struct ClosePacketTest : PacketSession {
    std::string repliesText = fixture::replyMsg("FIXTURE", {fixture::Reply{}});
    // The length is passed because the bytes include zeros; built from the bare literal, the
    // string would end after its first byte.
    std::string deletions = std::string("\x05\x00\x02\x00\x00\x00", 6);

    // The ASSERT lines return from this helper only, not from the test that called it; the failure
    // is recorded and the test runs on.
    void openWith(int compression = 1) {
        ASSERT_TRUE(makePacket(packet_session::threeConferences(), compression));
        // A reply packet from before: start a new one; the old one is kept
        // aside, and a key ends that note.
        if (access(replyPacket().c_str(), F_OK) == 0) script.queueKeys({keyForCharacter('n'), KEY_ENTER});
        ASSERT_EQ(open(), OPEN_OK);
        // Forgets the screens of the open, so later checks for shown text can be met only by what
        // comes after it.
        script.seen.clear();
    }
    void writeWork(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(fixture::writeFile(workDir() + "/" + name, bytes));
    }
    std::string replyPacket() const { return reply + "FIXTURE.REP"; }
    // Opening with a reply packet waiting: start a new one.
    void openWithReplyPacketAt(const std::string& path, int compression) {
        ASSERT_TRUE(makePacket(packet_session::threeConferences(), compression));
        if (access(path.c_str(), F_OK) == 0) script.queueKeys({keyForCharacter('n'), KEY_ENTER});
        ASSERT_EQ(open(), OPEN_OK);
        script.seen.clear();
    }
    // Empty but for the program's own mark.
    bool workIsEmpty() const {
        // A work directory that does not exist counts as empty.
        DIR* listing = opendir(workDir().c_str());
        if (!listing) return true;
        int entries = 0;
        while (const dirent* entry = readdir(listing))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != ".." &&
                std::string(entry->d_name) != WORK_MARK_NAME)
                ++entries;
        closedir(listing);
        return entries == 0;
    }
    // Marks the first message in the work copy of MESSAGES.DAT as read.
    // (lhasa unpacks it as messages.dat.)
    void markWorkCopy() {
        // The file is looked up through memberPath because its case depends on the archiver that
        // unpacked it.
        std::string path = memberPath(workDir(), "MESSAGES.DAT");
        std::string messages = fixture::readFile(path);
        // The byte changed below is at offset 253, in the second 128-byte block, so the file must
        // be longer than two blocks for the index to be well inside it.
        ASSERT_GT(messages.size(), 256u);
        // One byte is replaced in place, so the length and every other byte stay as they were.
        messages[128 + 125] = char(0xEB);
        ASSERT_TRUE(fixture::writeFile(path, messages));
    }
    // Reads the byte back out of the packed file, not the work copy, so it is true only once the
    // packet itself has been rewritten. The cast matters: where char is signed, 0xEB is a negative
    // value and would not equal the int 0xEB.
    bool packetHasMark() const { return uint8_t(memberOf(download + "FIXTURE.QWK", "MESSAGES.DAT")[128 + 125]) == 0xEB; }
};

TEST_F(ClosePacketTest, FullCloseWithNothingToSaveShowsNoWindow) {
    openWith();
    int presentsBefore = script.presents;
    EXPECT_EQ(closePacketOnScreen(CLOSE_FULL), CLOSE_DONE);
    // An unchanged count of presents means no frame at all was drawn, which is stricter than
    // looking for a certain window title.
    EXPECT_EQ(script.presents, presentsBefore);
    EXPECT_TRUE(workIsEmpty());
    EXPECT_FALSE(packetInfo().packetOpen);
    EXPECT_EQ(packetInfo().conferenceCount, 0);
    EXPECT_EQ(packetInfo().personalSlot, 0);
    char cwd[PATH_MAX];
    EXPECT_EQ(std::string(getcwd(cwd, sizeof cwd)), savedCwd) << "the program's own directory throughout";
    // With no replies and no deletions in the work directory, no reply packet may be made, not
    // even an empty one.
    EXPECT_NE(access(replyPacket().c_str(), F_OK), 0);
}

// Configure may name another work directory while a packet is open: the
// packet is closed in the one it was opened in, and the next open takes
// the new one.
TEST_F(ClosePacketTest, AnOpenPacketKeepsTheWorkDirectoryItWasOpenedIn) {
    openWith();
    writeWork("FIXTURE.MSG", std::string(128, ' '));
    // Changed after the open and before the close, so a close that read the configuration again
    // would look in the wrong directory and miss the replies.
    packet_session::copyInto(config().workDirName, "OTHERTMP");
    EXPECT_EQ(closePacketOnScreen(CLOSE_FULL), CLOSE_DONE);
    EXPECT_TRUE(workIsEmpty());
    EXPECT_EQ(listArchiveNames(replyPacket()), Names{"FIXTURE.MSG"});
    // Once the close has returned, the session has taken up the new name.
    EXPECT_EQ(currentSession().workDir, root + "/OTHERTMP");
}

// Runs every mix of work files through archivers 1 to 3. FIXTURE.MSG and FIXTURE.SDR keep their
// names in the reply packet, while FIXTURE.HDR goes in as HEADERS.DAT, and only when there are
// replies.
TEST_F(ClosePacketTest, ReplyPacketHoldsWhatTheWorkDirectoryHeldForEveryArchiver) {
    // The column is where the text starts when centred on an 80-column row: "Saving replies ..."
    // has 18 characters, and (80 - 18) / 2 = 31; the deletion text has 26, which gives 27.
    struct Case {
        bool replies, deletions, headings;
        Names expected;
        const char* firstText;
        int column;
    };
    const Case cases[] = {
        {true, false, false, {"FIXTURE.MSG"}, "Saving replies ...", 31},
        {false, true, false, {"FIXTURE.SDR"}, "Saving Deletion Record ...", 27},
        {true, true, false, {"FIXTURE.MSG", "FIXTURE.SDR"}, "Saving replies ...", 31},
        // The long fields of the replies go in under the name boards read,
        // and only beside replies.
        {true, true, true, {"FIXTURE.MSG", "FIXTURE.SDR", "HEADERS.DAT"}, "Saving replies ...", 31},
        {false, true, true, {"FIXTURE.SDR"}, "Saving Deletion Record ...", 27},
    };
    // The 60-character subject is longer than the 25 characters a QWK message header has room for.
    // The section has no Utf8 line on purpose; the packed copy is expected to gain one.
    const std::string headings = "[80]\r\nTo=ALL\r\nSubject=" + std::string(60, 's') + "\r\n";
    for (int compression : {1, 2, 3}) {
        config().compression = int16_t(compression);
        for (const Case& each : cases) {
            SCOPED_TRACE(std::to_string(compression) + " " + each.firstText + (each.deletions ? " +sdr" : ""));
            // An old reply packet that was not continued is kept aside.
            ASSERT_TRUE(fixture::writeFile(root + "/OLD.MSG", "old"));
            // The old packet is made with archiver 1 in every round, whatever archiver the round
            // itself tests.
            ASSERT_TRUE(fixture::packFiles(1, root, {"OLD.MSG"}, replyPacket()));
            openWith(compression);
            EXPECT_EQ(sortedNames(reply + "FIXTURE.RE0"), Names{"OLD.MSG"});
            // Removed so that the same check in the next round cannot be met by a copy left from
            // this one.
            std::remove((reply + "FIXTURE.RE0").c_str());
            if (each.replies) writeWork("FIXTURE.MSG", repliesText);
            if (each.deletions) writeWork("FIXTURE.SDR", deletions);
            if (each.headings) writeWork("FIXTURE.HDR", headings);
            EXPECT_EQ(closePacketOnScreen(CLOSE_FULL), CLOSE_DONE);
            EXPECT_TRUE(packet_session::wasShownAt(script, 10, each.column, each.firstText, 0x70));
            // With both files present the two texts appear one after the other on the same row, so
            // the second is checked on its own.
            if (each.deletions) {
                EXPECT_TRUE(packet_session::wasShownAt(script, 10, 27, "Saving Deletion Record ...", 0x70));
            }
            EXPECT_TRUE(wasShown(script, "Close Qwk Packet"));
            EXPECT_EQ(sortedNames(replyPacket()), each.expected);
            if (each.replies) {
                EXPECT_EQ(memberOf(replyPacket(), "FIXTURE.MSG"), repliesText);
                if (each.headings) {
                    // Made anew as boards must have it, from a file (of an older
                    // reply packet) that lacked Utf8, which one board refuses.
                    const std::string packed = memberOf(replyPacket(), "HEADERS.DAT");
                    EXPECT_EQ(packed, "[80]\r\nUtf8=false\r\nTo=ALL\r\nSubject=" + std::string(60, 's') + "\r\n");
                    // The fixture plays the board here and reads the packed replies and headers as
                    // one. The unprocessed headings are tried too and must be refused, which shows
                    // that the acceptance comes from the added line and not from a lenient
                    // importer.
                    fixture::ReplyImport board = fixture::importReplies(repliesText, packed);
                    EXPECT_FALSE(board.refused) << board.why;
                    EXPECT_EQ(fixture::importReplies(repliesText, headings).refused, true) << "as it was";
                }
            }
            EXPECT_TRUE(workIsEmpty());
        }
    }
}

// Covers which pairs of update setting and close mode rewrite the packet file, and which leave the
// packet open. The two are independent: a full close ends the session even when updates are
// switched off.
TEST_F(ClosePacketTest, UpdateModesDecideWhenThePacketFileIsTouched) {
    struct Case {
        int updateMode;
        CloseMode closeMode;
        bool updated;
        bool staysOpen;
        const char* title;
    };
    // Saving replies alone leaves the packet file untouched under UPDATE_AT_CLOSE, whereas
    // CLOSE_UPDATE and CLOSE_FULL rewrite it. UPDATE_NEVER holds even for a full close. The title
    // follows the close mode: "Close Qwk Packet" belongs to the full close, "Updating Work" to the
    // other two.
    const Case cases[] = {
        {UPDATE_AT_CLOSE, CLOSE_SAVE_REPLIES, false, true, "Updating Work"},
        {UPDATE_AT_CLOSE, CLOSE_UPDATE, true, true, "Updating Work"},
        {UPDATE_AT_CLOSE, CLOSE_FULL, true, false, "Close Qwk Packet"},
        {UPDATE_AUTO, CLOSE_UPDATE, true, true, "Updating Work"},
        {UPDATE_NEVER, CLOSE_FULL, false, false, "Close Qwk Packet"},
    };
    for (int compression : {1, 2, 3}) {
        for (const Case& each : cases) {
            SCOPED_TRACE(std::to_string(compression) + " update " + std::to_string(each.updateMode) + " close " +
                         std::to_string(each.closeMode));
            config().compression = int16_t(compression);
            config().updateMode = int16_t(each.updateMode);
            // Builds FIXTURE.QWK anew, so a mark written in the round before cannot be taken for
            // this round's. The reply packet saved by that round is declined by the queued keys.
            openWith(compression);
            markWorkCopy();
            writeWork("FIXTURE.MSG", repliesText);
            EXPECT_EQ(closePacketOnScreen(each.closeMode), CLOSE_DONE);
            EXPECT_EQ(packetHasMark(), each.updated);
            EXPECT_EQ(packet_session::wasShownAt(script, 10, 28, "Updating Qwk Packet ...", 0x70), each.updated);
            EXPECT_TRUE(wasShown(script, each.title));
            EXPECT_EQ(packetInfo().packetOpen, each.staysOpen);
            // While the packet stays open the replies also stay in the work directory, although
            // they have been saved; only the full close removes them.
            EXPECT_EQ(inWork("FIXTURE.MSG"), each.staysOpen);
            EXPECT_EQ(sortedNames(download + "FIXTURE.QWK").size(), 5u) << "no member lost or added";
            // Done after the checks, because this full close may itself update the packet file.
            // The next round needs to start with no packet open.
            if (packetInfo().packetOpen) closePacketOnScreen(CLOSE_FULL);
        }
    }
}

TEST_F(ClosePacketTest, UpdateGoesToTheDirectoryThePacketCameFrom) {
    config().updateMode = UPDATE_AT_CLOSE;
    openWith();
    markWorkCopy();
    std::string elsewhere = root + "/elsewhere/";
    mkdir(elsewhere.c_str(), 0700);
    // The download area moves while the packet is open. The mark must still land in the file the
    // packet was opened from, and no second FIXTURE.QWK may appear in the new area.
    packet_session::copyInto(config().downloadArea, elsewhere);
    EXPECT_EQ(closePacketOnScreen(CLOSE_FULL), CLOSE_DONE);
    EXPECT_TRUE(packetHasMark());
    EXPECT_NE(access((elsewhere + "FIXTURE.QWK").c_str(), F_OK), 0);
}

TEST_F(ClosePacketTest, RepliesThatCannotBeSavedStayAndThePacketStaysOpen) {
    openWith();
    writeWork("FIXTURE.MSG", repliesText);
    writeWork("FIXTURE.SDR", deletions);
    // A directory that does not exist makes the save fail; the queued key then dismisses the box
    // that reports it.
    packet_session::copyInto(config().replyArea, root + "/no-such-area/");
    script.queueKey(KEY_ENTER);
    EXPECT_EQ(closePacketOnScreen(CLOSE_FULL), CLOSE_REPLIES_KEPT);
    EXPECT_TRUE(wasShown(script, "Replies Not Saved"));
    EXPECT_TRUE(wasShown(script, "The replies are kept in the work directory."));
    // A failed save has to stop the close before anything is emptied, so the replies, the deletion
    // record and the unpacked packet are all still there for another try.
    EXPECT_TRUE(packetInfo().packetOpen);
    EXPECT_EQ(fixture::readFile(workDir() + "/FIXTURE.MSG"), repliesText);
    EXPECT_TRUE(inWork("FIXTURE.SDR"));
    EXPECT_TRUE(inWork("CONTROL.DAT"));
    // Once the area is there again, the next close saves them.
    packet_session::copyInto(config().replyArea, reply);
    // No key is queued this time, since a close that succeeds puts up no box to answer.
    EXPECT_EQ(closePacketOnScreen(CLOSE_FULL), CLOSE_DONE);
    EXPECT_EQ(sortedNames(replyPacket()), (Names{"FIXTURE.MSG", "FIXTURE.SDR"}));
}

TEST_F(ClosePacketTest, AFailedBuildLeavesTheOldReplyPacketAsItWas) {
    ASSERT_TRUE(fixture::writeFile(root + "/OLD.MSG", "old"));
    ASSERT_TRUE(fixture::packFiles(1, root, {"OLD.MSG"}, replyPacket()));
    std::string before = fixture::readFile(replyPacket());
    openWith();
    writeWork("FIXTURE.MSG", repliesText);
    // PATH is pointed at an empty directory so that no archiver program can be found, and is put
    // back straight after the close. The result is held in a variable so that the checks run with
    // the normal PATH again.
    std::string path = std::getenv("PATH");
    std::string empty = root + "/nobin";
    mkdir(empty.c_str(), 0700);
    setenv("PATH", empty.c_str(), 1);
    script.queueKey(KEY_ENTER);
    int outcome = closePacketOnScreen(CLOSE_SAVE_REPLIES);
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(outcome, CLOSE_REPLIES_KEPT);
    EXPECT_EQ(fixture::readFile(reply + "FIXTURE.RE0"), before) << "declined at the open, so kept aside";
    EXPECT_TRUE(inWork("FIXTURE.MSG"));
}

// A reply area on a 64 KiB file system that the new reply packet cannot
// fit in; skipped where no file system can be mounted.
struct FullDiskTest : ClosePacketTest {
    std::string mountPoint;
    // Stays false when the mount fails, which tells TearDown that there is nothing to unmount.
    bool mounted = false;
    void SetUp() override {
        ClosePacketTest::SetUp();
        mountPoint = root + "/full";
        mkdir(mountPoint.c_str(), 0700);
        std::string command = "mount -t tmpfs -o size=64k tmpfs '" + mountPoint + "' 2>/dev/null";
        mounted = std::system(command.c_str()) == 0;
        // GTEST_SKIP returns from SetUp and the test body is not run, but TearDown still is.
        if (!mounted) GTEST_SKIP() << "cannot mount a small file system here";
        packet_session::copyInto(config().replyArea, mountPoint + "/");
    }
    void TearDown() override {
        // Undoes SetUp in reverse order: the mount goes before the base class cleans up.
        if (mounted) std::system(("umount '" + mountPoint + "'").c_str());
        ClosePacketTest::TearDown();
    }
};

TEST_F(FullDiskTest, ReplyPacketThatDoesNotFitKeepsTheRepliesAndTheOldPacket) {
    ASSERT_TRUE(fixture::writeFile(root + "/OLD.MSG", "old"));
    std::string oldPacket = mountPoint + "/FIXTURE.REP";
    ASSERT_TRUE(fixture::packFiles(1, root, {"OLD.MSG"}, oldPacket));
    std::string before = fixture::readFile(oldPacket);
    // Replies that do not compress: far more than the file system holds.
    std::string replies(300 * 1024, '\0');
    // A small generator with a fixed seed gives the same bytes on every run. Its arithmetic wraps
    // at 32 bits, and the top byte is taken because the low bits of such a generator repeat in
    // short cycles. The 300 KiB barely shrink, so they cannot fit in 64 KiB with any of the
    // archivers.
    uint32_t seed = 12345;
    for (char& byte : replies) byte = char((seed = seed * 1103515245u + 12345u) >> 24);
    for (int compression : {1, 2, 3}) {
        SCOPED_TRACE(compression);
        config().compression = int16_t(compression);
        // The helper queues the declining keys only if a packet lies at that path. The first round
        // moves the old one aside to FIXTURE.RE0, where each round then checks that its bytes are
        // unchanged.
        openWithReplyPacketAt(oldPacket, compression);
        writeWork("FIXTURE.MSG", replies);
        script.queueKey(KEY_ENTER);
        EXPECT_EQ(closePacketOnScreen(CLOSE_FULL), CLOSE_REPLIES_KEPT);
        EXPECT_TRUE(wasShown(script, "Replies Not Saved"));
        EXPECT_TRUE(wasShown(script, "the disk is full"));
        EXPECT_TRUE(packetInfo().packetOpen);
        EXPECT_EQ(fixture::readFile(workDir() + "/FIXTURE.MSG"), replies);
        EXPECT_EQ(fixture::readFile(mountPoint + "/FIXTURE.RE0"), before);
        // The refused close left the packet open, and another close would meet the same full disk.
        // It is released directly and the work directory emptied, so the next round does not find
        // these replies as leftovers.
        releasePacket(packetModel());
        emptyWorkDirectory(packetModel().files, workDir());
    }
}

TEST_F(ClosePacketTest, LeftoverRepliesOfAnAbnormalEndArePackedBeforeEmptying) {
    ASSERT_TRUE(claimWorkDir(workDir()));
    // No packet is open in this test, so the board's name can come only from the file:
    // OTHERBBS.MSG has to end up in OTHERBBS.REP.
    writeWork("OTHERBBS.MSG", fixture::replyMsg("OTHERBBS", {fixture::Reply{}}));
    writeWork("MESSAGES.DAT", "work copy of a packet that is gone");
    // The board's reply packet from before holds replies of its own.
    ASSERT_TRUE(fixture::writeFile(root + "/OLD.MSG", "old"));
    ASSERT_TRUE(fixture::packFiles(1, root, {"OLD.MSG"}, reply + "OTHERBBS.REP"));
    script.queueKey(KEY_ENTER);  // the box
    EXPECT_EQ(closePacketOnScreen(CLOSE_FULL), CLOSE_DONE);
    EXPECT_TRUE(wasShown(script, "Replies Recovered"));
    EXPECT_TRUE(wasShown(script, reply + "OTHERBBS.REP"));
    EXPECT_TRUE(wasShown(script, "The old reply packet is kept as"));
    EXPECT_EQ(sortedNames(reply + "OTHERBBS.REP"), Names{"OTHERBBS.MSG"});
    // The earlier replies are moved aside rather than overwritten or merged, so each archive holds
    // just its own file.
    EXPECT_EQ(sortedNames(reply + "OTHERBBS.RE0"), Names{"OLD.MSG"});
    EXPECT_TRUE(workIsEmpty());
}

TEST_F(ClosePacketTest, AnOpenThatPacksLeftoverRepliesWritesOnWhereItWas) {
    ASSERT_TRUE(claimWorkDir(workDir()));
    writeWork("OTHERBBS.MSG", fixture::replyMsg("OTHERBBS", {fixture::Reply{}}));
    // These bytes are no archive, so nothing is unpacked and the open fails for want of
    // CONTROL.DAT. The leftover replies are dealt with before that, so they are saved even though
    // the open fails.
    ASSERT_TRUE(fixture::writeFile(download + "FIXTURE.QWK", std::string(4096, 'x')));
    script.queueKeys({KEY_ENTER, KEY_ENTER});  // the recovery box, the failure
    EXPECT_EQ(openDownloadedPacket("FIXTURE.QWK"), OPEN_NO_CONTROL);
    EXPECT_TRUE(wasShown(script, "Saving replies ..."));
    EXPECT_TRUE(packet_session::wasShownAt(script, 10, 19, "Required file CONTROL.DAT not found.", 0x70));
    EXPECT_EQ(sortedNames(reply + "OTHERBBS.REP"), Names{"OTHERBBS.MSG"});
}

TEST_F(ClosePacketTest, LeftoverRepliesThatCannotBePackedAreKeptAndNoPacketIsOpened) {
    ASSERT_TRUE(makePacket(packet_session::threeConferences()));
    ASSERT_TRUE(claimWorkDir(workDir()));
    writeWork("OTHERBBS.MSG", "replies");
    packet_session::copyInto(config().replyArea, root + "/no-such-area/");
    script.queueKey(KEY_ENTER);  // the box
    script.seen.clear();
    EXPECT_EQ(open(), OPEN_REPLIES_KEPT);
    EXPECT_TRUE(wasShown(script, "Replies Not Saved"));
    EXPECT_TRUE(packet_session::wasShownAt(script, 10, 19, "Replies left in the work directory could not be", 0x70));
    EXPECT_TRUE(packet_session::wasShownAt(script, 11, 19, "saved, so the packet was not opened.", 0x70));
    EXPECT_FALSE(packetInfo().packetOpen);
    EXPECT_EQ(fixture::readFile(workDir() + "/OTHERBBS.MSG"), "replies");
    // No CONTROL.DAT means the new packet was not unpacked over the leftover replies; the open
    // gave up first.
    EXPECT_FALSE(inWork("CONTROL.DAT"));
}

TEST_F(ClosePacketTest, OpeningAnotherPacketSavesTheRepliesOfTheOpenOne) {
    openWith();
    writeWork("FIXTURE.MSG", repliesText);
    fixture::Packet second = packet_session::threeConferences();
    // A different board id gives the second packet its own reply name, so the replies of the first
    // cannot be mistaken for its own.
    second.bbsId = "SECOND";
    ASSERT_TRUE(makePacket(second, 1, "SECOND.QWK"));
    script.queueKey(KEY_DOWN);   // the pick list: FIXTURE.QWK, SECOND.QWK
    script.queueKey(KEY_ENTER);
    script.queueKey(KEY_ENTER);  // the status window
    runOpenCommand();
    // The replies went out under the first board's name, although the second packet is the open
    // one by now.
    EXPECT_EQ(sortedNames(replyPacket()), Names{"FIXTURE.MSG"});
    EXPECT_STREQ(packetInfo().bbsId, "SECOND");
    EXPECT_FALSE(inWork("FIXTURE.MSG"));
}

}  // namespace
