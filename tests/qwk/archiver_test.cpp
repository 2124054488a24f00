/*
 * Runs the archiver against real packets built in a private temporary root, then checks the result
 * codes, the extracted bytes and what is left on disk. Unpacking has two phases: unpackPacket
 * brings in the other members and leaves MESSAGES.DAT to a background run, which has to be waited
 * for before that file is read. The run belongs to the whole process, so each test's teardown
 * abandons it before removing the root. The reply tests add a reply directory and the files to
 * pack. Tests of missing programs swap PATH for the whole process and restore it before checking
 * anything.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "fixture/fixture.h"
#include "qwk/archive_internal.h"
#include "qwk/archiver.h"
#include "services/files.h"

namespace {

namespace fs = std::filesystem;

const int ALL_KINDS[] = {ARCHIVE_ZIP, ARCHIVE_LHA, ARCHIVE_ARJ};

// The message is copied twice with conference 7 and the first copy is then moved to conference 0,
// giving one personal message in each conference. The name case decides how the members are
// stored, which the case tests rely on.
fixture::Packet smallPacket(fixture::NameCase nameCase = fixture::NameCase::Upper) {
    fixture::Packet packet;
    packet.bbsId = "TESTBBS";
    packet.nameCase = nameCase;
    packet.conferences = {{0, "Main"}, {7, "Seven"}};
    fixture::Message message;
    message.conference = 7;
    message.lines = {"Hello there.", "Second line."};
    message.personal = true;
    packet.messages = {message, message};
    packet.messages[0].conference = 0;
    packet.doorIdLines = {"DOOR=LAKOTA"};
    packet.welcomeText = "Welcome!\r\n";
    return packet;
}

// Sorted because directory iteration has no fixed order, so the result can be compared with a
// literal list. It looks at one level only and includes hidden names, which is how a forgotten
// temporary directory shows up.
std::vector<std::string> sortedEntries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each test gets its own root; packets are put beside the work directory, not in it, so work holds
// only what was unpacked or what the test wrote there.
struct ArchiverTest : ::testing::Test {
    std::string root, work;
    void SetUp() override {
        root = fixture::makeTempDir("brx-archiver");
        work = root + "/work";
        fs::create_directory(work);
    }
    // The order matters: a background run still under way must be given up before its directories
    // are removed.
    void TearDown() override {
        abandonMessages();
        fixture::removeAll(root);
    }
    // Everything under root except the given directories' own contents.
    std::vector<std::string> strayFiles(const std::vector<std::string>& allowed) {
        std::vector<std::string> stray;
        for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
            std::string path = it->path().string();
            // A text prefix test, not a path comparison: allowing root/work also covers
            // root/work2. Naming a single file, such as the packet, excuses that file.
            bool inside = std::any_of(allowed.begin(), allowed.end(),
                                      [&](const std::string& dir) { return path.rfind(dir, 0) == 0; });
            if (!inside) stray.push_back(path);
        }
        return stray;
    }
};

TEST_F(ArchiverTest, RunProgramCapturesOutputAndKillsOnTimeout) {
    // The read meets end of file at once and leaves the variable empty, so the brackets print as
    // []. Output and error text are both expected in the one captured string, and status 3 shows
    // that the exit code comes through unchanged.
    ProgramRun run = runProgram({"sh", "-c", "echo out; echo err >&2; read line; echo \"[$line]\"; exit 3"});
    EXPECT_TRUE(run.started);
    EXPECT_EQ(run.exitStatus, 3);
    EXPECT_NE(run.output.find("out"), std::string::npos);
    EXPECT_NE(run.output.find("err"), std::string::npos);
    EXPECT_NE(run.output.find("[]"), std::string::npos);  // stdin is /dev/null

    // These variables would add switches to every unzip or arj call. The shell prints "unset" only
    // for a variable that does not exist, so "unsetunset" followed by the home directory shows
    // that both are dropped while HOME is passed on.
    setenv("UNZIPOPT", "-LL", 1);
    setenv("ARJ_SW", "-m0", 1);
    ProgramRun env = runProgram({"sh", "-c", "echo \"${UNZIPOPT-unset}${ARJ_SW-unset}$HOME\""});
    unsetenv("UNZIPOPT");
    unsetenv("ARJ_SW");
    EXPECT_EQ(env.output, "unsetunset" + std::string(getenv("HOME") ? getenv("HOME") : "") + "\n");

    // The child's own children die with it: the whole group is killed.
    std::string marker = root + "/survived";
    // The time limit is one second. The subshell would touch the marker three seconds after its
    // start, so a further wait of three seconds goes past that moment, to about four, and the file
    // appears if the subshell outlived the kill.
    ProgramRun slow = runProgram({"sh", "-c", "(sleep 3; touch " + marker + ") & sleep 30"}, "", 1);
    EXPECT_TRUE(slow.timedOut);
    sleep(3);
    EXPECT_FALSE(fs::exists(marker));

    // A program that cannot be found is told by started, not by an exit status.
    EXPECT_FALSE(runProgram({"no-such-archiver-here"}).started);
    // The second argument is the directory the program runs in.
    EXPECT_EQ(runProgram({"pwd"}, root).output, root + "\n");
}

// The end of the program ends the wait, even while something it started
// still holds its output open.
TEST_F(ArchiverTest, RunProgramReturnsWhenTheProgramEnds) {
    std::string marker = root + "/straggler-done";
    // The subshell inherits the output and holds it open for two seconds. Waiting for end of file
    // there would last until the marker exists, so its absence shows that the wait followed the
    // program itself.
    ProgramRun run = runProgram({"sh", "-c", "(sleep 2; touch " + marker + ") & echo started"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.output, "started\n");
    EXPECT_FALSE(fs::exists(marker)) << "the wait went on for the program's child";
}

// The background run's descriptor turns readable when it ends; one look
// then reaps it, with no blocking wait.
TEST_F(ArchiverTest, TheMessagesRunIsReapedAsSoonAsItEnds) {
    std::string path = root + "/P.QWK";
    ASSERT_TRUE(fixture::buildPacket(smallPacket(), ARCHIVE_ZIP, path));
    ASSERT_TRUE(unpackPacket(path, work).ok);
    // The descriptor is valid only while a run is under way; it is -1 once the run has been
    // reaped.
    int fd = messagesDescriptor();
    ASSERT_GE(fd, 0);
    pollfd end{fd, POLLIN, 0};
    // At most 20 seconds; a result of 0 would mean the run had not ended by then.
    ASSERT_EQ(poll(&end, 1, 20000), 1);
    // This call does the reaping, so it has to come before the checks on the descriptor and on
    // leftover children.
    EXPECT_FALSE(messagesPending());
    EXPECT_EQ(messagesDescriptor(), -1);
    int status = 0;
    // With WNOHANG, 0 would mean a child still running and a positive number a zombie just
    // collected; -1 means there is no child at all.
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1) << "no child left, not even a zombie";
    // The run is already reaped here, so this must answer from the stored result.
    EXPECT_TRUE(waitForMessages().ok);
    UnpackProgress progress = messagesProgress();
    EXPECT_EQ(progress.done, progress.total);
    // Progress is counted in unpacked bytes: the total is the full size of MESSAGES.DAT, not its
    // compressed size.
    EXPECT_EQ(progress.total, fixture::messagesDat(smallPacket()).size());
}

TEST_F(ArchiverTest, DetectsTheKindByTheFirstBytes) {
    for (int kind : ALL_KINDS) {
        std::string packet = root + "/p" + std::to_string(kind) + ".QWK";
        ASSERT_TRUE(fixture::buildPacket(smallPacket(), kind, packet));
        EXPECT_EQ(detectArchiveKind(packet), ArchiveKind(kind));
    }
    // The extension is the same as a packet's, so only the content can tell this file apart. A
    // missing file gives the same unknown kind instead of an error.
    fixture::writeFile(root + "/text.QWK", "just some text, not an archive");
    EXPECT_EQ(detectArchiveKind(root + "/text.QWK"), ARCHIVE_UNKNOWN);
    EXPECT_EQ(detectArchiveKind(root + "/missing.QWK"), ARCHIVE_UNKNOWN);
    // 3 is a compression number with a kind and 4 is one without, which must give unknown, not a
    // wrong kind.
    EXPECT_EQ(archiveKindForCompression(3), ARCHIVE_ARJ);
    EXPECT_EQ(archiveKindForCompression(4), ARCHIVE_UNKNOWN);
}

// A ZIP is listed from its own directory; the names and sizes must be the
// ones unzip reports, also past an archive comment.
TEST_F(ArchiverTest, ZipListingMatchesUnzip) {
    std::string packet = root + "/z.QWK";
    ASSERT_TRUE(fixture::buildPacket(smallPacket(fixture::NameCase::Lower), ARCHIVE_ZIP, packet));
    fixture::writeFile(root + "/comment.txt", "Packed for you by the board\n");
    // The comment is stored after the end record of the ZIP directory, so that record no longer
    // sits exactly 22 bytes before the end of the file and has to be searched for.
    ASSERT_EQ(std::system(("zip -q -z " + packet + " < " + root + "/comment.txt").c_str()), 0);
    std::vector<ArchiveEntry> entries;
    ASSERT_TRUE(listArchive(packet, ARCHIVE_ZIP, entries).ok);
    ProgramRun names = runProgram({"unzip", "-Z1", "--", packet});
    std::string listed;
    // Joined in listing order and not sorted, so the order of the members must match unzip's too.
    for (const ArchiveEntry& entry : entries) listed += entry.name + "\n";
    EXPECT_EQ(listed, names.output);
    // Sizes are compared with the files unzip itself extracts, in a directory of their own that
    // unzip creates.
    std::string work2 = root + "/plain";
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
        fixture::writeMembers(smallPacket(), members);
        // Name and size pairs are sorted on both sides, since neither the directory nor the
        // archive promises an order.
        std::vector<std::pair<std::string, uint64_t>> expected, listed;
        for (const auto& file : fs::directory_iterator(members))
            expected.emplace_back(file.path().filename().string(), fs::file_size(file.path()));
        std::vector<ArchiveEntry> entries;
        ASSERT_TRUE(readArchiveHeaders(packet, ArchiveKind(kind), entries));
        for (const ArchiveEntry& entry : entries) listed.emplace_back(entry.name, entry.size);
        std::sort(expected.begin(), expected.end());
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, expected);

        std::string bytes = fixture::readFile(packet);
        // Three kinds of damage, each applied to a fresh copy of the good bytes: one changed byte
        // at offset 8, one at offset 30, and a file cut to half its length. XOR with a value other
        // than zero is certain to change the byte.
        for (size_t at : {size_t(8), size_t(30), bytes.size() / 2}) {
            std::string damaged = bytes;
            if (at == bytes.size() / 2) damaged.resize(at);
            else damaged[at] = static_cast<char>(damaged[at] ^ 0x55);
            ASSERT_TRUE(fixture::writeFile(packet, damaged));
            EXPECT_FALSE(readArchiveHeaders(packet, ArchiveKind(kind), entries)) << at;
            // On the first round the list still holds the members of the good read above, so this
            // shows that a failed read clears what it was given.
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
            // A fresh work directory for each round; otherwise members left by the round before
            // could hide one that was not unpacked.
            fs::remove_all(work);
            fs::create_directory(work);

            ArchiveResult first = unpackPacket(path, work);
            ASSERT_TRUE(first.ok) << first.reason;
            // The names are asked for in upper case in both rounds, so memberPath has to find a
            // member stored in lower case as well.
            EXPECT_FALSE(memberPath(work, "CONTROL.DAT").empty());
            EXPECT_FALSE(memberPath(work, "007.NDX").empty());
            // Only after this wait may MESSAGES.DAT be looked for; the checks above need the first
            // phase alone.
            ArchiveResult second = waitForMessages();
            ASSERT_TRUE(second.ok) << second.reason;
            EXPECT_FALSE(messagesPending());

            std::string messages = memberPath(work, "MESSAGES.DAT");
            ASSERT_FALSE(messages.empty());
            EXPECT_EQ(fixture::readFile(messages), fixture::messagesDat(packet));
            EXPECT_EQ(fixture::readFile(memberPath(work, "CONTROL.DAT")), fixture::controlDat(packet));
            // Writing the members gives the list of names to expect, in the case they are stored
            // in. The directory is removed again before the stray file check, which would
            // otherwise report it.
            std::vector<std::string> expected = fixture::writeMembers(packet, root + "/members");
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(sortedEntries(work), expected);  // as stored, whatever case lhasa shows
            fixture::removeAll(root + "/members");
            EXPECT_EQ(strayFiles({work, path}), std::vector<std::string>{});
        }
    }
}

// Hundreds of members make listings far longer than an error message.
TEST_F(ArchiverTest, UnpacksPacketsWithManyMembers) {
    // The second argument is what fills the listing: the work directory must end with 300 entries
    // besides the three fixed ones, 303 in all.
    fixture::Packet packet = fixture::bigPacket(400, 300, 2);
    for (int kind : ALL_KINDS) {
        SCOPED_TRACE(archiveKindName(ArchiveKind(kind)));
        std::string path = root + "/MANY.QWK";
        ASSERT_TRUE(fixture::buildPacket(packet, kind, path));
        fs::remove_all(work);
        fs::create_directory(work);
        ASSERT_TRUE(unpackPacket(path, work).ok);
        ASSERT_TRUE(waitForMessages().ok);
        EXPECT_EQ(sortedEntries(work).size(), 300u + 3u);  // CONTROL.DAT, MESSAGES.DAT, PERSONAL.NDX
        EXPECT_EQ(fixture::readFile(memberPath(work, "MESSAGES.DAT")), fixture::messagesDat(packet));
    }
}

TEST_F(ArchiverTest, ReportsBrokenPacketsAndMissingArchivers) {
    fixture::writeFile(root + "/text.QWK", "just some text, not an archive");
    // The two failures stay apart: a file that exists but is no archive, and a file that is not
    // there.
    EXPECT_EQ(unpackPacket(root + "/text.QWK", work).code, ARCHIVE_NOT_ARCHIVE);
    EXPECT_EQ(unpackPacket(root + "/none.QWK", work).code, ARCHIVE_NO_FILE);

    // A ZIP signature with nothing valid after it.
    fixture::writeFile(root + "/cut.QWK", std::string("PK\x03\x04", 4) + std::string(60, 'x'));
    ArchiveResult cut = unpackPacket(root + "/cut.QWK", work);
    EXPECT_FALSE(cut.ok);
    EXPECT_FALSE(cut.reason.empty());

    // The first phase does not need MESSAGES.DAT and succeeds without it; the missing member is
    // reported only by the wait.
    fixture::Packet noMessages = smallPacket();
    noMessages.includeMessages = false;
    ASSERT_TRUE(fixture::buildPacket(noMessages, ARCHIVE_ZIP, root + "/nomsg.QWK"));
    ASSERT_TRUE(unpackPacket(root + "/nomsg.QWK", work).ok);
    EXPECT_EQ(waitForMessages().code, ARCHIVE_MISSING_MEMBER);

    ASSERT_TRUE(fixture::buildPacket(smallPacket(), ARCHIVE_LHA, root + "/P.QWK"));
    const char* savedPath = getenv("PATH");
    // Copied into a string before setenv, because the pointer from getenv may not outlive a change
    // of the variable.
    std::string path = savedPath ? savedPath : "";
    // The root holds no programs, so every lookup through PATH fails. PATH is restored before the
    // checks, so a failed one cannot leave it changed for later tests.
    setenv("PATH", root.c_str(), 1);
    ArchiveResult missing = unpackPacket(root + "/P.QWK", work);
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(missing.code, ARCHIVE_NO_PROGRAM);
    EXPECT_NE(missing.reason.find("not installed"), std::string::npos);
    EXPECT_TRUE(sortedEntries(work).empty() || !memberPath(work, "TESTBBS.MSG").size());
}

TEST_F(ArchiverTest, HostileMembersNeverLeaveTheWorkDirectory) {
    std::string outside = root + "/outside.txt";
    fixture::writeFile(outside, "keep me");
    // Links to a file in the root and to an absolute path, a member inside a subdirectory, and one
    // that climbs out by its name.
    std::vector<fixture::HostileMember> hostile = {
        {fixture::HostileKind::Symlink, "LINK.DAT", outside},
        {fixture::HostileKind::Symlink, "ABS.DAT", "/etc/passwd"},
        {fixture::HostileKind::PathName, "sub/inner.txt"},
        {fixture::HostileKind::DotDotName, "up.txt"},
    };
    for (int kind : ALL_KINDS) {
        SCOPED_TRACE(archiveKindName(ArchiveKind(kind)));
        // Two levels down, so that ../up.txt unpacked from a/b/work would land in a/b, still
        // inside the root where the test can see it.
        std::string deep = root + "/a/b";
        fs::create_directories(deep);
        std::string work2 = deep + "/work";
        fs::remove_all(work2);
        fs::create_directory(work2);
        std::string path = root + "/H.QWK";
        ASSERT_TRUE(fixture::buildHostilePacket(smallPacket(), hostile, kind, path));
        // Makes sure the archive really stores the hostile names; if the fixture had dropped them,
        // the checks below would pass without testing anything.
        std::vector<std::string> stored = listArchiveNames(path);
        for (const char* name : {"../up.txt", "sub/inner.txt", "LINK.DAT"}) {
            auto storedAs = [&](const std::string& entry) { return entry.rfind(name, 0) == 0; };  // LHA: "LINK.DAT|target"
            EXPECT_NE(std::find_if(stored.begin(), stored.end(), storedAs), stored.end()) << name;
        }

        ArchiveResult first = unpackPacket(path, work2);
        ASSERT_TRUE(first.ok) << first.reason;
        ASSERT_TRUE(waitForMessages().ok);
        for (const std::string& name : sortedEntries(work2)) {
            struct stat info;
            // lstat looks at the entry itself. stat would follow a link and report its target,
            // which for outside.txt is a regular file.
            ASSERT_EQ(lstat((work2 + "/" + name).c_str(), &info), 0);
            EXPECT_TRUE(S_ISREG(info.st_mode)) << name;
            EXPECT_NE(name, "up.txt");
            EXPECT_NE(name, "inner.txt");
            EXPECT_NE(name, "sub");
        }
        EXPECT_FALSE(memberPath(work2, "CONTROL.DAT").empty());
        EXPECT_EQ(fixture::readFile(outside), "keep me");
        // Everything under a is excused here, so the directory around the work directory is
        // checked by the next two lines.
        EXPECT_EQ(strayFiles({work, work2, path, outside, root + "/a"}), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(deep + "/up.txt"));
        EXPECT_EQ(sortedEntries(deep), std::vector<std::string>{"work"});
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
    // The name is 12 characters long, so this is the byte at offset 40 of the member's data. The
    // headers stay whole and the damage is met only when the data is unpacked.
    bytes[name + 12 + 40] ^= 0x55;
    fixture::writeFile(path, bytes);

    ASSERT_TRUE(unpackPacket(path, work).ok);
    EXPECT_FALSE(memberPath(work, "CONTROL.DAT").empty());
    ArchiveResult second = waitForMessages();
    EXPECT_EQ(second.code, ARCHIVE_FAILED);
    // A member that failed to unpack must not be left in the work directory, where it could be
    // read as a good one.
    EXPECT_TRUE(memberPath(work, "MESSAGES.DAT").empty());
    EXPECT_EQ(waitForMessages().code, ARCHIVE_FAILED);  // the result stays until the next unpacking
    EXPECT_EQ(sortedEntries(root), (std::vector<std::string>{"BAD.QWK", "work"}));  // no staging left
}

TEST_F(ArchiverTest, PacketsMadeByAnotherArchiverStillOpen) {
    // The packet's own bytes decide, not the configured archiver.
    std::string path = root + "/OTHER.QWK";
    ASSERT_TRUE(fixture::buildPacket(smallPacket(), ARCHIVE_ARJ, path));
    ASSERT_TRUE(unpackPacket(path, work).ok);
    ASSERT_TRUE(waitForMessages().ok);
    EXPECT_FALSE(memberPath(work, "MESSAGES.DAT").empty());
}

TEST_F(ArchiverTest, ExtractArchiveReplacesFilesOfTheSameName) {
    std::string staging = root + "/msg";
    fs::create_directory(staging);
    fixture::writeFile(staging + "/TESTBBS.MSG", fixture::replyMsg("TESTBBS", {fixture::Reply{}}));
    // The archive is packed from a staging directory so that work can hold an older file of the
    // same name, which has to be overwritten.
    ASSERT_TRUE(fixture::packFiles(ARCHIVE_ZIP, staging, {"TESTBBS.MSG"}, root + "/TESTBBS.REP"));
    fixture::writeFile(work + "/TESTBBS.MSG", "old");
    ASSERT_TRUE(extractArchive(root + "/TESTBBS.REP", work).ok);
    EXPECT_EQ(fixture::readFile(work + "/TESTBBS.MSG"), fixture::readFile(staging + "/TESTBBS.MSG"));
}

// Adds a separate reply directory and puts the two files of a reply, messages and deletion record,
// into work. The base SetUp has to run first because it sets root and work.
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
        // Put back on every round, so each archiver has to replace a file that is not an archive
        // instead of adding to it.
        fixture::writeFile(rep, "an older reply packet");
        ArchiveResult built = buildReplyPacket(ArchiveKind(kind), replyDir, "TESTBBS", work);
        ASSERT_TRUE(built.ok) << built.reason;
        EXPECT_EQ(detectArchiveKind(rep), ArchiveKind(kind));
        std::vector<std::string> names = listArchiveNames(rep);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"TESTBBS.MSG", "TESTBBS.SDR"}));
        EXPECT_EQ(sortedEntries(replyDir), std::vector<std::string>{"TESTBBS.REP"});  // no .bak, no temp

        // Unpacks the reply into an empty directory and compares both files byte for byte with
        // their sources.
        std::string back = root + "/back";
        fs::remove_all(back);
        fs::create_directory(back);
        ASSERT_TRUE(extractArchive(rep, back).ok);
        EXPECT_EQ(sortedEntries(back), (std::vector<std::string>{"TESTBBS.MSG", "TESTBBS.SDR"}));
        EXPECT_EQ(fixture::readFile(back + "/TESTBBS.MSG"), fixture::readFile(work + "/TESTBBS.MSG"));
        EXPECT_EQ(fixture::readFile(back + "/TESTBBS.SDR"), fixture::readFile(work + "/TESTBBS.SDR"));
    }
    // Only a deletion record: the packet holds just that.
    fs::remove(work + "/TESTBBS.MSG");
    ASSERT_TRUE(buildReplyPacket(ARCHIVE_ZIP, replyDir, "TESTBBS", work).ok);
    EXPECT_EQ(listArchiveNames(replyDir + "/TESTBBS.REP"), std::vector<std::string>{"TESTBBS.SDR"});
}

TEST_F(ReplyTest, AFailedBuildLeavesTheOldReplyPacket) {
    std::string rep = replyDir + "/TESTBBS.REP";
    fixture::writeFile(rep, "an older reply packet");
    // Root ignores permission bits, so an unwritable reply directory is a
    // read-only bind of it.
    EXPECT_FALSE(buildReplyPacket(ARCHIVE_ZIP, replyDir, "NOREPLY", work).ok);
    // Neither a number outside the three kinds nor a name that would lead out of the reply
    // directory may start a build.
    EXPECT_FALSE(buildReplyPacket(ArchiveKind(9), replyDir, "TESTBBS", work).ok);
    EXPECT_FALSE(buildReplyPacket(ARCHIVE_ZIP, replyDir, "../X", work).ok);

    const char* savedPath = getenv("PATH");
    std::string path = savedPath ? savedPath : "";
    // Each archiver is tried with a PATH that has no programs; the old packet must keep its bytes
    // and nothing may be left beside it.
    for (int kind : ALL_KINDS) {
        setenv("PATH", root.c_str(), 1);
        ArchiveResult failed = buildReplyPacket(ArchiveKind(kind), replyDir, "TESTBBS", work);
        setenv("PATH", path.c_str(), 1);
        EXPECT_EQ(failed.code, ARCHIVE_NO_PROGRAM);
        EXPECT_EQ(fixture::readFile(rep), "an older reply packet");
        EXPECT_EQ(sortedEntries(replyDir), std::vector<std::string>{"TESTBBS.REP"});
    }
    EXPECT_TRUE(fs::exists(work + "/TESTBBS.MSG"));

    // Two steps, because the first bind call ignores the read-only flag: the directory is bound
    // onto itself, then that mount is remounted read-only. Without the right to mount, the test is
    // skipped here, after the checks above have run.
    if (mount(replyDir.c_str(), replyDir.c_str(), nullptr, MS_BIND, nullptr) != 0) GTEST_SKIP() << "no bind mount";
    bool readOnly = mount(nullptr, replyDir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    ArchiveResult unwritable = buildReplyPacket(ARCHIVE_ARJ, replyDir, "TESTBBS", work);
    // Unmounted before the next assertion, which would leave the test at once and let the teardown
    // meet a directory still mounted read-only.
    umount2(replyDir.c_str(), MNT_DETACH);
    ASSERT_TRUE(readOnly);
    EXPECT_FALSE(unwritable.ok);
    EXPECT_EQ(fixture::readFile(rep), "an older reply packet");
}

TEST_F(ReplyTest, AFullDiskLeavesTheOldReplyPacket) {
    std::string small = root + "/small";
    fs::create_directory(small);
    // 256k is 262144 bytes, while the messages file written below has 600000.
    if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=256k") != 0) GTEST_SKIP() << "cannot mount a tmpfs";
    std::string rep = small + "/TESTBBS.REP";
    fixture::writeFile(rep, "an older reply packet");
    // Random bytes do not compress: far more than the disk holds.
    std::string noise;
    uint32_t seed = 12345;
    for (int i = 0; i < 600000; ++i) {
        // A fixed seed gives the same bytes on every run. The unsigned product wraps at 32 bits,
        // and the top byte is taken because the low bits of such a generator repeat after short
        // periods.
        seed = seed * 1103515245u + 12345u;
        noise += char(seed >> 24);
    }
    fixture::writeFile(work + "/TESTBBS.MSG", noise);
    for (int kind : ALL_KINDS) {
        ArchiveResult full = buildReplyPacket(ArchiveKind(kind), small, "TESTBBS", work);
        EXPECT_FALSE(full.ok) << archiveKindName(ArchiveKind(kind));
        EXPECT_EQ(fixture::readFile(rep), "an older reply packet");
        EXPECT_EQ(sortedEntries(small), std::vector<std::string>{"TESTBBS.REP"});
    }
    // The loop only uses checks that let the test go on, so a failed one still gets here and the
    // teardown finds no mount in its way.
    umount2(small.c_str(), MNT_DETACH);
}

// The switches that make replies readable by old DOS software: no Unix
// extra fields in ZIP, an MS-DOS host in ARJ, header level 1 in LHA.
TEST_F(ReplyTest, ReplyPacketsUseTheOldDosForms) {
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
        // Stops before the byte is read if the file is too short to have one at that offset.
        ASSERT_GT(bytes.size(), c.offset);
        EXPECT_EQ(uint8_t(bytes[c.offset]), c.expected);
    }
}

// Staging and private directories a killed run left behind are removed by
// the next run that makes one in the same place.
TEST_F(ReplyTest, LaterRunsRemoveWhatACrashedRunLeft) {
    // Makes a directory that looks left behind: its times are set 60 seconds past the age at which
    // one counts as stale. The file is written first, since adding an entry would set the
    // directory's time to now again.
    auto leave = [](const std::string& path) {
        fs::create_directory(path);
        fixture::writeFile(path + "/MESSAGES.DAT", "a copy of the mail");
        struct timespec old[2] = {{time(nullptr) - STALE_PRIVATE_DIR_SECONDS - 60, 0},
                                  {time(nullptr) - STALE_PRIVATE_DIR_SECONDS - 60, 0}};
        utimensat(AT_FDCWD, path.c_str(), old, 0);
        return path;
    };
    std::string unpackLeft = leave(root + "/.brx-unpack-AAAAAA");
    std::string replyLeft = leave(replyDir + "/.brx-reply-BBBBBB");
    std::string updateLeft = leave(root + "/.brx-update-CCCCCC");
    std::string packet = root + "/P.QWK";
    ASSERT_TRUE(fixture::buildPacket(smallPacket(), ARCHIVE_ZIP, packet));

    // Each kind of leftover is checked after the operation that uses the same place: unpacking and
    // updating work beside the packet in root, building a reply works in the reply directory.
    ASSERT_TRUE(unpackPacket(packet, work).ok);
    ASSERT_TRUE(waitForMessages().ok);
    EXPECT_FALSE(fs::exists(unpackLeft));
    ASSERT_TRUE(buildReplyPacket(ARCHIVE_ZIP, replyDir, "TESTBBS", work).ok);
    EXPECT_FALSE(fs::exists(replyLeft));
    ASSERT_TRUE(updatePacketMessages(packet, memberPath(work, "MESSAGES.DAT")).ok);
    EXPECT_FALSE(fs::exists(updateLeft));
}

TEST_F(ArchiverTest, UpdateReplacesMessagesUnderItsStoredName) {
    for (int kind : ALL_KINDS) {
        SCOPED_TRACE(archiveKindName(ArchiveKind(kind)));
        // Members are stored in lower case while the new file is called MESSAGES.DAT, so a
        // replacement by exact name would add a second member.
        fixture::Packet packet = smallPacket(fixture::NameCase::Lower);
        std::string path = root + "/UPD.QWK";
        ASSERT_TRUE(fixture::buildPacket(packet, kind, path));
        std::vector<std::string> before = listArchiveNames(path);
        // A mode set on purpose, so that keeping it can be told from a new file's default.
        chmod(path.c_str(), 0640);

        std::string marked = fixture::messagesDat(packet);
        // Changes byte 253, which is offset 125 of the second 128-byte block, and then adds one
        // whole block. The new member differs in content and in length.
        marked[128 + 125] = char(0xEB);
        marked += std::string(128, ' ');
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

        fs::remove_all(work);
        fs::create_directory(work);
        ASSERT_TRUE(extractArchive(path, work).ok);
        // Opened by its exact lower-case name, which shows that the stored name was kept.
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
    // Here the packet exists and the new messages file does not; the code is the same as for a
    // missing packet.
    EXPECT_EQ(updatePacketMessages(root + "/P.QWK", root + "/NONE.DAT").code, ARCHIVE_NO_FILE);
    const char* savedPath = getenv("PATH");
    std::string path = savedPath ? savedPath : "";
    setenv("PATH", root.c_str(), 1);
    EXPECT_FALSE(updatePacketMessages(root + "/P.QWK", root + "/MESSAGES.DAT").ok);
    setenv("PATH", path.c_str(), 1);
    // Compared after both failed updates, so neither may have touched the packet.
    EXPECT_EQ(fixture::readFile(root + "/P.QWK"), original);
    EXPECT_EQ(sortedEntries(root), (std::vector<std::string>{"MESSAGES.DAT", "P.QWK", "text.QWK", "work"}));
}

}  // namespace
