// The reader's commands: the click table, moves and jumps, the deletion
// toggle with its record file, and the update keys.
#include <sys/stat.h>

#include "qwk/screens/session_access.h"
#include "reader/reader_commands.h"
#include "reader/reader_screen.h"
#include "reader_test.h"
#include "ui/backend.h"
#include "ui/keys.h"

using namespace brindlex;

namespace {

using ReaderCommandsTest = ReaderTest;

constexpr uint8_t CTRL = SHIFT_CTRL;
constexpr uint8_t ALT = SHIFT_ALT;

// The message number the reader shows after "Number :".
int shownPosition() { return std::atoi(screenRowText(5, 61, 64).c_str()); }

TEST(ReaderClickTable, TranslatesEveryArea) {
    struct Case {
        // On rows 7 to 24 the upper half scrolls up and the lower half, from row 16, scrolls down.
        // Rows 1 to 6 do nothing, and row 25 holds the buttons.
        int row, column;
        uint8_t shift;
        // Counted from 0, so 2 is the last message. There a plain click on the right arrow gives
        // 0, no command, as does one on the left arrow at 0. With Ctrl both arrows work at either
        // end, because they then jump to the first unread or last read message.
        int position;  // of three messages
        uint16_t command;
    } cases[] = {
        {16, 1, 0, 0, KEY_DOWN},        {24, 80, 0, 0, KEY_DOWN},       {7, 1, 0, 0, KEY_UP},
        {15, 80, 0, 0, KEY_UP},         {1, 10, 0, 0, 0},               {6, 40, 0, 0, 0},
        {25, 74, CTRL, 2, KEY_CTRL_RIGHT}, {25, 80, CTRL, 0, KEY_CTRL_RIGHT}, {25, 1, CTRL, 0, KEY_CTRL_LEFT},
        {25, 7, CTRL, 2, KEY_CTRL_LEFT}, {25, 75, 0, 1, KEY_RIGHT},     {25, 75, 0, 2, 0},
        {25, 5, 0, 1, KEY_LEFT},        {25, 5, 0, 0, 0},               {25, 9, 0, 0, KEY_F1},
        {25, 17, CTRL, 0, KEY_F1},      {25, 19, ALT, 0, KEY_ALT_F4},   {25, 29, 0, 0, KEY_F4},
        {25, 31, CTRL, 0, KEY_CTRL_F5}, {25, 39, ALT, 0, KEY_F5},       {25, 41, CTRL, 0, KEY_CTRL_F6},
        {25, 50, 0, 0, KEY_F6},         {25, 52, 0, 0, KEY_F7},         {25, 61, CTRL, 0, KEY_F7},
        {25, 63, 0, 0, KEY_ESC},        {25, 72, 0, 0, KEY_ESC},
    };
    // A modifier that has no command of its own on a button is ignored: Ctrl on F1 or F7 and Alt
    // on F5 give the plain key.
    for (const Case& c : cases)
        EXPECT_EQ(translateClick(c.row, c.column, c.shift, c.position, 3), c.command)
            << "row " << c.row << " column " << c.column;
    // These are the columns between the buttons. Position 1 is the middle message, where both
    // arrows are active, so a 0 can come only from the column and not from an end of the list.
    for (int separator : {8, 18, 30, 40, 51, 62, 73})
        for (uint8_t shift : {uint8_t(0), CTRL, ALT})
            EXPECT_EQ(translateClick(25, separator, shift, 1, 3), 0) << separator;
}

struct MoveCase {
    const char* what;
    std::vector<uint16_t> keys;
    int shown;  // 1-based number on the screen afterwards
    // Showing a message marks it read, but the label tells how it stood when it was opened. A
    // message seen for the first time is therefore "unread", and one returned to is "read".
    const char* label;
};

TEST_F(ReaderCommandsTest, MovesAndJumps) {
    // First unread goes to 2 in a fresh conference because 1 is already on the screen. Last read
    // means the end of the unbroken run from the start: with 1 to 4 read it is 4, but with only 1
    // and 6 read it is 1.
    const MoveCase cases[] = {
        {"right and left", {KEY_RIGHT, KEY_RIGHT, KEY_LEFT}, 2, " Public read   "},
        {"left at the first does nothing", {KEY_LEFT}, 1, " Public unread "},
        {"home at the first does nothing", {KEY_HOME}, 1, " Public unread "},
        {"end", {KEY_END}, 10, " Public unread "},
        {"end at the last does nothing", {KEY_END, KEY_END, KEY_RIGHT}, 10, " Public unread "},
        {"home", {KEY_END, KEY_HOME}, 1, " Public read   "},
        {"first unread in a fresh conference", {KEY_CTRL_RIGHT}, 2, " Public unread "},
        {"last read after reading 1 to 4", {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_CTRL_LEFT}, 4, " Public read   "},
        {"last read after Go To 6", {KEY_F7, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER,
                                     KEY_CTRL_LEFT}, 1, " Public read   "},
        {"Go To cancelled", {KEY_F7, KEY_DOWN, KEY_ESC}, 1, " Public unread "},
        {"PgUp and PgDn do nothing", {KEY_PGDN, KEY_PGUP}, 1, " Public unread "},
    };
    for (const MoveCase& c : cases) {
        // Reading leaves marks in the packet, so every case gets a new one. Otherwise the labels
        // and the first unread message would depend on the cases before it.
        usePacket(packetWithMessages(10));
        loadConferenceIndex(packetSession(), 0);
        for (uint16_t key : c.keys) script.queueKey(key);
        runUntilIdle(runReader);
        EXPECT_EQ(shownPosition(), c.shown) << c.what;
        EXPECT_EQ(screenRowText(1, 1, 15), c.label) << c.what;
    }
}

TEST_F(ReaderCommandsTest, FirstUnreadDoesNothingWhenAllWereShown) {
    usePacket(packetWithMessages(3));
    loadConferenceIndex(packetSession(), 0);
    // The marks are set only in the index in memory. The jump goes by them and finds nothing to go
    // to, while the label is still expected to say unread, so it does not come from these marks.
    for (int p = 0; p < 3; ++p) messageIndex().entries[p].readMark = READ_MARK;
    script.queueKeys({KEY_RIGHT, KEY_CTRL_RIGHT});
    runUntilIdle(runReader);
    EXPECT_EQ(shownPosition(), 2);
    EXPECT_EQ(screenRowText(1, 1, 15), " Public unread ");
}

TEST_F(ReaderCommandsTest, MouseMovesAndLeaves) {
    usePacket(packetWithMessages(4));
    loadConferenceIndex(packetSession(), 0);
    // The clicks show 2, then End shows 4, and the next two clicks change nothing. With 1, 2 and 4
    // read, the Ctrl click lands on 3.
    script.queueClick(25, 76);        // next
    script.queueKey(KEY_END);
    script.queueClick(25, 76);        // at the last: nothing
    script.queueClick(3, 20);         // header: nothing
    script.queueClick(25, 75, CTRL);  // first unread, even at the last
    runUntilIdle(runReader);
    EXPECT_EQ(shownPosition(), 3);
    EXPECT_EQ(screenRowText(1, 1, 15), " Public unread ");

    // Kept to prove that leaving the reader puts back the screen it was started on.
    std::string before = screenDump();
    fillPacketState();
    loadConferenceIndex(packetSession(), 0);
    script.queueRightClick();
    runReader();  // returns: the right button leaves like Esc
    EXPECT_EQ(screenDump(), before);
}

TEST_F(ReaderCommandsTest, GoToListsTheMessages) {
    usePacket(packetWithMessages(20));
    loadConferenceIndex(packetSession(), 0);
    script.queueKey(KEY_F7);
    runUntilIdle(runReader);
    // Rows 8 to 21 show fourteen of the twenty messages, entries 0 to 13, each 67 characters wide
    // from column 6 to 72.
    EXPECT_EQ(screenRowText(8, 6, 72), gotoLine(packetSession(), 0));
    EXPECT_EQ(screenRowText(8, 6, 6), "*");
    EXPECT_EQ(screenRowText(21, 6, 72), gotoLine(packetSession(), 13));
}

// A packet in which F8 applies: the door is one that takes deletions and both messages are
// addressed to the user. The tests below change one of these conditions at a time.
struct DeletionPacket {
    static fixture::Packet make(std::vector<std::string> doorId = {"DOOR=LAKOTA"}) {
        fixture::Packet described;
        described.conferences = {{3, "Spitfire"}};
        described.doorIdLines = doorId;
        // Two neighbouring numbers in one conference, so their records differ in a single byte and
        // a comparison of only part of a record would remove the wrong one.
        for (int number : {1234, 1235}) {
            fixture::Message message;
            message.conference = 3;
            message.number = number;
            message.to = "JOHN DOE";
            message.lines = {"to the user"};
            described.messages.push_back(message);
        }
        return described;
    }
};

// A record is the conference in two bytes and the message number in four, low byte first: 03 00 is
// 3, and D2 04 is 0x04D2 = 1234. The length is given because the zero bytes would otherwise end
// the string early.
const std::string RECORD_1234("\x03\x00\xD2\x04\x00\x00", 6);
const std::string RECORD_1235("\x03\x00\xD3\x04\x00\x00", 6);

bool exists(const std::string& name) {
    struct stat info;
    return stat(name.c_str(), &info) == 0;
}

TEST_F(ReaderCommandsTest, F8AddsAndRemovesTheDeletionRecord) {
    usePacket(DeletionPacket::make());
    loadConferenceIndex(packetSession(), 0);
    script.queueKey(KEY_F8);
    runUntilIdle(runReader);
    EXPECT_EQ(fixture::readFile("FIXTURE.SDR"), RECORD_1234);
    EXPECT_EQ(screenRowText(2, 71, 77), "Deleted");
    // The deletion is kept in two places that must agree: the record file and the mark byte at
    // offset 126 of the message header, here 0x60, the backquote.
    EXPECT_EQ(static_cast<uint8_t>(messagesDat()[headerOffset(0) + 126]), 0x60);

    loadConferenceIndex(packetSession(), 0);
    script.queueKey(KEY_F8);
    runUntilIdle(runReader);
    // The only record is gone, so the file is removed and not left empty. TEMP.SDR, the file used
    // while rewriting, must not stay behind either.
    EXPECT_FALSE(exists("FIXTURE.SDR"));
    EXPECT_FALSE(exists("TEMP.SDR"));
    // The marker's seven cells have to be blanked, as nothing else is drawn over them.
    EXPECT_EQ(screenRowText(2, 71, 77), "       ");
    EXPECT_EQ(messagesDat()[headerOffset(0) + 126], ' ');
}

TEST_F(ReaderCommandsTest, F8RemovesOnlyTheMessagesOwnRecord) {
    usePacket(DeletionPacket::make());
    loadConferenceIndex(packetSession(), 0);
    // Both messages are marked, then the reader goes back and unmarks 1234. Only that record may
    // go, although it is the first in the file and 1235 follows it.
    script.queueKeys({KEY_F8, KEY_RIGHT, KEY_F8, KEY_LEFT, KEY_F8});
    runUntilIdle(runReader);
    EXPECT_EQ(fixture::readFile("FIXTURE.SDR"), RECORD_1235);
    EXPECT_FALSE(exists("TEMP.SDR"));
}

// Every copy of the message's record goes; a broken tail of fewer than six
// bytes is no record and is not kept.
TEST_F(ReaderCommandsTest, F8DropsEveryEqualRecord) {
    usePacket(DeletionPacket::make());
    fixture::writeFile(workDir + "/FIXTURE.SDR", RECORD_1234 + RECORD_1235 + RECORD_1234 + "\x03\x00\xD2");
    // The mark must be in the file before the index is loaded. With the backquote there F8 takes
    // the message for deleted and removes records; without it, F8 would add another.
    markShownInFile(0, '`');
    loadConferenceIndex(packetSession(), 0);
    script.queueKey(KEY_F8);
    runUntilIdle(runReader);
    EXPECT_EQ(fixture::readFile("FIXTURE.SDR"), RECORD_1235);
    EXPECT_FALSE(exists("TEMP.SDR"));
    EXPECT_EQ(messagesDat()[headerOffset(0) + 126], ' ');
}

TEST_F(ReaderCommandsTest, F8ChangesNothingWhereItDoesNotApply) {
    struct Case {
        const char* what;
        std::vector<std::string> doorId;
        const char* to;
        // What the header holds before F8, and must still hold afterwards. The last case has the
        // deletion mark but no record file: nothing can be removed, so the mark stays and no file
        // is made.
        char mark;
    } cases[] = {
        {"another door", {"DOOR=OTHER"}, "JOHN DOE", ' '},
        {"somebody else's message", {"DOOR=LAKOTA"}, "JANE ROE", ' '},
        {"replied and deleted by the composer", {"DOOR=LAKOTA"}, "JOHN DOE", '~'},
        {"marked, without a record", {"DOOR=LAKOTA"}, "JOHN DOE", '`'},
    };
    for (const Case& c : cases) {
        fixture::Packet described = DeletionPacket::make(c.doorId);
        described.messages[0].to = c.to;
        usePacket(described);
        markShownInFile(0, c.mark);
        loadConferenceIndex(packetSession(), 0);
        script.queueKey(KEY_F8);
        runUntilIdle(runReader);
        EXPECT_FALSE(exists("FIXTURE.SDR")) << c.what;
        EXPECT_FALSE(exists("TEMP.SDR")) << c.what;
        EXPECT_EQ(messagesDat()[headerOffset(0) + 126], c.mark) << c.what;
    }
}

// A deletion record is packed into the reply packet, which needs a usable
// board id: without one F8 writes nothing that could block the close.
TEST_F(ReaderCommandsTest, F8WritesNoRecordWithoutAUsableBoardId) {
    fixture::Packet described = DeletionPacket::make();
    // The blank makes this id unusable for file names. Both names it might lead to are checked:
    // the id as it stands and an empty one.
    described.bbsId = "MY BBS";
    usePacket(described);
    // Read before the reader runs, so the check shows the byte unchanged without presuming its
    // value.
    char markBefore = messagesDat()[headerOffset(0) + 126];
    loadConferenceIndex(packetSession(), 0);
    script.queueKey(KEY_F8);
    runUntilIdle(runReader);
    EXPECT_FALSE(exists("MY BBS.SDR"));
    EXPECT_FALSE(exists(".SDR"));
    EXPECT_EQ(messagesDat()[headerOffset(0) + 126], markBefore);
}

TEST_F(ReaderCommandsTest, F8AcceptsTheUsersOwnMessage) {
    fixture::Packet described = DeletionPacket::make();
    // Being the sender is enough: the message goes to ALL, and F8 still writes the same record as
    // for one addressed to the user.
    described.messages[0].to = "ALL";
    described.messages[0].from = "JOHN DOE";
    usePacket(described);
    loadConferenceIndex(packetSession(), 0);
    script.queueKey(KEY_F8);
    runUntilIdle(runReader);
    EXPECT_EQ(fixture::readFile("FIXTURE.SDR"), RECORD_1234);
}

TEST_F(ReaderCommandsTest, FormattedReplySwitches) {
    usePacket(packetWithMessages(1));
    loadConferenceIndex(packetSession(), 0);
    // Set to a known value because Ctrl-F switches: from 1 it must go to 0.
    config().formattedReply = 1;
    script.queueKey(KEY_CTRL_F);
    runUntilIdle(runReader);
    EXPECT_EQ(config().formattedReply, 0);

    loadConferenceIndex(packetSession(), 0);
    script.queueKey(KEY_ALT_F);
    runUntilIdle(runReader);
    // The ruler lies on row 24, the last text row, with a plus at every fifth column and a bar at
    // every tenth. It can be read here because no key follows to take it away.
    EXPECT_EQ(screenRowText(24, 1, 20), "----+----|----+----|");
    EXPECT_EQ(screenRowText(24, 70, 79), "|----+----");

    loadConferenceIndex(packetSession(), 0);
    // Esc closes only the ruler, and formatted replies stay switched on.
    script.queueKeys({KEY_ALT_F, KEY_ESC});
    runUntilIdle(runReader);
    EXPECT_EQ(config().formattedReply, 1);
    EXPECT_EQ(screenRowText(24), std::string(80, ' '));  // the ruler is gone again
}

// A member of a ZIP archive as unzip gives it.
std::string unzipped(const std::string& archive, const std::string& member) {
    // With -p unzip writes the member to its output, and its messages are dropped. A missing
    // archive or member, or a pipe that cannot be opened, gives an empty string, so the comparison
    // with the expected bytes fails.
    std::string command = "unzip -p '" + archive + "' " + member + " 2>/dev/null";
    std::string bytes;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) bytes.append(buffer, got);
        pclose(pipe);
    }
    return bytes;
}

// Under "At Close" F10 packs only the replies; Alt-F10 also writes the
// marked MESSAGES.DAT back into the packet file.
TEST_F(ReaderCommandsTest, F10SavesRepliesAndAltF10UpdatesThePacket) {
    std::string downloads = fixture::makeTempDir("brx-reader-dl");
    std::string replies = fixture::makeTempDir("brx-reader-rep");
    fixture::Packet described = packetWithMessages(2);
    // The packet also has to exist as an archive in the download directory, because Alt-F10
    // updates that file while the reader works on the unpacked copy.
    ASSERT_TRUE(fixture::buildPacket(described, 1, downloads + "/FIXTURE.QWK"));
    usePacket(described);
    // The configuration keeps the work directory in two parts, the area with its closing slash and
    // the name alone. For /tmp/x/work these are /tmp/x/ and work.
    size_t slash = workDir.rfind('/');
    snprintf(config().workArea, sizeof config().workArea, "%s", workDir.substr(0, slash + 1).c_str());
    snprintf(config().workDirName, sizeof config().workDirName, "%s", workDir.substr(slash + 1).c_str());
    snprintf(config().replyArea, sizeof config().replyArea, "%s/", replies.c_str());
    config().compression = 1;
    config().updateMode = 1;
    snprintf(packetInfo().packetDir, sizeof packetInfo().packetDir, "%s/", downloads.c_str());
    snprintf(packetInfo().packetName, sizeof packetInfo().packetName, "FIXTURE.QWK");
    // The archive's bytes before any command, to prove that F10 leaves it alone down to the last
    // byte.
    std::string packed = fixture::readFile(downloads + "/FIXTURE.QWK");

    // A reply waits in the work directory: F10 packs it, and only it.
    std::string repliesText = fixture::replyMsg("FIXTURE", {fixture::Reply{}});
    ASSERT_TRUE(fixture::writeFile(workDir + "/FIXTURE.MSG", repliesText));
    loadConferenceIndex(packetSession(), 0);
    // Esc ends the reader, so runReader returns by itself and is called directly.
    script.queueKeys({KEY_F10, KEY_ESC});
    runReader();
    EXPECT_EQ(fixture::readFile(downloads + "/FIXTURE.QWK"), packed);
    // The reply packet goes to the reply directory under the board's id, and its member must equal
    // the waiting file byte for byte.
    EXPECT_EQ(unzipped(replies + "/FIXTURE.REP", "FIXTURE.MSG"), repliesText);
    EXPECT_EQ(fixture::readFile(workDir + "/FIXTURE.MSG"), repliesText) << "the packet stays open with its replies";

    loadConferenceIndex(packetSession(), 0);
    script.queueKeys({KEY_ALT_F10, KEY_ESC});
    runReader();
    std::string unpacked = unzipped(downloads + "/FIXTURE.QWK", "MESSAGES.DAT");
    EXPECT_EQ(unpacked, messagesDat());
    // Equality alone would also hold if neither copy had been marked, so one changed byte of the
    // first header is checked by its value.
    EXPECT_EQ(static_cast<uint8_t>(unpacked[headerOffset(0) + 125]), 0xEB);
    fixture::removeAll(downloads);
    fixture::removeAll(replies);
}

}  // namespace
