// Find, the found list, F3 and the thread list on the reader screen.
#include <string>
#include <vector>

#include "qwk/packet_links.h"
#include "qwk/packet_search.h"
#include "qwk/screens/conference_pick.h"
#include "qwk/screens/search_progress.h"
#include "qwk/screens/session_access.h"
#include "reader/conference_list.h"
#include "reader/find.h"
#include "reader/thread_list.h"
#include "reader/reader_screen.h"
#include "reader_test.h"
#include "ui/keys.h"

using namespace brindlex;

namespace {

// The last search and the conference links outlive a single run of the reader, so both are cleared
// before and after every test. Otherwise F3 could go on with the text of an earlier test, or a
// thread could be built from the links of another packet.
struct FindTest : ReaderTest {
    void SetUp() override {
        // The base sets up first and, in TearDown, is taken down last, so the session still stands
        // whenever the two forget calls reach into it.
        ReaderTest::SetUp();
        forgetLastSearch(lastSearch());
        forgetConferenceLinks(packetModel().links);
    }
    void TearDown() override {
        forgetLastSearch(lastSearch());
        forgetConferenceLinks(packetModel().links);
        ReaderTest::TearDown();
    }
    // F2, the text and Enter; from the reader also the choice of where.
    void queueFind(const std::string& text, int where = 0) {
        // The value of where is the 1-based row of the "Look in" list: 1 is the whole packet, 2
        // the conference being read. The default 0 stops after the text, for the conference list,
        // which does not ask where to look.
        script.queueKey(KEY_F2);
        script.queueText(text);
        script.queueKey(KEY_ENTER);
        if (where == 0) return;
        // The list opens on its first row, so row n needs n - 1 presses of Down: none for 1, one
        // for 2.
        for (int i = 1; i < where; ++i) script.queueKey(KEY_DOWN);
        script.queueKey(KEY_ENTER);
    }
};

fixture::Message message(int conference, int number, const std::string& subject, std::initializer_list<std::string> lines,
                         const std::string& ref = "") {
    // Sender and addressee keep the fixture's defaults, which is why the expected rows below name
    // SYSOP. An empty ref means the message answers nothing by number.
    fixture::Message m;
    m.conference = conference;
    m.number = number;
    m.subject = subject;
    m.lines = lines;
    m.refNumber = ref;
    return m;
}

// "dinner" in three messages of two conferences, and hidden in a kludge
// line of a fourth.
fixture::Packet dinnerPacket() {
    fixture::Packet packet;
    // loadConferenceIndex and the found entries count conferences from 0 in this order, so General
    // (number 1) is index 0 and Tech (number 2) is index 1.
    packet.conferences = {{1, "General"}, {2, "Tech"}};
    packet.messages = {
        message(1, 101, "Plans", {"Shall we have dinner?"}),
        message(2, 102, "Other", {"Nothing to see."}),
        message(1, 103, "Re: Plans", {"Yes, at eight.", "Dinner at eight it is."}, "101"),
        message(2, 104, "Party", {"After DINNER we dance."}),
        message(1, 105, "Quiet", {"@MSGID: dinner 1", "nothing here"}),
    };
    return packet;
}

// The cells of the row that carry the highlight, as a text.
std::string highlighted(int row) {
    // Matching cells are joined without regard to gaps, so two separate hits in one row would come
    // out as one run of text. A row without a highlight gives an empty string, and a highlight
    // that is one cell too wide or too narrow fails the comparison.
    std::string cells;
    for (int column = 1; column <= 80; ++column)
        if (getCell(column, row).attribute == static_cast<uint8_t>(colorScheme().blackOnGray))
            cells += static_cast<char>(getCell(column, row).character);
    return cells;
}

TEST_F(FindTest, TheDialogAsksForTheTextAndFromTheReaderWhereToLook) {
    usePacket(dinnerPacket());
    loadConferenceIndex(packetSession(), 0);
    // No Enter follows the text, so the keys run out while the dialog is still open and its input
    // line can be read from the screen.
    script.queueKey(KEY_F2);
    script.queueText("din");
    runUntilIdle(runReader);
    EXPECT_EQ(screenRowText(9, 12, 26), "   Find : din  ");
    script.queueKey(KEY_F2);
    script.queueText("din");
    script.queueKey(KEY_ENTER);
    runUntilIdle(runReader);
    // \xB3 is the vertical box line of code page 437. The list's left border stands at column 21
    // in both rows, directly after the nine characters of the label that starts at column 12.
    EXPECT_EQ(screenRowText(11, 12, 46), "Look in :\xB3 The whole packet        ");
    EXPECT_EQ(screenRowText(12, 21, 50), "\xB3 This conference: General    ");
}

TEST_F(FindTest, TheFoundListHoldsEachMessageOnceWithItsConference) {
    usePacket(dinnerPacket());
    loadConferenceIndex(packetSession(), 0);
    // Five messages give three hits: 102 lacks the word, and 105 has it only in its @MSGID line,
    // which the reader does not show.
    queueFind("dinner", 1);
    runUntilIdle(runReader);
    EXPECT_NE(screenRowText(7).find("3 found: dinner"), std::string::npos) << screenRowText(7);
    EXPECT_EQ(screenRowText(8, 6, 74), foundLine({0, 0, 101, "SYSOP", "Plans"}));
    // foundLine builds the expected row with the program's own code, so this literal check is what
    // pins the conference name to the first fifteen columns.
    EXPECT_EQ(screenRowText(8, 6, 20), "General        ");
    EXPECT_EQ(screenRowText(9, 6, 74), foundLine({0, 0, 103, "SYSOP", "Re: Plans"}));
    EXPECT_EQ(screenRowText(10, 6, 74), foundLine({0, 1, 104, "SYSOP", "Party"}));
    // The row below the last hit must be blank over the whole list width, columns 6 to 74, which
    // is 69 cells.
    EXPECT_EQ(screenRowText(11, 6, 74), std::string(69, ' '));
}

TEST_F(FindTest, EnterOpensTheMessageWithTheTextPickedOutAndF3GoesOn) {
    // After Enter on the last found (Party, in Tech): F3 goes on from the
    // last to the first once, then says so, and the next F3 starts again.
    const struct {
        // Pressed after the found message has been opened, so an empty list checks that message
        // itself.
        std::vector<uint16_t> keys;
        const char* number;
        const char* conference;
        // The text starts at row 7, so a hit in the second body line, as in 103, is expected at
        // row 8.
        int row;
        // Spelled as in the message and not as typed: the search ignores case, but the highlight
        // must leave the letters alone. The last case walks 104, 101, 103, 104, then gets the
        // notice, closes it with Enter, and the sixth key brings 101 again.
        const char* picked;
    } cases[] = {
        {{}, "104", "Tech   ", 7, "DINNER"},
        {{KEY_F3}, "101", "General", 7, "dinner"},
        {{KEY_F3, KEY_F3}, "103", "General", 8, "Dinner"},
        {{KEY_F3, KEY_F3, KEY_F3}, "104", "Tech   ", 7, "DINNER"},
        {{KEY_F3, KEY_F3, KEY_F3, KEY_F3, KEY_ENTER, KEY_F3}, "101", "General", 7, "dinner"},
    };
    usePacket(dinnerPacket());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys.size());
        // The search of the case before would otherwise still be there, along with how far F3 had
        // come in it.
        forgetLastSearch(lastSearch());
        loadConferenceIndex(packetSession(), 0);
        queueFind("dinner", 1);
        // Two presses of Down go from the first hit to the third, message 104 in Tech, although
        // the reader was started in General.
        script.queueKeys({KEY_DOWN, KEY_DOWN, KEY_ENTER});
        for (uint16_t key : c.keys) script.queueKey(key);
        runUntilIdle(runReader);
        EXPECT_EQ(screenRowText(3, 71, 73), c.number);
        EXPECT_EQ(screenRowText(1, 39, 45), c.conference);
        EXPECT_EQ(highlighted(c.row), c.picked);
    }
    forgetLastSearch(lastSearch());
    loadConferenceIndex(packetSession(), 0);
    queueFind("dinner", 1);
    // The fourth F3 is the last key, so its notice is still on the screen when the dump is taken.
    script.queueKeys({KEY_DOWN, KEY_DOWN, KEY_ENTER, KEY_F3, KEY_F3, KEY_F3, KEY_F3});
    runUntilIdle(runReader);
    EXPECT_NE(screenDump().find("No more messages show \"dinner\""), std::string::npos) << screenDump();
}

TEST_F(FindTest, TheConferenceBeingReadOnlyAndEscLeavesTheReaderAsItWas) {
    usePacket(dinnerPacket());
    loadConferenceIndex(packetSession(), 1);  // Tech
    // Tech holds 102 and 104 and only 104 has the word, so one row is filled and row 9 stays
    // blank.
    queueFind("dinner", 2);
    runUntilIdle(runReader);
    EXPECT_NE(screenRowText(7).find("1 found: dinner"), std::string::npos) << screenRowText(7);
    EXPECT_EQ(screenRowText(9, 6, 74), std::string(69, ' '));
    queueFind("dinner", 2);
    script.queueKey(KEY_ESC);
    runUntilIdle(runReader);
    // 102 is the first message of Tech, where the reader stood before the search. Leaving the list
    // with Esc must not move it to the hit.
    EXPECT_EQ(screenRowText(3, 71, 73), "102");
    EXPECT_EQ(screenRowText(7, 1, 15), "Nothing to see.");
}

TEST_F(FindTest, NothingFoundIsToldAndF3WithoutASearchToo) {
    usePacket(dinnerPacket());
    loadConferenceIndex(packetSession(), 0);
    queueFind("lunch", 1);
    runUntilIdle(runReader);
    EXPECT_NE(screenDump().find("No message shows \"lunch\"."), std::string::npos) << screenDump();
    // F3 has to meet an empty last search here, so the one for "lunch" is dropped first.
    forgetLastSearch(lastSearch());
    script.queueKeys({KEY_ENTER, KEY_F3});
    runUntilIdle(runReader);
    EXPECT_NE(screenDump().find("There is no search to go on with"), std::string::npos) << screenDump();
}

TEST_F(FindTest, F2InTheConferenceListSearchesThePacketAndComesBackToTheList) {
    usePacket(dinnerPacket());
    // readQwkMail starts in the conference list, where F2 asks only for the text, so where keeps
    // its default and no conference index is loaded beforehand.
    queueFind("dinner");
    script.queueKeys({KEY_ENTER});  // the first found, in the reader
    runUntilIdle(readQwkMail);
    EXPECT_EQ(screenRowText(3, 71, 73), "101");
    EXPECT_EQ(highlighted(7), "dinner");
    queueFind("dinner");
    script.queueKeys({KEY_ENTER, KEY_ESC});  // the reader, back to the found list
    runUntilIdle(readQwkMail);
    EXPECT_NE(screenRowText(7).find("3 found: dinner"), std::string::npos) << screenRowText(7);
    queueFind("dinner");
    // Each Esc goes back one level: from the reader to the found list, then from that list to the
    // conferences.
    script.queueKeys({KEY_ENTER, KEY_ESC, KEY_ESC});  // the found list, back to the conferences
    runUntilIdle(readQwkMail);
    EXPECT_NE(screenDump().find("Choose Conference"), std::string::npos) << screenDump();
}

TEST_F(FindTest, AFoundMessageOpensAtThePageThatShowsTheText) {
    // Pages overlap by one line: the second shows lines 18 to 35, the third
    // from line 35 on (counted from 1).
    const struct {
        int line;
        int firstShown;
    } cases[] = {{5, 1}, {18, 1}, {19, 18}, {30, 18}, {36, 35}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        fixture::Message long_ = message(1, 7, "Long", {});
        // The needle takes the place of its "line N" text, so no case may have the needle in the
        // first shown line, which is compared with that text below.
        for (int i = 1; i <= 45; ++i) long_.lines.push_back(i == c.line ? "the needle is here" : "line " + std::to_string(i));
        fixture::Packet described;
        described.conferences = {{1, "General"}};
        described.messages = {long_};
        usePacket(described);
        forgetLastSearch(lastSearch());
        loadConferenceIndex(packetSession(), 0);
        queueFind("needle", 1);
        script.queueKey(KEY_ENTER);
        runUntilIdle(runReader);
        const std::string first = "line " + std::to_string(c.firstShown) + " ";
        EXPECT_EQ(screenRowText(7, 1, static_cast<int>(first.size())), first);
        EXPECT_EQ(highlighted(7 + c.line - c.firstShown), "needle");
    }
}

TEST_F(FindTest, EscStopsALongSearchKeepingWhatItFound) {
    fixture::Packet described;
    described.conferences = {{1, "General"}};
    // Every message contains "word", so the number of hits equals the number of messages looked
    // at, which shows exactly where the search stopped.
    for (int i = 0; i < 40; ++i) described.messages.push_back(message(1, i + 1, "Subject", {"word " + std::to_string(i)}));
    usePacket(described);
    // Steps of one message each: the window shows after the first, and an
    // Esc typed then stops the search there.
    PacketSearch search = startPacketSearch(packetSession(), "word", -1);
    script.pressKeyNow(KEY_ESC);
    // False means stopped by the user. The one hit made before the Esc stays in search.found,
    // while searchTotal still counts all 40 messages to be looked at.
    EXPECT_FALSE(runSearchWithProgress(search, 1));
    EXPECT_EQ(search.found.size(), 1u);
    EXPECT_EQ(searchTotal(search), 40u);
    // Without an Esc it runs to the end; the window is gone.
    std::string before = screenDump();
    search = startPacketSearch(packetSession(), "word", -1);
    EXPECT_TRUE(runSearchWithProgress(search, 1));
    EXPECT_EQ(search.found.size(), 40u);
    // Equal dumps mean the progress window put back what it had covered.
    EXPECT_EQ(screenDump(), before);
}

TEST_F(FindTest, TheThreadListsTheAnsweredMessageAboveTheAnswer) {
    fixture::Packet described;
    described.conferences = {{1, "General"}};
    // The references run 13 to 12 to 10, and 11 stands between them without belonging, so the
    // thread must skip it.
    described.messages = {
        message(1, 10, "Start", {"first"}),
        message(1, 11, "Other", {"other"}),
        message(1, 12, "Re: Start", {"second"}, "10"),
        message(1, 13, "Re: Re: Start", {"third"}, "12"),
    };
    usePacket(described);
    loadConferenceIndex(packetSession(), 0);
    script.queueKeys({KEY_RIGHT, KEY_RIGHT, KEY_F9});  // on message 12
    runUntilIdle(runReader);
    EXPECT_NE(screenRowText(7).find("Thread: 3 messages"), std::string::npos) << screenRowText(7);
    // Each answer moves the name and subject two columns to the right: the name starts 9, 11 and
    // 13 characters into the row.
    EXPECT_EQ(screenRowText(8, 6, 40), "     10  SYSOP                 Star");
    EXPECT_EQ(screenRowText(9, 6, 42), "     12    SYSOP                 Re: ");
    EXPECT_EQ(screenRowText(10, 6, 44), "     13      SYSOP                 Re: ");
    // The shown message is the current row.
    EXPECT_EQ(getCell(10, 9).attribute, static_cast<uint8_t>(colorScheme().white));
    script.queueKeys({KEY_UP, KEY_ENTER});
    runUntilIdle(runReader);
    EXPECT_EQ(screenRowText(3, 71, 72), "10");
}

}  // namespace

namespace {

TEST_F(FindTest, ThreadLinksComeFromHeadersDatThenKludgeLinesAndTakeInAStoredReply) {
    fixture::Packet described;
    described.conferences = {{1, "General"}};
    // No message here carries a reference number, so the thread can come only from the ids: 102
    // names <a@board> in its @REPLY line, and 103 names <b@board> in its In-Reply-To field.
    fixture::Message first = message(1, 101, "Start", {"first"});
    first.headerFields = {{"Message-ID", "<a@board>"}};
    fixture::Message byKludge = message(1, 102, "Re: Start", {"@MSGID: <b@board>", "@REPLY: <a@board>", "second"});
    fixture::Message bySection = message(1, 103, "Re: Re: Start", {"third"});
    bySection.headerFields = {{"In-Reply-To", "<b@board>"}};
    // 104 is put second in the file, so file order and thread order differ and blocks[1] must not
    // turn up in the result.
    described.messages = {first, message(1, 104, "Other", {"x"}), byKludge, bySection};
    usePacket(described);
    // A reply stored to 103: the reply file's first block, then its header.
    QwkHeader reply;
    // Header fields are text padded with blanks, so the whole struct is blanked before the few
    // needed fields are set. The block count of 1 covers the header itself, so this reply has no
    // text.
    std::memset(&reply, ' ', sizeof reply);
    std::memcpy(reply.refNumber, "103", 3);
    std::memcpy(reply.blockCount, "1", 1);
    reply.activeFlag = QWK_ACTIVE;
    setHeaderConference(reply, 1);
    fixture::writeFile(workDir + "/" + packet.bbsId + ".MSG",
                       std::string(128, ' ') + std::string(reinterpret_cast<const char*>(&reply), sizeof reply));
    const std::vector<uint32_t> blocks = fixture::headerBlocks(packet);
    // Starts at an impossible row, so the check below also proves that messageThread has set it.
    int shownRow = -1;
    std::vector<ThreadMessage> thread = messageThread(packetSession(), blocks[3], shownRow);
    ASSERT_EQ(thread.size(), 4u);
    EXPECT_EQ(thread[0].block, blocks[0]);
    EXPECT_EQ(thread[1].block, blocks[2]);
    EXPECT_EQ(thread[2].block, blocks[3]);
    // A stored reply has no header in MESSAGES.DAT and is given as block 0. Its depth is 3 because
    // it answers 103, which answers 102, which answers 101.
    EXPECT_EQ(thread[3].block, 0u);
    EXPECT_EQ(thread[3].depth, 3);
    EXPECT_EQ(shownRow, 2);
    EXPECT_EQ(threadLine(thread[3], "ME", "Re: Re: Start").substr(0, 18), "  reply        ME ");
    // Deeper than eight answers stands at the eighth indentation.
    ThreadMessage deep = thread[3];
    deep.depth = 12;
    // The name starts at 9 + 2 * depth, which is 15 for depth 3. Depth 12 is held at 8 and gives
    // 25: seven characters of "  reply" and eighteen blanks.
    EXPECT_EQ(threadLine(deep, "ME", "x").substr(0, 27), "  reply" + std::string(2 + 16, ' ') + "ME");
    // The row keeps the 69 characters of the list even at the deepest indentation.
    EXPECT_EQ(threadLine(deep, "ME", "x").size(), 69u);
}

}  // namespace

namespace {

TEST_F(FindTest, WholeFieldsOfHeadersDatAreLookedIn) {
    fixture::Packet described;
    described.conferences = {{1, "General"}};
    // The packet header has room for only 25 characters, where this subject breaks off after "an".
    // "zeppelin" stands only in the HEADERS.DAT field, so a hit proves that field was searched.
    fixture::Message longSubject = message(1, 1, "Twenty-five characters an", {"text"});
    longSubject.headerFields = {{"Subject", "Twenty-five characters and then the zeppelin"}};
    fixture::Message utf8Sender = message(1, 2, "Hello", {"text"});
    // The literal is split before the e because a hex escape takes every hex digit that follows,
    // and \x9Fe would be a single character.
    utf8Sender.headerFields = {{"Sender", "J\xC3\xBCrgen Stra\xC3\x9F" "e"}, {"Utf8", "true"}};
    described.messages = {longSubject, utf8Sender, message(1, 3, "Plain", {"nothing"})};
    usePacket(described);
    // The text is typed in code page 437, where \x81 is the u with umlaut and \xE1 the sharp s, so
    // the UTF-8 sender must be decoded before comparing. Both texts also differ from the fields in
    // case.
    for (const auto& [typed, number] : {std::pair<std::string, long>{"ZEPPELIN", 1}, {"j\x81rgen stra\xE1" "e", 2}}) {
        PacketSearch search = startPacketSearch(packetSession(), typed, -1);
        // The search works in steps and returns true when it is through, so the empty loop drives
        // it to the end without the progress window.
        while (!continuePacketSearch(packetSession(), search)) {
        }
        ASSERT_EQ(search.found.size(), 1u) << typed;
        EXPECT_EQ(search.found[0].number, number);
    }
}

}  // namespace
