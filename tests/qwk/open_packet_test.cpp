/*
 * Opens QWK packets through a scripted console and checks what each open leaves behind: its result
 * code, the packet facts and conference table, the screens shown, and the files in the work and
 * download directories. A typical test puts a packet in the download area, calls open(), which
 * queues the Enter keys the windows will need, and then reads the state the open filled in.
 * Settings, packet state and recorded screens are shared by the steps of a test, so loops that
 * open successfully close the packet before the next round. The last group covers the list of
 * packet files and the command that opens a pick from it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "packet_session.h"
#include "qwk/open_packet.h"
#include "qwk/screens/close_screen.h"
#include "qwk/screens/open_screen.h"
#include "qwk/screens/session_access.h"

using namespace brindlex;

namespace {

using packet_session::PacketSession;
using packet_session::wasShown;

// Refers straight into the live table, so read it after an open and do not hold the reference
// across another open or a close.
const Conference& tableEntry(int slot) { return openPacketState().conferences[slot]; }
// The column widths are worked out from the whole open packet, so one line's text can depend on
// other conferences. A count of 1 or 401 sits in a field of six characters, while 70000 makes it
// seven.
std::string listLine(int slot) {
    return conferenceLine(openPacketState().conferences[static_cast<size_t>(slot)], conferenceColumns(openPacketState()));
}

// Each pair is a conference number and how many messages to give it. {{12, 400}, {1000, 401}}
// yields two conferences and 801 messages, with those of conference 12 first.
fixture::Packet withCounts(const std::vector<std::pair<int, int>>& conferences) {
    fixture::Packet packet;
    for (auto [number, count] : conferences) {
        packet.conferences.push_back({number, "Conf " + std::to_string(number)});
        for (int i = 0; i < count; ++i) {
            fixture::Message message;
            message.conference = number;
            packet.messages.push_back(message);
        }
    }
    return packet;
}

// makeDirs() has set the scope to all conferences, so number 1 keeps its row although it has no
// index file. The counts by slot are 1, 0 and 2, which add up to the total of 3.
TEST_F(PacketSession, ScopeOneKeepsEveryListedConference) {
    ASSERT_TRUE(makePacket(packet_session::threeConferences()));
    ASSERT_EQ(open(), OPEN_OK);
    const PacketInfo& info = packetInfo();
    EXPECT_TRUE(info.packetOpen);
    ASSERT_EQ(info.conferenceCount, 3);
    // Slots follow the order of the conferences in the packet and are not their numbers: slot 2
    // holds conference 5.
    EXPECT_EQ(tableEntry(0).number, 0);
    EXPECT_EQ(tableEntry(1).number, 1);
    EXPECT_EQ(tableEntry(1).messageCount, 0);
    EXPECT_EQ(tableEntry(2).number, 5);
    EXPECT_EQ(tableEntry(2).messageCount, 2);
    EXPECT_EQ(listLine(0), "Main Board            0     1");
    EXPECT_EQ(listLine(2), "For Sale              5     2");
    EXPECT_EQ(info.totalMessages, 3);
    EXPECT_STREQ(info.packetName, "FIXTURE.QWK");
    EXPECT_STREQ(info.packetDir, download.c_str());
    EXPECT_STREQ(info.bbsId, "FIXTURE");
    // The packet is reached in the work directory, never entered.
    char cwd[PATH_MAX];
    EXPECT_EQ(std::string(getcwd(cwd, sizeof cwd)), savedCwd);
}

// Conference 1 drops out and the table closes up, so conference 5 moves from slot 2 to slot 1. The
// total stays 3 because the dropped conference had no messages. The settings must be changed
// before the open that reads them.
TEST_F(PacketSession, ScopeZeroDropsConferencesWithoutAnIndex) {
    config().conferenceScope = SCOPE_YOUR_CONFERENCES;
    ASSERT_TRUE(makePacket(packet_session::threeConferences(), 3));
    ASSERT_EQ(open(), OPEN_OK);
    ASSERT_EQ(packetInfo().conferenceCount, 2);
    EXPECT_EQ(tableEntry(0).number, 0);
    EXPECT_EQ(tableEntry(1).number, 5);
    EXPECT_EQ(packetInfo().totalMessages, 3);
}

// The limit itself is not marked: 400 gives a plain line and 401 gets the asterisk. The numbers 12
// and 1000 differ in length, so the index file names are tried with both a short and a four-digit
// number.
TEST_F(PacketSession, ConferencesAbove400MessagesAreMarkedAndIndexNamesFollowTheNumber) {
    fixture::Packet packet = withCounts({{12, 400}, {1000, 401}});
    // Neither the end record nor the lower-case member names may disturb the result: the counts
    // have to come out at exactly 400 and 401.
    packet.ndxEndRecord = true;
    packet.nameCase = fixture::NameCase::Lower;
    ASSERT_TRUE(makePacket(packet));
    ASSERT_EQ(open(), OPEN_OK);
    EXPECT_EQ(tableEntry(0).messageCount, 400);
    EXPECT_EQ(tableEntry(1).messageCount, 401);
    EXPECT_EQ(listLine(0), "Conf 12              12   400");
    EXPECT_EQ(listLine(1), "Conf 1000          1000   401 *");
}

// The personal entry sits one past the last conference, here at slot 3 after slots 0 to 2. The
// table therefore needs conferenceCount + 1 entries, and code that walks conferences must stop at
// conferenceCount.
TEST_F(PacketSession, PersonalIndexGetsTheSlotAfterTheConferences) {
    ASSERT_TRUE(makePacket(packet_session::threeConferences()));
    ASSERT_EQ(open(), OPEN_OK);
    const PacketInfo& info = packetInfo();
    ASSERT_EQ(info.personalSlot, info.conferenceCount);
    EXPECT_EQ(tableEntry(info.personalSlot).number, PERSONAL_CONFERENCE);
    EXPECT_EQ(tableEntry(info.personalSlot).name, "PERSONAL");
    EXPECT_EQ(tableEntry(info.personalSlot).messageCount, 1);
    // The one personal message is also one of the two in conference 5, so the total is 1 + 0 + 2
    // and the personal slot adds nothing.
    EXPECT_EQ(info.totalMessages, 3) << "personal messages are not counted twice";
    EXPECT_EQ(countIndexRecords(packetSession(), info.personalSlot), 1);
    // 5 is a conference number here, found at slot 2 of the table. A number that no conference
    // has, such as 77, counts as zero records instead of failing.
    EXPECT_EQ(countIndexRecords(packetSession(), 5), 2);
    EXPECT_EQ(countIndexRecords(packetSession(), 77), 0);
}

// The two CONTROLTYPE lines end up in a single controlTypes value, 3 for ADD and DROP. The control
// name is kept as text.
TEST_F(PacketSession, DoorIdFactsAreRead) {
    fixture::Packet packet = packet_session::threeConferences();
    packet.doorIdLines = {"DOOR=LAKOTA", "CONTROLTYPE=ADD", "CONTROLTYPE=DROP", "CONTROLNAME=LAKOTA"};
    ASSERT_TRUE(makePacket(packet));
    ASSERT_EQ(open(), OPEN_OK);
    EXPECT_EQ(packetInfo().lakotaDoor, 1);
    EXPECT_EQ(packetInfo().controlTypes, 3);
    EXPECT_STREQ(packetInfo().controlName, "LAKOTA");
}

TEST_F(PacketSession, PacketWithoutAUsableBoardIdOpensAndSaysRepliesCannotBeSaved) {
    // Whatever reply packet lies in the reply area, it cannot be this board's.
    ASSERT_TRUE(fixture::writeFile(reply + ".REP", "x"));
    // Both files are named as a reply packet would be if the id were used unchecked: an empty id
    // gives ".REP" and "MY BBS" gives "MY BBS.REP". The open must not offer either one.
    ASSERT_TRUE(fixture::writeFile(reply + "MY BBS.REP", "x"));
    for (const char* bbsId : {"", "MY BBS", "X?Y"}) {
        SCOPED_TRACE(bbsId);
        fixture::Packet packet = packet_session::threeConferences();
        packet.bbsId = bbsId;
        ASSERT_TRUE(makePacket(packet));
        // Earlier rounds showed the same notice, so their screens have to go before the text is
        // searched for again.
        script.seen.clear();
        ASSERT_EQ(open("FIXTURE.QWK", 2), OPEN_OK);  // the status, then the notice
        // Both Enters must be used up. A key left over would mean that the notice never waited for
        // one.
        EXPECT_TRUE(script.scriptEmpty());
        EXPECT_FALSE(wasShown(script, "NOTE: A message packet has been found in"));
        EXPECT_TRUE(wasShown(script, "No Board Id"));
        EXPECT_TRUE(wasShown(script, "but replies to them cannot be saved."));
        EXPECT_TRUE(packetInfo().packetOpen);
        // The packet counts as open despite the notice, so it has to be closed before the next
        // round builds and opens another.
        ASSERT_EQ(closePacketOnScreen(CLOSE_FULL), CLOSE_DONE);
    }
    // A usable one brings no notice.
    ASSERT_TRUE(makePacket(packet_session::threeConferences()));
    script.seen.clear();
    ASSERT_EQ(open(), OPEN_OK);
    EXPECT_FALSE(wasShown(script, "No Board Id"));
}

// The members are written and packed by hand here because the archive needs two files beyond those
// of the fixture packet. Their names match the board id, as the user's own reply files would, so
// only their origin tells them apart.
TEST_F(PacketSession, ReplyFilesInsideADownloadedPacketAreNotTaken) {
    fixture::Packet packet = packet_session::threeConferences();
    std::string dir = root + "/made";
    std::vector<std::string> names = fixture::writeMembers(packet, dir);
    ASSERT_TRUE(fixture::writeFile(dir + "/FIXTURE.MSG", fixture::replyMsg("FIXTURE", {fixture::Reply{}})));
    ASSERT_TRUE(fixture::writeFile(dir + "/FIXTURE.HDR", "[80]\r\nSubject=Not the user's\r\n"));
    // packFiles() takes its members from this list, so a file that is merely written to the
    // directory would not get into the archive.
    names.push_back("FIXTURE.MSG");
    names.push_back("FIXTURE.HDR");
    ASSERT_TRUE(fixture::packFiles(1, dir, names, download + "FIXTURE.QWK"));
    ASSERT_EQ(open(), OPEN_OK);
    EXPECT_FALSE(inWork("FIXTURE.MSG"));
    EXPECT_FALSE(inWork("FIXTURE.HDR"));
}

// Each failure: its result, its text in the status window, no packet open
// and nothing of it left in the work directory.
struct FailureTest : PacketSession {
    // Expects a packet named FIXTURE.QWK to be in place if the case needs one. The status line and
    // the failure text must each appear at a fixed place, rows 7 and 10 from column 19, with every
    // character in attribute 0x70. The recorded screens are cleared first so that a loop cannot
    // pass on the text of an earlier round.
    void expectFailure(int result, const char* text) {
        script.seen.clear();
        EXPECT_EQ(open(), result);
        EXPECT_TRUE(packet_session::wasShownAt(script, 7, 19, "Decompressing FIXTURE.QWK...", 0x70));
        EXPECT_TRUE(packet_session::wasShownAt(script, 10, 19, text, 0x70)) << text;
        EXPECT_FALSE(packetInfo().packetOpen);
        EXPECT_FALSE(inWork("CONTROL.DAT"));
        EXPECT_FALSE(inWork("MESSAGES.DAT"));
    }
};

TEST_F(FailureTest, WorkDirectoryThatCannotBeCreated) {
    // A regular file already holds the name, so a directory of that name cannot be made.
    ASSERT_TRUE(fixture::writeFile(workDir(), "a file where the directory should be"));
    ASSERT_TRUE(makePacket(packet_session::threeConferences()));
    expectFailure(OPEN_NO_WORK_DIR, "Error: Can't create temporary subdirectory");
}

// The work directory is the work area joined with this name. With "" or "." that is the work area
// itself and with ".." its parent, so clearing it would take the user's other files along. "a/b"
// names a directory inside another one.
TEST_F(FailureTest, WorkDirectoryNameThatIsNoDirectoryOfItsOwn) {
    ASSERT_TRUE(makePacket(packet_session::threeConferences()));
    ASSERT_TRUE(fixture::writeFile(root + "/KEEP.TXT", "the user's own file"));
    for (const char* name : {"", ".", "..", "a/b"}) {
        SCOPED_TRACE(name);
        packet_session::copyInto(config().workDirName, name);
        expectFailure(OPEN_NO_WORK_DIR, "Error: Can't create temporary subdirectory");
        // Closing after the refused open must also leave the work area alone, so the bystander
        // file is read back only after both steps.
        EXPECT_EQ(closePacketOnScreen(CLOSE_FULL), CLOSE_DONE);
        EXPECT_EQ(fixture::readFile(root + "/KEEP.TXT"), "the user's own file");
    }
}

TEST_F(FailureTest, PacketWithoutControlDat) {
    std::string dir = root + "/made";
    mkdir(dir.c_str(), 0700);
    // The archive is well formed and its one member unpacks, which leaves the absent CONTROL.DAT
    // as the reason for the failure, whichever of the three archive kinds is used.
    ASSERT_TRUE(fixture::writeFile(dir + "/MESSAGES.DAT", std::string(256, ' ')));
    for (int compression : {1, 2, 3}) {
        SCOPED_TRACE(compression);
        ASSERT_TRUE(fixture::packFiles(compression, dir, {"MESSAGES.DAT"}, download + "FIXTURE.QWK"));
        expectFailure(OPEN_NO_CONTROL, "Required file CONTROL.DAT not found.");
    }
}

TEST_F(FailureTest, ConferenceNumberWithoutAName) {
    fixture::Packet packet = packet_session::threeConferences();
    packet.controlText = fixture::controlDat(packet);
    // Cuts the generated text just before the last conference, then puts back its number alone, so
    // the file ends where a name is due. Searching for the number together with the name avoids a
    // match on some other line that ends in 5.
    packet.controlText.resize(packet.controlText.find("5\r\nFor Sale"));
    packet.controlText += "5\r\n";
    ASSERT_TRUE(makePacket(packet));
    expectFailure(OPEN_BAD_CONFERENCES, "Corrupted conference in CONTROL.DAT.");
}

// The result is the same as for an archive that lacks CONTROL.DAT. Only the extra text on the
// screen tells the two cases apart.
TEST_F(FailureTest, FileThatIsNotAnArchive) {
    ASSERT_TRUE(fixture::writeFile(download + "FIXTURE.QWK", std::string(4096, 'x')));
    expectFailure(OPEN_NO_CONTROL, "Required file CONTROL.DAT not found.");
    EXPECT_TRUE(wasShown(script, "is not a ZIP, LHA or ARJ archive"));
}

TEST_F(FailureTest, ArchiverThatIsMissing) {
    // The packet has to be built before PATH is changed, since the builder runs the real archivers
    // too.
    ASSERT_TRUE(makePacket(packet_session::threeConferences()));
    // Copied into a string because the pointer from getenv() may no longer be valid once setenv()
    // has replaced the variable.
    std::string path = std::getenv("PATH");
    std::string empty = root + "/nobin";
    mkdir(empty.c_str(), 0700);
    setenv("PATH", empty.c_str(), 1);
    script.seen.clear();
    int result = open();
    // PATH is restored before anything is checked, so that a failing check cannot leave the later
    // tests without archivers.
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(result, OPEN_NO_CONTROL);
    EXPECT_TRUE(wasShown(script, "Required file CONTROL.DAT not found."));
    EXPECT_TRUE(wasShown(script, "is not installed")) << "the box names the missing archiver";
    EXPECT_FALSE(packetInfo().packetOpen);
}

TEST_F(PacketSession, HostileMembersNeverLeaveTheWorkDirectory) {
    using fixture::HostileKind;
    // Every archive kind is read by its own tool, so the same members are tried with each. The
    // packet must still open with its three conferences: the odd members are kept out without
    // costing the user the rest.
    for (int compression : {1, 2, 3}) {
        SCOPED_TRACE(compression);
        std::vector<fixture::HostileMember> hostile = {
            {HostileKind::DotDotName, "escaped.txt"},
            {HostileKind::PathName, "sub/inner.txt"},
        };
        hostile.push_back({HostileKind::Symlink, "LINK.TXT", "/etc/passwd"});
        ASSERT_TRUE(fixture::buildHostilePacket(packet_session::threeConferences(), hostile, compression,
                                                download + "FIXTURE.QWK"));
        ASSERT_EQ(open(), OPEN_OK);
        // root is the parent of the work directory, where a name that climbs one level would land.
        // The download area is the packet's own directory.
        EXPECT_NE(access((root + "/escaped.txt").c_str(), F_OK), 0);
        EXPECT_NE(access((download + "escaped.txt").c_str(), F_OK), 0);
        struct stat info;
        // lstat() looks at the link itself, where stat() would follow it to its target. The check
        // passes when nothing of that name exists or when it is something other than a link.
        EXPECT_FALSE(lstat((workDir() + "/LINK.TXT").c_str(), &info) == 0 && S_ISLNK(info.st_mode));
        EXPECT_FALSE(inWork("sub"));
        EXPECT_EQ(packetInfo().conferenceCount, 3);
        ASSERT_EQ(closePacketOnScreen(CLOSE_FULL), CLOSE_DONE);
    }
}

TEST_F(PacketSession, DamagedControlFilesStillOpenSoundly) {
    // declared is the number on the count line plus one: "3" gives 4, "0" gives 1, and a line that
    // is missing or not a number also gives 1. conferences is how many entries were really found,
    // and the two need not agree.
    struct Case {
        const char* name;
        std::string control;
        int conferences;
        int declared;
        int keys = 1;  // and one more for the notice of a missing board id
    };
    std::string longLine(300, 'L');
    std::string many;
    for (int n = 0; n <= 65535; ++n) many += std::to_string(n) + "\r\nConference " + std::to_string(n) + "\r\n";
    // Ends with the count line "3\r\n", which is exactly three characters. The garbage case cuts
    // those off and puts "lots" in their place.
    std::string head = "Board\r\nTown\r\n555\r\nSysop\r\n1,FIXTURE\r\n01-31-1995,13:45:10\r\nJOHN DOE\r\n\r\n0\r\n9\r\n3\r\n";
    const Case cases[] = {
        {"three lines only", "Board\r\nTown\r\n555\r\n", 0, 1, 2},
        {"over-long lines", longLine + "\r\n" + longLine + "\r\n" + longLine + "\r\n" + longLine + "\r\n1," + longLine +
                                "\r\n" + longLine + "\r\n" + longLine + "\r\n\r\n0\r\n3\r\n0\r\n0\r\n" + longLine + "\r\n",
         1, 1},
        {"garbage conference count", head.substr(0, head.size() - 3) + "lots\r\n0\r\nMain\r\n", 1, 1},
        {"every one of the 65,536 conference numbers", head + many + "HELLO\r\n", 65536, 4},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        fixture::Packet packet = packet_session::threeConferences();
        packet.controlText = each.control;
        packet.personalIndex = true;
        ASSERT_TRUE(makePacket(packet));
        // Only the case with three lines stops before the board id, so it alone needs the second
        // Enter.
        ASSERT_EQ(open("FIXTURE.QWK", each.keys), OPEN_OK);
        EXPECT_TRUE(script.scriptEmpty());
        const PacketInfo& info = packetInfo();
        // With a declared 4 and 65,536 entries in the file the table holds them all, and the HELLO
        // line after them does not become another conference.
        EXPECT_EQ(info.conferenceCount, each.conferences);
        EXPECT_EQ(info.declaredConferences, each.declared);
        // A length below the array size shows that the text was cut to fit with its terminating
        // zero inside the field. The 300-character lines put this to the test.
        EXPECT_LT(std::strlen(info.bbsName), sizeof info.bbsName);
        EXPECT_LT(std::strlen(info.bbsId), sizeof info.bbsId);
        // Holds at both ends of the range: slot 0 when there are no conferences, slot 65536 when
        // every number is in use.
        EXPECT_EQ(info.personalSlot, info.conferenceCount);
        ASSERT_EQ(closePacketOnScreen(CLOSE_FULL), CLOSE_DONE);
    }
}

// MESSAGES.DAT is unpacked while the status shows; when that fails the
// open says so, and a close under "At Close" leaves the packet file alone.
TEST_F(PacketSession, AMessagesFileThatFailsToUnpackIsToldAndThePacketKept) {
    config().updateMode = UPDATE_AT_CLOSE;
    ASSERT_TRUE(makePacket(fixture::bigPacket(40, 2, 10)));
    std::string bytes = fixture::readFile(download + "FIXTURE.QWK");
    // A ZIP file holds the name twice, in the local header and later in the central directory.
    // find() returns the first, which is the one followed by the data.
    size_t name = bytes.find("MESSAGES.DAT");  // the local header's name, its data right after it
    ASSERT_NE(name, std::string::npos);
    // 12 is the length of the name, so this changes a byte 40 bytes into the packed data. XOR with
    // a nonzero value is certain to change it, and the archive's directory stays readable.
    bytes[name + 12 + 40] ^= 0x55;
    ASSERT_TRUE(fixture::writeFile(download + "FIXTURE.QWK", bytes));

    ASSERT_EQ(open("FIXTURE.QWK", 2), OPEN_OK);  // the status, then the notice
    EXPECT_TRUE(script.scriptEmpty());
    EXPECT_TRUE(wasShown(script, "MESSAGES.DAT could not be unpacked"));
    EXPECT_FALSE(inWork("MESSAGES.DAT"));
    EXPECT_EQ(closePacketOnScreen(CLOSE_FULL), CLOSE_DONE);
    // An update at close would rewrite the packet from the work directory, which has no
    // MESSAGES.DAT now. The file has to be the same byte for byte, damage included.
    EXPECT_EQ(fixture::readFile(download + "FIXTURE.QWK"), bytes);
}

// An unzip that holds MESSAGES.DAT back until the open's first wait with
// a time limit, the progress window's: after the status the open waits in
// that window, and returns with the packet whole.
TEST_F(PacketSession, ASlowMessagesUnpackShowsItsProgressAfterTheStatus) {
    fixture::Packet packet = fixture::bigPacket(40, 2, 10);
    ASSERT_TRUE(makePacket(packet));
    // Made from the same packet, this gives both the byte total that the progress window should
    // show and the content that the unpacked file should have.
    std::string messages = fixture::messagesDat(packet);
    std::string bin = root + "/slowbin";
    mkdir(bin.c_str(), 0700);
    const std::string gate = root + "/go";
    std::string path = std::getenv("PATH");
    // Placed first in PATH, this script is found in place of the real unzip. A call with -x goes
    // straight through, since the first case pattern wins, and another call that names
    // MESSAGES.DAT waits for the gate file. The loop also ends when root is gone, so it cannot
    // outlive the test. The exec uses the old PATH, which lacks this directory, so it reaches the
    // real unzip instead of itself.
    ASSERT_TRUE(fixture::writeFile(bin + "/unzip",
                                   "#!/bin/sh\ncase \" $* \" in *\" -x \"*) ;; *MESSAGES.DAT*)\n"
                                   "  while [ ! -e '" + gate + "' ] && [ -d '" + root + "' ]; do sleep 0.05; done ;;\n"
                                   "esac\nPATH='" + path + "' exec unzip \"$@\"\n"));
    chmod((bin + "/unzip").c_str(), 0700);
    // The backend records the screen before it calls this, so the progress window is captured
    // while the gate is still closed. That is why exactly 0 bytes can be expected below.
    script.onTimedWait = [gate] { fixture::writeFile(gate, ""); };
    setenv("PATH", (bin + ":" + path).c_str(), 1);
    int result = open();
    setenv("PATH", path.c_str(), 1);
    ASSERT_EQ(result, OPEN_OK);
    EXPECT_TRUE(script.scriptEmpty());
    EXPECT_TRUE(wasShown(script, "Open Qwk Packet"));
    EXPECT_TRUE(wasShown(script, "Unpacking MESSAGES.DAT ..."));
    EXPECT_TRUE(wasShown(script, "0 of " + std::to_string(messages.size()) + " bytes (0%)"));
    EXPECT_FALSE(wasShown(script, "could not be unpacked"));
    EXPECT_EQ(fixture::readFile(workDir() + "/MESSAGES.DAT"), messages);
    EXPECT_EQ(screenRowText(10).find("Unpacking"), std::string::npos) << "the window is gone";
}

TEST_F(PacketSession, IndexRecordsPastTheEndAreCountedAndTheOpenStaysSound) {
    fixture::Packet packet = packet_session::threeConferences();
    std::string dir = root + "/made";
    std::vector<std::string> names = fixture::writeMembers(packet, dir);
    // The index names message records 9999 and 3, and the first lies far past the end of this
    // small MESSAGES.DAT. Both still count. The file replaces the one from writeMembers(), whose
    // name is already in the list.
    ASSERT_TRUE(fixture::writeFile(dir + "/005.NDX", fixture::ndxRecord(9999, 5) + fixture::ndxRecord(3, 5)));
    // More records than 16 bits could count: every one is counted.
    std::string many;
    for (int i = 0; i < 70000; ++i) many += fixture::ndxRecord(2, 0);
    ASSERT_TRUE(fixture::writeFile(dir + "/000.NDX", many));
    ASSERT_TRUE(fixture::packFiles(1, dir, names, download + "FIXTURE.QWK"));
    ASSERT_EQ(open(), OPEN_OK);
    EXPECT_EQ(tableEntry(2).messageCount, 2);
    // A 16-bit counter would wrap to 70000 - 65536 = 4464. The total of 70002 adds the two records
    // of conference 5.
    EXPECT_EQ(tableEntry(0).messageCount, 70000u);
    EXPECT_EQ(listLine(0), "Main Board            0  70000 *");
    EXPECT_EQ(packetInfo().totalMessages, 70002u);
}

// GoogleTest builds a new fixture object for each test, so the list starts out empty every time.
struct PacketListTest : PacketSession {
    PacketList list;
};

TEST_F(PacketListTest, ListsRegularFilesWithTheExtensionInAnyCaseSorted) {
    // "d.qwk.bak" contains the extension but does not end in it, and the directory made next has a
    // matching name but is no regular file. Both must stay out.
    for (const char* name : {"b.qwk", "A.QWK", "c.Qwk", "notes.txt", "d.qwk.bak"}) fixture::writeFile(download + name, "x");
    mkdir((download + "DIR.QWK").c_str(), 0700);
    buildPacketList(download.c_str(), "QWK", list);
    ASSERT_EQ(list.names.size(), 3u);
    EXPECT_EQ(list.names[0], "A.QWK");
    EXPECT_EQ(list.names[1], "b.qwk");
    // names and items run in parallel. An item is the display form, padded or cut to 14
    // characters, while names keeps the real file name.
    EXPECT_EQ(list.items[2], "c.Qwk         ");
}

// Linux names are longer than 8.3, and far longer than 64 bytes.
TEST_F(PacketListTest, PacketsWithLongNamesAreListedAndOpen) {
    const std::string longName = std::string(196, 'L') + ".QWK";
    ASSERT_TRUE(makePacket(packet_session::threeConferences(), 1, longName));
    buildPacketList(download.c_str(), "QWK", list);
    ASSERT_EQ(list.names.size(), 1u);
    EXPECT_EQ(list.names[0], longName);
    EXPECT_EQ(list.items[0], "LLLLLLLLLLLLLL");
    // The open is given the entry from names. The cut item would not find the file, since the name
    // is 200 bytes long and the item holds only its first 14.
    ASSERT_EQ(open(list.names[0].c_str()), OPEN_OK);
    EXPECT_EQ(packetInfo().packetName, longName);
}

TEST_F(PacketListTest, HoldsEveryPacket) {
    // Starting at 1000 gives all names the same number of digits, so sorted order equals creation
    // order and the last of the 160 is P1159.
    for (int i = 0; i < 160; ++i) fixture::writeFile(download + "P" + std::to_string(1000 + i) + ".QWK", "x");
    buildPacketList(download.c_str(), "QWK", list);
    ASSERT_EQ(list.names.size(), 160u);
    EXPECT_EQ(list.names[159], "P1159.QWK");
}

TEST_F(PacketListTest, OpenCommandPicksAndOpensThePacket) {
    ASSERT_TRUE(makePacket(packet_session::threeConferences()));
    script.queueKey(KEY_ENTER);  // the pick list
    script.queueKey(KEY_ENTER);  // the status window
    runOpenCommand();
    // The first recorded screen is the pick list, before any key was taken. The reference is bound
    // after the command has ended because recording more screens could move the vector's contents.
    const ScreenGrid& pick = script.seen.front();
    EXPECT_EQ(cellAt(pick, 19, 2).character, 0xDA);
    EXPECT_EQ(cellAt(pick, 42, 14).character, 0xD9);
    // The row is read from column 19, so the position found is an offset that needs 19 added to
    // become a screen column again.
    size_t title = packet_session::gridRow(pick, 2, 19, 42).find("QWK Files");
    ASSERT_NE(title, std::string::npos);
    EXPECT_EQ(cellAt(pick, 19 + int(title), 2).attribute, 0x70) << "the title in the window attribute";
    EXPECT_NE(packet_session::gridRow(pick, 3, 20, 41).find("FIXTURE.QWK   "), std::string::npos);
    EXPECT_TRUE(packetInfo().packetOpen);
}

TEST_F(PacketListTest, EmptyDownloadAreaShowsNotFoundAndOpensNothing) {
    // The message waits for a key of its own, so a single Enter is enough to bring the command to
    // its end.
    script.queueKey(KEY_ENTER);
    runOpenCommand();
    EXPECT_TRUE(wasShown(script, "Not Found"));
    EXPECT_FALSE(packetInfo().packetOpen);
}

}  // namespace
