// The "Replies" list of Alt-R: its lines, a reply on the reader screen,
// deleting and editing through it; and Alt-T in the reader.
#include "qwk/screens/session_access.h"
#include "reader/stored_list.h"

#include "composer/reply_record.h"
#include "composer/work_file.h"
#include "composer/taglines.h"
#include "reader/conference_list.h"
#include "reader/reader_screen.h"
#include "reader_test.h"
#include "services/process_dirs.h"
#include "ui/keys.h"

using namespace brindlex;

namespace {

// Adds stored replies to the reader's work directory. The base SetUp has to run first, because it
// creates that directory and zeroes the configuration, which would wipe the tag line set here. The
// message ends in a tag line with trailing blanks, which the Alt-T test needs.
struct StoredListTest : ReaderTest {
    void SetUp() override {
        ReaderTest::SetUp();
        fixture::Packet described = packetWithMessages(1);
        described.messages[0].lines = {"Hello there", "... Carpe diem  "};
        usePacket(described);
        std::strcpy(config().tagline, "Tagged");
        processDirs().startup = workDir;
    }
    void TearDown() override {
        // processDirs() outlives the test, and the base TearDown removes the directory it points
        // to.
        processDirs().startup.clear();
        ReaderTest::TearDown();
    }

    // Takes the composer's own path: the text goes into the work file, the tag line is added, and
    // the text is made into blocks, whose number storeReply needs. The tag line has to be there
    // before the blocks are made. A failing ASSERT leaves this function but not its caller.
    static void store(const std::string& to, const std::string& subject, const std::string& text) {
        fixture::writeFile(MESSAGE_TEXT_FILE, text);
        ASSERT_EQ(appendTagline("Tagged"), STORE_OK);
        StoreResult result;
        Composition c{};
        c.kind = COMPOSE_NEW;
        c.answered = NO_MESSAGE_REF;
        std::strcpy(c.dateText, "02-03-26");
        std::strcpy(c.timeText, "04:05");
        c.to = to;
        c.subject = subject;
        int blocks = makeTextBlocks(result, c);
        ASSERT_EQ(storeReply(c, blocks), STORE_OK);
    }
    // The second reply is the odd one: its subject of 44 characters is too long for the list, and
    // it has one text line more than the others.
    void storeThree() {
        store("ALL", "First", "One\r\n");
        store("SAM SYSOP", "A subject well beyond twenty-five characters", "Two\r\nlines\r\n");
        store("JANE ROE", "Third", "Three\r\n");
    }
    // Reads the replies back from disk, so the tests compare what was stored and not what the list
    // shows.
    static std::vector<std::string> subjects() {
        StoredReplies replies;
        readStoredReplies(replies);
        std::vector<std::string> out;
        for (const ReplyHeading& heading : replies.headings) out.push_back(heading.subject);
        return out;
    }
};

TEST_F(StoredListTest, AltRInTheConferenceListListsTheReplies) {
    storeThree();
    script.queueKey(KEY_ALT_R);
    runUntilIdle(readQwkMail);
    EXPECT_NE(screenRowText(7, 4, 76).find(" Replies "), std::string::npos) << screenRowText(7);
    // The number at the end counts the text lines with what the tag line added: one line typed
    // gives 3, two give 4. The long subject below is cut after 23 characters.
    EXPECT_EQ(screenRowText(8, 6, 74), "General         ALL                First                       3     ");
    EXPECT_EQ(screenRowText(9, 6, 74), "General         SAM SYSOP          A subject well beyond t     4     ");
    EXPECT_EQ(screenRowAttributes(8, 6, 6)[0], 0x0F);
}

TEST_F(StoredListTest, NoRepliesIsANotice) {
    script.queueKey(KEY_ALT_R);
    runUntilIdle(readQwkMail);
    EXPECT_NE(screenDump().find("No replies are stored."), std::string::npos) << screenDump();
}

TEST_F(StoredListTest, EnterShowsTheReplyAsTheBoardGetsIt) {
    storeThree();
    script.queueKeys({KEY_DOWN, KEY_ENTER});
    runUntilIdle(showStoredReplies);
    EXPECT_EQ(screenRowText(3, 11, 19), "SAM SYSOP");
    EXPECT_EQ(screenRowText(4, 11, 54), "A subject well beyond twenty-five characters");
    EXPECT_EQ(screenRowText(5, 61, 62), "2 ");
    EXPECT_EQ(screenRowText(5, 71, 72), "3 ");
    EXPECT_EQ(screenRowText(7, 1, 3), "Two");
    // The two typed lines are in rows 7 and 8, and the tag line follows in row 10 behind the
    // program's own mark.
    EXPECT_EQ(screenRowText(10, 1, 26), " * Brindlex #1.6 * Tagged ");
    // Esc goes back to the list, Esc there back to the screen as it was.
    attachBackend(&script);
    std::string before = screenDump();
    // The list is called directly this time, so these three keys must be enough to leave it.
    script.queueKeys({KEY_ENTER, KEY_ESC, KEY_ESC});
    showStoredReplies();
    EXPECT_EQ(screenDump(), before);
}

TEST_F(StoredListTest, DeleteAsksThenTakesTheReplyOut) {
    // Enter alone confirms the question, while Down before it moves to the answer that keeps the
    // reply, as in the first case. The others delete from the middle and from the end.
    struct Case {
        std::vector<uint16_t> keys;
        std::vector<std::string> left;
    } cases[] = {
        {{KEY_DELETE, KEY_DOWN, KEY_ENTER, KEY_ESC}, {"First", "A subject well beyond twenty-five characters", "Third"}},
        {{KEY_DOWN, KEY_DELETE, KEY_ENTER, KEY_ESC}, {"First", "Third"}},
        {{KEY_END, KEY_DELETE, KEY_ENTER, KEY_ESC}, {"First", "A subject well beyond twenty-five characters"}},
    };
    for (const Case& c : cases) {
        // Replies are added to those already stored, so without removing both files a case would
        // start with what the last one left.
        std::remove("FIXTURE.MSG");
        std::remove("FIXTURE.HDR");
        storeThree();
        for (uint16_t key : c.keys) script.queueKey(key);
        showStoredReplies();
        EXPECT_EQ(subjects(), c.left);
        // A key left over would mean that the list closed early or that a question was not asked.
        EXPECT_TRUE(script.scriptEmpty());
    }
}

TEST_F(StoredListTest, EditStoresTheEditorsTextOrKeepsTheOld) {
    // An editor that fails or leaves no text brings up a box and the old reply stays, with its tag
    // line last. After a successful edit the editor's line is last, so no second tag line is
    // added.
    struct Case {
        const char* editor;
        std::string lastLine;  // of the first reply afterwards
        bool box;
    } cases[] = {
        {"append.sh", "Written by the test editor.", false},
        {"fail.sh", " * Brindlex #1.6 * Tagged", true},
        {"empty.sh", " * Brindlex #1.6 * Tagged", true},
    };
    for (const Case& c : cases) {
        std::remove("FIXTURE.MSG");
        std::remove("FIXTURE.HDR");
        storeThree();
        // The script is named by its path in the source tree because the test runs in a temporary
        // directory.
        std::snprintf(config().editorCommand, sizeof config().editorCommand, "sh %s/tests/composer/editors/%s",
                      BRINDLEX_SOURCE_DIR, c.editor);
        script.queueKey(keyForCharacter('e'));
        // This Enter closes the box, so that the Esc after it reaches the list.
        if (c.box) script.queueKey(KEY_ENTER);
        script.queueKey(KEY_ESC);
        showStoredReplies();
        StoredReplies replies;
        ASSERT_EQ(readStoredReplies(replies), REPLIES_READ);
        EXPECT_EQ(replyTextLines(replies.file.replies[0], false).back(), c.lastLine) << c.editor;
        // Three replies as before: an edited reply takes the place of the old one and is not added
        // as a fourth.
        EXPECT_EQ(subjects().size(), 3u);
        EXPECT_TRUE(script.scriptEmpty()) << c.editor;
    }
}

TEST_F(StoredListTest, AltTKeepsTheShownTagline) {
    loadConferenceIndex(packetSession(), 0);
    // The first Alt-T stores the tag line, Enter closes the notice, and the second Alt-T finds it
    // there.
    script.queueKeys({KEY_ALT_T, KEY_ENTER, KEY_ALT_T});
    runUntilIdle(runReader);
    EXPECT_NE(screenDump().find("TAGLINES holds this tag line already:"), std::string::npos) << screenDump();
    // Stored once, without the leading dots and the trailing blanks it has in the message.
    EXPECT_EQ(fixture::readFile(workDir + "/TAGLINES"), "Carpe diem\n");
}

}  // namespace
