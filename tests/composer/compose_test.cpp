/*
 * Drives the composer from conference list to stored record: queued keys answer the dialogs, small
 * shell scripts stand in for the editor, and the tests read back the reply file, the text file or
 * the screen. Further tests cover carbon copies, automatic packing of replies, the order of the
 * send choices and the date format. Composer tests share global configuration and packet state, so
 * each sets what it depends on before composing.
 */
#include "composer/compose.h"

#include <sys/stat.h>

#include "composer/reply_record.h"
#include "composer/work_file.h"
#include "compose_fixture.h"
#include "qwk/archiver.h"
#include "qwk/screens/session_access.h"
#include "support/screen_rows.h"
#include "support/scripted_backend.h"
#include "ui/keys.h"

using namespace brindlex;

namespace {

using namespace compose_test;

// No keys are queued, so both refusals have to come before the first question; a wait for a key
// would throw. The editor is set again before the packet is closed, which leaves the closed packet
// as the sole reason for the second refusal.
TEST_F(ComposeTest, NothingWithoutEditorOrPacket) {
    config().editorCommand[0] = '\0';
    EXPECT_FALSE(composeMessage(COMPOSE_NEW));
    useEditor("append.sh");
    packetInfo().packetOpen = false;
    EXPECT_FALSE(composeMessage(COMPOSE_NEW));
    EXPECT_TRUE(script.scriptEmpty());
    EXPECT_FALSE(workFileExists("MYBBS.MSG"));
}

TEST_F(ComposeTest, NewMessageStoredWithTypedRecipientAndSubject) {
    useEditor("append.sh");
    // The editor script adds to whatever text it finds, so a leftover that was not cleared for a
    // new message would show up in the stored text.
    write(MESSAGE_TEXT_FILE, "left from before\r\n");
    script.queueKeys({KEY_DOWN, KEY_ENTER});  // the second conference
    script.queueText("sam sysop");
    script.queueKey(KEY_ENTER);
    script.queueText("Tomatoes in May");
    script.queueKeys({KEY_ENTER, KEY_ENTER});  // subject, then "Public Mail"
    ASSERT_TRUE(composeMessage(COMPOSE_NEW));
    std::vector<Record> stored = records();
    ASSERT_EQ(stored.size(), 1u);
    const std::string& header = stored[0].header;
    EXPECT_EQ(header[0], ' ');
    EXPECT_EQ(header.substr(1, 7), "300    ");
    EXPECT_EQ(header.substr(8, 8), currentDateText());
    // The recipient is stored in capitals, while the subject keeps its case.
    EXPECT_EQ(header.substr(21, 25), field("SAM SYSOP", 25));
    EXPECT_EQ(header.substr(71, 25), field("Tomatoes in May", 25));
    // The number of the answered message, blank because a new message answers none.
    EXPECT_EQ(header.substr(108, 8), field("", 8));
    // The editor started on an empty text.
    EXPECT_EQ(trimmed(stored[0].text), "Written by the test editor.\xE3" + TAG);
}

// The script holds no Enter after the name, so the dialog throws while waiting and its last state
// stays on the screen to be read.
TEST_F(ComposeTest, SendMessageDialogShowsTheFieldsInPlace) {
    Composition c = composition(COMPOSE_NEW, 0);
    script.queueText("sam");
    EXPECT_THROW(askRecipientAndSubject(c), ScriptExhausted);
    // Columns 10 to 69 make 60 cells; the 12-letter title is centred by (60 - 12) / 2 = 24 blanks.
    EXPECT_EQ(screenRowText(6, 10, 69), field(std::string(24, ' ') + "Send Message", 60));
    EXPECT_EQ(screenRowText(8, 12, 36), "    Conference :  General");
    EXPECT_EQ(screenRowText(10, 12, 43), "          Date :  02-03-26 04:05");
    EXPECT_EQ(screenRowText(11, 12, 37), "          From :  JOHN DOE");
    EXPECT_EQ(screenRowText(13, 24, 33), "To :   SAM");
    EXPECT_EQ(screenRowText(15, 19, 27), "Subject :");
    // Column 31 is the S of SAM. Attributes are background * 16 + foreground, so 0x0F is white on
    // black for the input field.
    EXPECT_EQ(screenRowAttributes(13, 31, 31)[0], 0x0F);
    EXPECT_EQ(screenRowAttributes(6, 10, 10)[0], 0xF0);  // title bar
    EXPECT_EQ(screenRowAttributes(8, 12, 12)[0], 0x70);  // black on light grey
}

// Leaves at three depths: in the subject field, at the send question after the editor has run, and
// in the conference list. The empty script at the end shows that no attempt stopped early and left
// keys for the next.
TEST_F(ComposeTest, EscInTheDialogOrTheQuestionStoresNothing) {
    useEditor("append.sh");
    script.queueKeys({KEY_ENTER, KEY_ENTER, KEY_ESC});  // conference, recipient, Esc in subject
    EXPECT_FALSE(composeMessage(COMPOSE_NEW));
    script.queueKeys({KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_DOWN, KEY_DOWN, KEY_ENTER});  // "Cancel This Message"
    EXPECT_FALSE(composeMessage(COMPOSE_NEW));
    script.queueKey(KEY_ESC);  // the conference list
    EXPECT_FALSE(composeMessage(COMPOSE_NEW));
    EXPECT_FALSE(workFileExists("MYBBS.MSG"));
    EXPECT_TRUE(script.scriptEmpty());
}

TEST_F(ComposeTest, CarbonCopiesRepeatTheTextUntilOneIsCancelled) {
    useEditor("ctrlz.sh");
    answerable("SAM", "ALL", ' ', ' ', {"Question?"});
    script.queueKey(KEY_ENTER);  // the reply: "Public Mail"
    script.queueKeys({KEY_DOWN, KEY_ENTER});
    script.queueText("ann");
    script.queueKeys({KEY_ENTER, KEY_ENTER, KEY_ENTER});  // the copy to conference 300
    script.queueKey(KEY_ESC);    // the next copy: Esc in the conference list
    // Copies are offered only once the reply is stored, because they reuse its text.
    if (composeReply({0, 0})) composeCarbonCopies();
    std::vector<Record> stored = records();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].header.substr(1, 7), "300    ");
    EXPECT_EQ(stored[1].header.substr(21, 3), "ANN");
    EXPECT_EQ(stored[1].header.substr(108, 8), field("", 8));
    // The editor script rewrote the text each time; the copy got no second tag line.
    EXPECT_EQ(trimmed(stored[0].text), "Typed in a DOS editor.\xE3" + TAG);
    // The Ctrl-Z, the DOS end-of-file mark, stays in the text file but is cut from the stored
    // text. Line ends become 0xE3 there.
    EXPECT_EQ(read(MESSAGE_TEXT_FILE), "Typed in a DOS editor.\r\n\x1A");
    EXPECT_EQ(trimmed(stored[1].text), "Typed in a DOS editor.\xE3");
    EXPECT_TRUE(script.scriptEmpty());
}

// Unlike a new message, a carbon copy keeps the existing text file. That text already ends in the
// tag line, so the record must hold it once, not twice.
TEST_F(ComposeTest, CarbonCopyStartsOnTheStoredTextWithItsTagline) {
    useEditor("keep.sh");
    write(MESSAGE_TEXT_FILE, "Stored before.\r\n" + DOS_TAG);
    script.queueKeys({KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER});
    ASSERT_TRUE(composeMessage(COMPOSE_CARBON_COPY));
    EXPECT_EQ(trimmed(records()[0].text), "Stored before.\xE3" + TAG);
}

TEST_F(ComposeTest, AutoUpdatePacksTheReplyPacketEveryCountMessages) {
    std::string replyDir = workDir + "/reply/";
    ASSERT_EQ(mkdir(replyDir.c_str(), 0755), 0);
    std::snprintf(config().replyArea, sizeof config().replyArea, "%s", replyDir.c_str());
    // Splits the work directory into area and name, the slash staying with the area: /a/b gives
    // /a/ and b.
    std::string parent = workDir.substr(0, workDir.rfind('/') + 1);
    std::snprintf(config().workArea, sizeof config().workArea, "%s", parent.c_str());
    std::snprintf(config().workDirName, sizeof config().workDirName, "%s", workDir.substr(parent.size()).c_str());
    config().compression = COMPRESSION_PKZIP;
    config().updateMode = UPDATE_AUTO;
    config().autoUpdateCount = 2;
    // Starts the count at zero so that this test's own second message reaches the limit of 2: the
    // first leaves 1 and no packet, the second packs and resets the count to 0.
    repliesSinceUpdate() = 0;
    std::remove("MESSAGES.DAT");  // nothing to put back into a packet here
    useEditor("append.sh");
    script.queueKeys({KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER});
    ASSERT_TRUE(composeMessage(COMPOSE_NEW));
    EXPECT_EQ(repliesSinceUpdate(), 1);
    EXPECT_FALSE(workFileExists((replyDir + "MYBBS.REP").c_str()));
    script.queueKeys({KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER});
    ASSERT_TRUE(composeMessage(COMPOSE_NEW));
    EXPECT_EQ(repliesSinceUpdate(), 0);

    // Unpacking the archive proves that it is readable and carries the current replies; the reply
    // file itself stays in the work directory after packing.
    std::string unpacked = fixture::makeTempDir("brx-rep");
    ASSERT_TRUE(extractArchive(replyDir + "MYBBS.REP", unpacked).ok);
    EXPECT_EQ(read(unpacked + "/MYBBS.MSG"), read("MYBBS.MSG"));
    fixture::removeAll(unpacked);
}

// With no answered message the preference decides which choice comes first. An answered message
// with status + or * puts private first even when the preference is off.
TEST(SendAs, OrderFollowsTheAnsweredMessageAndThePreference) {
    QwkHeader header;
    std::memset(&header, ' ', sizeof header);
    EXPECT_STREQ(sendAsChoices(nullptr, false)[0].label, "Public Mail");
    EXPECT_STREQ(sendAsChoices(nullptr, true)[0].label, "Private Mail");
    EXPECT_EQ(sendAsChoices(&header, false)[0].sendAs, SEND_PUBLIC);
    for (char status : {'+', '*'}) {
        header.status = status;
        EXPECT_EQ(sendAsChoices(&header, false)[0].sendAs, SEND_PRIVATE);
        EXPECT_EQ(sendAsChoices(&header, false)[1].sendAs, SEND_PUBLIC);
    }
}

// tm_mon counts from 0 and tm_year from 1900, so month 0 prints as 01 and year 126 as 26. Year 100
// checks that the century is dropped and the zero padded: 00, not 100 or 0.
TEST(DateText, MonthDayAndTwoDigitYear) {
    std::tm when{};
    when.tm_mon = 0;
    when.tm_mday = 5;
    when.tm_year = 95;
    when.tm_hour = 7;
    when.tm_min = 3;
    EXPECT_EQ(dateTextFor(when), "01-05-95");
    EXPECT_EQ(timeTextFor(when), "07:03");
    when.tm_year = 126;
    EXPECT_EQ(dateTextFor(when), "01-05-26");
    when.tm_year = 100;
    EXPECT_EQ(dateTextFor(when), "01-05-00");
}

}  // namespace
