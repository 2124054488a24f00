// Loading a conference's index and a message's lines, and the read marks
// they leave in MESSAGES.DAT.
#include <sys/mount.h>
#include <sys/stat.h>

#include "qwk/message_index.h"
#include "qwk/screens/session_access.h"
#include "reader/reader_test.h"

using namespace brindlex;

namespace {

using MessageIndexTest = ReaderTest;

// Sizes run from a single message up to 1200, with 400 and 401 side by side, so a limit or an
// off-by-one around 400 would show as a wrong count or a wrong last entry.
TEST_F(MessageIndexTest, HoldsEveryMessage) {
    for (int total : {1, 400, 401, 1200}) {
        usePacket(packetWithMessages(total));
        loadConferenceIndex(packetSession(), 0);
        ASSERT_EQ(messagesIndexed(messageIndex()), total) << total;
        // The last entry is the one compared because it goes wrong first if a record is skipped or
        // read twice on the way.
        EXPECT_EQ(messageIndex().entries[total - 1].block, fixture::headerBlocks(packet).back()) << total;
    }
    // The packet of the last turn, with 1200 messages, is still open here. Entry 399 is its 400th
    // message, so this looks at the middle of a long index and not only at its end.
    EXPECT_EQ(fixture::headerBlocks(packet)[399], messageIndex().entries[399].block);
}

// The conference's number picks the index member, while loadConferenceIndex takes the conference's
// position in the packet's list. That position is 0 for all three numbers, and it is also what the
// loaded index reports as its conference.
TEST_F(MessageIndexTest, ReadsTheIndexNamedByTheConferenceNumber) {
    // One digit, three digits and four: 1000 no longer fits a name padded to three digits.
    for (int number : {7, 999, 1000}) {
        usePacket(packetWithMessages(2, number));
        loadConferenceIndex(packetSession(), 0);
        EXPECT_EQ(messagesIndexed(messageIndex()), 2) << number;
        EXPECT_EQ(messageIndex().conference, 0);
    }
}

TEST_F(MessageIndexTest, FindsLowerCaseMemberNames) {
    fixture::Packet lower = packetWithMessages(3);
    lower.nameCase = fixture::NameCase::Lower;
    usePacket(lower);
    loadConferenceIndex(packetSession(), 0);
    EXPECT_EQ(messagesIndexed(messageIndex()), 3);
}

// A line is 67 characters: the read mark in column 0, the number right-aligned up to column 4, 20
// characters of author from column 6, 25 of subject from column 27, the date from column 53, and
// the reply and deletion marks in columns 64 and 65. Columns are counted from 0.
TEST_F(MessageIndexTest, BuildsTheGoToLineWithItsMarks) {
    fixture::Packet described = packetWithMessages(3);
    // Longer than the author column: the name is cut after 20 characters, at "A VERY LONG AUTHOR
    // N". The 25 characters of the subject just fit.
    described.messages[0].from = "A VERY LONG AUTHOR NAME INDEED";
    described.messages[0].subject = "Twenty-five characters!!!";
    described.messages[0].date = "12-24-94";
    usePacket(described);
    // The marks go into the file before the index is loaded, since gotoLine shows what the load
    // read. '^' comes back as r alone and '~' as both r and d.
    markShownInFile(1, '^');
    markShownInFile(2, '~');
    loadConferenceIndex(packetSession(), 0);
    EXPECT_EQ(gotoLine(packetSession(), 0), "    1 A VERY LONG AUTHOR N Twenty-five characters!!! 12-24-94      ");
    EXPECT_EQ(gotoLine(packetSession(), 0).size(), 67u);
    EXPECT_EQ(gotoLine(packetSession(), 1).substr(0, 6), "*   2 ");
    EXPECT_EQ(gotoLine(packetSession(), 1).substr(64), "r  ");
    EXPECT_EQ(gotoLine(packetSession(), 2).substr(64), "rd ");
}

// A board's message numbers in bytes 125-126, whatever their value, mark
// nothing; the marks this program writes there are read back, those an
// earlier version of it left in an updated packet too.
TEST_F(MessageIndexTest, MarksAreReadOnlyWhereThisProgramWroteThem) {
    // The status byte decides whether bytes 125 and 126 count as marks. The number is stored low
    // byte first, so 24299, which is 0x5EEB, puts 0xEB and '^' there, the very bytes of a message
    // read and replied to. With the unread status ' ' it marks nothing; with '-' the same two
    // bytes give "*r ".
    struct Case {
        const char* what;
        char status;
        std::string bytes;  // 125 and 126
        const char* marks;  // Go To columns 0, 64 and 65
    } cases[] = {
        {"a board's 235", ' ', "\xEB\x00", "   "},
        {"a board's 24299", ' ', "\xEB^", "   "},
        {"a board's 24811", '+', "\xEB`", "   "},
        {"a board's 32491", ' ', "\xEB~", "   "},
        {"a board's 94", ' ', "^\x00", "   "},
        {"shown", '-', "\xEB\x00", "*  "},
        {"shown and replied", '-', "\xEB^", "*r "},
        {"shown, private, deleted", '*', "\xEB`", "* d"},
        {"an earlier version's read mark beside a board's byte", '-', "\xEB\x12", "*  "},
    };
    // One message for each case, so message i carries case i and a single load checks them all.
    fixture::Packet described = packetWithMessages(int(std::size(cases)));
    described.boardNumbers = true;
    usePacket(described);
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The status is the first byte of the header block; the bytes under test lie 125 further
        // on in the same block.
        patchMessages(headerOffset(int(i)), std::string(1, cases[i].status));
        patchMessages(headerOffset(int(i)) + 125, cases[i].bytes);
    }
    loadConferenceIndex(packetSession(), 0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::string line = gotoLine(packetSession(), int(i));
        // The three mark columns are joined into one string, so that a mark missing in one column
        // and a wrong one in another show up in a single comparison.
        EXPECT_EQ(std::string() + line[0] + line.substr(64, 2), cases[i].marks) << cases[i].what;
    }
}

// Showing a fresh message makes bytes 125-126 the program's own: a board's
// number there is never read back as a reply or deletion mark.
TEST_F(MessageIndexTest, ShowingAFreshMessageTakesOverItsBoardNumber) {
    // Both messages start unread with numbers that look like this program's marks. Only the first
    // is shown, so the second proves that its neighbour's bytes stay as the board wrote them.
    fixture::Packet described = packetWithMessages(2);
    described.boardNumbers = true;
    described.messages[0].number = 0x5EEB;  // the read and replied marks' bytes
    described.messages[1].number = 0x60EB;
    usePacket(described);
    loadConferenceIndex(packetSession(), 0);
    char label[STATUS_LABEL_BYTES];
    // The label is taken before the lines are loaded, while the message still counts as unread.
    markShown(messageIndex(), 0, label);
    EXPECT_STREQ(label, " Public unread ");
    loadMessageLines(packetSession(), 0);
    // The length is given because the expected text holds a NUL. Byte 126 has gone from 0x5E to 0:
    // had only the read mark been written, the high byte of the board's number would now pass for
    // a reply mark.
    EXPECT_EQ(messagesDat().substr(size_t(headerOffset(0)) + 125, 2), std::string("\xEB\x00", 2));
    EXPECT_EQ(messagesDat().substr(size_t(headerOffset(1)) + 125, 2), "\xEB`") << "not shown: untouched";
    // A real reply mark, written after the takeover, must still be recognised. The index is loaded
    // again so that the marks come from the file and not from the entries in memory.
    writeHeaderByte(packetSession(), fixture::headerBlocks(packet)[0], REPLY_MARK_OFFSET, REPLY_MARK_REPLIED);
    loadConferenceIndex(packetSession(), 0);
    EXPECT_EQ(gotoLine(packetSession(), 0)[0], '*');
    EXPECT_EQ(gotoLine(packetSession(), 0).substr(64, 2), "r ");
    // The status of the second message is still unread, so 0xEB and '`' in its header remain a
    // number and give neither a read nor a deletion mark.
    EXPECT_EQ(gotoLine(packetSession(), 1)[0], ' ');
    EXPECT_EQ(gotoLine(packetSession(), 1).substr(64, 2), "  ");
}

TEST_F(MessageIndexTest, EmptyOrUnreadableIndexLeavesNothingLoaded) {
    fixture::Packet described = packetWithMessages(2);
    // A second conference without messages, at position 1 of the list.
    described.conferences.push_back({2, "Empty"});
    usePacket(described);
    loadConferenceIndex(packetSession(), 1);
    EXPECT_EQ(messagesIndexed(messageIndex()), 0);
    // A directory takes the place of the index: the name is there, but reading it as a file fails,
    // even for root. The relative name works because the test runs inside the work directory.
    std::remove("001.NDX");
    ASSERT_EQ(mkdir("001.NDX", 0700), 0);
    loadConferenceIndex(packetSession(), 0);
    EXPECT_EQ(messagesIndexed(messageIndex()), 0);
}

TEST_F(MessageIndexTest, IndexShorterThanItsCountGivesTheRecordsItHolds) {
    usePacket(packetWithMessages(3));
    // The count claims nine messages while the index holds three records. The records that can be
    // read set the number of entries, so none of the six others may appear as an empty entry.
    openPacketState().conferences[0].messageCount = 9;
    loadConferenceIndex(packetSession(), 0);
    EXPECT_EQ(messagesIndexed(messageIndex()), 3);
}

// Records that lead nowhere are left out: past the end of MESSAGES.DAT, the
// opening block, the middle of another message.
TEST_F(MessageIndexTest, LeavesOutRecordsThatDoNotLeadToAHeader) {
    // Blocks are 128 bytes and counted from 1, with the opening block as number 1. The first
    // header is block 2, its text of 301 bytes with the line end fills blocks 3 to 5, and the
    // second header is block 6.
    fixture::Packet described = packetWithMessages(2);
    described.messages[0].lines = {std::string(300, 'x')};  // a header and three text blocks
    usePacket(described);
    uint32_t first = fixture::headerBlocks(packet)[0];
    uint32_t second = fixture::headerBlocks(packet)[1];
    // Good records stand first and last with the three bad ones between them, so the load has to
    // go on after a bad record instead of stopping there.
    std::string index = fixture::ndxRecord(first, 1) + fixture::ndxRecord(999999, 1) + fixture::ndxRecord(1, 1) +
                        fixture::ndxRecord(first + 1, 1) + fixture::ndxRecord(second, 1);
    fixture::writeFile(workDir + "/001.NDX", index);
    // The count matches the five records now in the index, so the two entries left are the result
    // of the checks and not of a count that ends too early.
    openPacketState().conferences[0].messageCount = 5;
    loadConferenceIndex(packetSession(), 0);
    ASSERT_EQ(messagesIndexed(messageIndex()), 2);
    EXPECT_EQ(messageIndex().entries[0].block, first);
    EXPECT_EQ(messageIndex().entries[1].block, second);
    // The second message is listed as 2 although its record is the fifth: records left out leave
    // no gaps in the numbers.
    EXPECT_EQ(gotoLine(packetSession(), 1).substr(2, 3), "  2");
}

// A MESSAGES.DAT too short for its opening block leaves every record
// without a header: nothing is listed and nothing is written.
TEST_F(MessageIndexTest, MessagesFileShorterThanOneBlockListsNothing) {
    // 0 and 100 bytes do not fill the opening block. 200 bytes hold it and 72 bytes of the first
    // header, which is still no whole header.
    for (size_t size : {size_t(0), size_t(100), size_t(200)}) {
        SCOPED_TRACE(size);
        usePacket(packetWithMessages(2));
        std::string cut = messagesDat().substr(0, size);
        fixture::writeFile(workDir + "/MESSAGES.DAT", cut);
        loadConferenceIndex(packetSession(), 0);
        EXPECT_EQ(messagesIndexed(messageIndex()), 0);
        EXPECT_EQ(messagesDat(), cut);
    }
}

// With no conference listed, personalSlot is 0 even though the packet has a personal index.
// Loading position 0 must then cope with a list that has no such entry.
TEST_F(MessageIndexTest, NoPersonalConferenceWithoutListedConferences) {
    fixture::Packet described;
    described.personalIndex = true;
    usePacket(described);
    EXPECT_EQ(packetInfo().personalSlot, 0);
    loadConferenceIndex(packetSession(), 0);
    EXPECT_EQ(messagesIndexed(messageIndex()), 0);
}

// The personal index has its own positions: messages 1 and 3 of the packet become entries 0 and 1,
// and each entry still leads to the message's own header in MESSAGES.DAT.
TEST_F(MessageIndexTest, LoadsThePersonalIndex) {
    fixture::Packet described = packetWithMessages(4);
    described.messages[1].personal = true;
    described.messages[3].personal = true;
    usePacket(described);
    loadConferenceIndex(packetSession(), packetInfo().personalSlot);
    ASSERT_EQ(messagesIndexed(messageIndex()), 2);
    EXPECT_EQ(messageIndex().entries[1].block, fixture::headerBlocks(packet)[3]);
}

// The label tells the state before the showing, while the entry's status moves to its read form:
// '+' gives "Private unread" and becomes '*'. Forms already read stay as they are, and '~' and NUL
// are treated as public unread. The labels are padded to 15 characters, so a shorter one covers a
// longer one on the screen.
TEST_F(MessageIndexTest, StatusLabelsAndReadForms) {
    struct Case {
        char before;
        const char* label;
        char after;
    } cases[] = {{' ', " Public unread ", '-'}, {'-', " Public read   ", '-'}, {'+', " Private unread", '*'},
                 {'*', " Private read  ", '*'}, {'~', " Public unread ", '-'}, {'\0', " Public unread ", '-'}};
    usePacket(packetWithMessages(1));
    loadConferenceIndex(packetSession(), 0);
    for (const Case& c : cases) {
        // The status is set in the loaded entry, so one packet serves all the cases.
        messageIndex().entries[0].status = c.before;
        char label[STATUS_LABEL_BYTES];
        markShown(messageIndex(), 0, label);
        EXPECT_STREQ(label, c.label) << int(c.before);
        EXPECT_EQ(messageIndex().entries[0].status, c.after) << int(c.before);
    }
}

// The body holds the lines as they are put into the packet; expected holds them as the reader
// splits them.
struct LinesCase {
    const char* what;
    std::vector<std::string> body;
    std::vector<std::string> expected;
};

TEST_F(MessageIndexTest, SplitsTextIntoLines) {
    // A line is cut every 80 characters, so 100 become 80 and 20. A line end right after the 80th
    // character closes that line and adds no empty one. Blank lines go only from the end of the
    // text, and a text of nothing but blank lines keeps one, so it never comes out with no line at
    // all.
    const LinesCase cases[] = {
        {"trailing blank lines trimmed", {"ABC"}, {"ABC"}},
        {"hard cut at 80", {std::string(100, 'p')}, {std::string(80, 'p'), std::string(20, 'p')}},
        {"exactly 80 then a line end", {std::string(80, 'e'), "next"}, {std::string(80, 'e'), "next"}},
        {"only blank lines keep the first", {"", "   ", ""}, {""}},
        {"inner blank lines stay", {"one", "", "two"}, {"one", "", "two"}},
        {"bytes kept as stored", {"tab\there \x1B[2J \x0D\x0A"}, {"tab\there \x1B[2J \x0D\x0A"}},
        {"a NUL ends what a line shows", {std::string("shown\0hidden", 12), "next"}, {"shown", "next"}},
    };
    for (const LinesCase& c : cases) {
        fixture::Packet described = packetWithMessages(1);
        described.messages[0].lines = c.body;
        usePacket(described);
        loadConferenceIndex(packetSession(), 0);
        loadMessageLines(packetSession(), 0);
        const MessageLines& lines = messageLines();
        // The count is asserted first, so the loop below asks only for lines that exist.
        ASSERT_EQ(lines.lineCount, static_cast<int>(c.expected.size())) << c.what;
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(messageLine(lines, static_cast<int>(i)), c.expected[i]) << c.what;
    }
}

// A million lines, or one line of 10 MB: every line is there, in one
// string for the text however many lines it has.
TEST_F(MessageIndexTest, KeepsEveryLine) {
    fixture::Packet described = packetWithMessages(2);
    described.messages[0].lines.clear();
    for (int i = 0; i < 1000000; ++i) described.messages[0].lines.push_back("line " + std::to_string(i));
    // 10 MB is 10485760 bytes, which cut at 80 makes exactly 131072 lines. The last of them is
    // therefore full, as the final check expects.
    described.messages[1].lines = {std::string(10 * 1024 * 1024, 'w')};
    usePacket(described);
    loadConferenceIndex(packetSession(), 0);
    loadMessageLines(packetSession(), 0);
    ASSERT_EQ(messageLines().lineCount, 1000000);
    EXPECT_EQ(messageLine(messageLines(), 999999), "line 999999");
    // Loading the lines has also written the read mark. The cast is needed because a plain char
    // may be signed, and 0xEB would then compare as a negative number.
    EXPECT_EQ(static_cast<uint8_t>(messagesDat()[headerOffset(0) + 125]), 0xEB);
    loadMessageLines(packetSession(), 1);
    ASSERT_EQ(messageLines().lineCount, 10 * 1024 * 1024 / MESSAGE_LINE_WIDTH);
    EXPECT_EQ(messageLine(messageLines(), messageLines().lineCount - 1), std::string(MESSAGE_LINE_WIDTH, 'w'));
}

// Showing writes the read form of the status and the read mark, and no
// other byte of the file: whether both, one or neither of them is there
// already, and when a message is shown again.
TEST_F(MessageIndexTest, WritesOnlyTheReadMarks) {
    fixture::Packet described = packetWithMessages(4);
    described.messages[1].isPrivate = true;
    usePacket(described);
    // Message 2 starts with the read mark alone and message 3 with the read status alone; 0 and 1
    // have neither, and 1 is private.
    patchMessages(headerOffset(2) + 125, "\xEB");
    patchMessages(headerOffset(3), "-");
    std::string before = messagesDat();
    loadConferenceIndex(packetSession(), 0);
    // The last turn shows message 0 again, now with both bytes in place, and must change nothing.
    for (int position : {0, 1, 2, 3, 0}) {
        char label[STATUS_LABEL_BYTES];
        markShown(messageIndex(), position, label);
        loadMessageLines(packetSession(), position);
        EXPECT_EQ(gotoLine(packetSession(), position)[0], '*');
    }
    std::string after = messagesDat();
    ASSERT_EQ(after.size(), before.size());
    // The expected file is the old one with two bytes set in each header, so comparing the whole
    // files finds any stray write.
    std::string expected = before;
    const char status[] = {'-', '*', '-', '-'};
    for (int message = 0; message < 4; ++message) {
        expected[headerOffset(message)] = status[message];
        expected[headerOffset(message) + 125] = '\xEB';
    }
    EXPECT_EQ(after, expected);
}

TEST_F(MessageIndexTest, BlockCountsThatLieStayInsideTheFile) {
    // The count is a text field of six characters at offset 116 of the header, and it includes the
    // header block. 1, 0, a negative number and blanks all leave no text. 999999 is cut at the end
    // of the file, and as this is the last message, its own two lines are what remains.
    struct Case {
        const char* blockCount;
        int lines;
    } cases[] = {{"1     ", 0}, {"0     ", 0}, {"-5    ", 0}, {"999999", 2}, {"      ", 0}};
    for (const Case& c : cases) {
        fixture::Packet described = packetWithMessages(2);
        described.messages[1].lines = {"last", "message"};
        usePacket(described);
        patchMessages(headerOffset(1) + 116, c.blockCount);
        std::string before = messagesDat();
        loadConferenceIndex(packetSession(), 0);
        ASSERT_EQ(messagesIndexed(messageIndex()), 2) << c.blockCount;
        loadMessageLines(packetSession(), 1);
        EXPECT_EQ(messageLines().lineCount, c.lines) << c.blockCount;
        std::string after = messagesDat();
        EXPECT_EQ(after.size(), before.size());
        // A message without text still counts as shown, so its mark is written, inside the header
        // and without making the file longer.
        EXPECT_EQ(static_cast<uint8_t>(after[headerOffset(1) + 125]), 0xEB) << c.blockCount;
    }
}

TEST_F(MessageIndexTest, ReadOnlyMessagesFileIsStillShown) {
    usePacket(packetWithMessages(1));
    chmod("MESSAGES.DAT", 0444);
    // Root ignores file modes: there the work directory becomes a read-only
    // bind of itself, entered again so that relative names go through it.
    bool bound = false;
    if (geteuid() == 0) {
        ASSERT_EQ(mount(workDir.c_str(), workDir.c_str(), nullptr, MS_BIND, nullptr), 0) << "no bind mount";
        bound = true;
        // A bind mount ignores the read-only flag when it is first made; it takes a remount to set
        // it.
        ASSERT_EQ(mount(nullptr, workDir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0);
        ASSERT_EQ(chdir(workDir.c_str()), 0);
    }
    std::string before = messagesDat();
    loadConferenceIndex(packetSession(), 0);
    loadMessageLines(packetSession(), 0);
    // The probe checks that writing is really refused, and it has to run before the mount is
    // undone.
    FILE* probe = std::fopen("MESSAGES.DAT", "r+b");
    bool unwritable = probe == nullptr;
    if (probe) std::fclose(probe);
    // The mount goes before the assertions, because a failed ASSERT leaves the test at once and
    // would leave the directory mounted. It is detached lazily, as the process still stands in it.
    if (bound) {
        umount2(workDir.c_str(), MNT_DETACH);
        EXPECT_EQ(chdir(workDir.c_str()), 0);
    }
    ASSERT_TRUE(unwritable);
    EXPECT_EQ(messageLines().lineCount, 1);
    EXPECT_EQ(messagesDat(), before);
    // The file could not take the mark, but the entry in memory has it, so the message shows as
    // read for as long as this index is loaded.
    EXPECT_EQ(messageIndex().entries[0].readMark, 0xEB);
    EXPECT_EQ(gotoLine(packetSession(), 0)[0], '*');
}

}  // namespace
