#include "composer/compose.h"

#include <sys/mount.h>
#include <sys/stat.h>

#include "composer/reply_record.h"
#include "composer/work_file.h"
#include "composer_fixture.h"
#include "qwk/archiver.h"
#include "ui/keys.h"
#include "ui/scripted_backend.h"

namespace {

const std::string TAG = std::string(1, '\xE3') + " * Brindlex #1.6 * Tagged" + '\xE3';
// The tag line as MESSAGE.XXX holds it.
const std::string DOS_TAG = "\r\n * Brindlex #1.6 * Tagged\r\n";

struct ComposeTest : ComposerTest {
    void SetUp() override {
        ComposerTest::SetUp();
        write("MESSAGES.DAT", std::string(3 * 128, ' '));
    }

    static void useEditor(const std::string& script) {
        std::snprintf(config().editorCommand, sizeof config().editorCommand, "sh %s/tests/composer/editors/%s",
                      BRINDLEX_SOURCE_DIR, script.c_str());
    }

    // One message in the index, at block 2, on the reader screen with its text.
    static void answerable(const char* from, const char* to, char status, char netTag,
                           const std::vector<std::string>& text) {
        MessageIndex& index = messageIndex();
        index.count = 1;
        QwkHeader& header = index.entries[0].header;
        std::memset(&header, ' ', sizeof header);
        header.status = status;
        std::memcpy(header.msgNumber, "4711   ", 7);
        std::memcpy(header.date, "01-31-95", 8);
        std::memcpy(header.fromName, from, std::strlen(from));
        std::memcpy(header.toName, to, std::strlen(to));
        std::memcpy(header.subject, "Re: Gardening", 13);
        header.netTag = netTag;
        index.entries[0].block = 2;
        std::snprintf(index.gotoLines[0], sizeof index.gotoLines[0], "%-67s", "");
        MessageLines& lines = messageLines();
        lines.lineCount = static_cast<int16_t>(text.size());
        for (size_t i = 0; i < text.size(); ++i) std::snprintf(lines.lines[i], 81, "%s", text[i].c_str());
    }

    // The records of the reply file after its bbsId block: header and text.
    struct Record {
        std::string header, text;
    };
    static std::vector<Record> records() {
        std::string file = read("MYBBS.MSG");
        std::vector<Record> out;
        size_t at = 128;
        while (at + 128 <= file.size()) {
            std::string header = file.substr(at, 128);
            size_t blocks = std::stoul(header.substr(116, 6));
            out.push_back({header, file.substr(at + 128, (blocks - 1) * 128)});
            at += blocks * 128;
        }
        return out;
    }
    static std::string trimmed(std::string text) {
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }
};

}  // namespace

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
    EXPECT_EQ(header.substr(21, 25), field("SAM SYSOP", 25));
    EXPECT_EQ(header.substr(71, 25), field("Tomatoes in May", 25));
    EXPECT_EQ(header.substr(108, 8), field("", 8));
    // The editor started on an empty text.
    EXPECT_EQ(trimmed(stored[0].text), "Written by the test editor.\xE3" + TAG);
}

TEST_F(ComposeTest, SendMessageDialogShowsTheFieldsInPlace) {
    Composition c = composition(COMPOSE_NEW, 0);
    script.queueText("sam");
    EXPECT_THROW(askRecipientAndSubject(c), ScriptExhausted);
    EXPECT_EQ(screenRowText(6, 10, 69), field(std::string(24, ' ') + "Send Message", 60));
    EXPECT_EQ(screenRowText(8, 12, 36), "    Conference :  General");
    EXPECT_EQ(screenRowText(10, 12, 43), "          Date :  02-03-26 04:05");
    EXPECT_EQ(screenRowText(11, 12, 37), "          From :  JOHN DOE");
    EXPECT_EQ(screenRowText(13, 24, 33), "To :   SAM");
    EXPECT_EQ(screenRowText(15, 19, 27), "Subject :");
    EXPECT_EQ(screenRowAttributes(13, 31, 31)[0], 0x0F);
    EXPECT_EQ(screenRowAttributes(6, 10, 10)[0], 0xF0);  // title bar
    EXPECT_EQ(screenRowAttributes(8, 12, 12)[0], 0x70);  // black on light grey
}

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

TEST_F(ComposeTest, EditorLeavingNoFileEndsWithoutAQuestion) {
    useEditor("delete.sh");
    script.queueKeys({KEY_ENTER, KEY_ENTER, KEY_ENTER});
    EXPECT_FALSE(composeMessage(COMPOSE_NEW));
    EXPECT_FALSE(workFileExists("MYBBS.MSG"));
}

TEST_F(ComposeTest, ReplyQuotesAndMarksTheAnsweredMessage) {
    useEditor("keep.sh");
    answerable("SYSOP", "ALL", ' ', ' ', {"Plant them early."});
    script.queueKey(KEY_ENTER);  // "Public Mail"
    ASSERT_TRUE(composeReply({0, 0}));
    std::vector<Record> stored = records();
    ASSERT_EQ(stored.size(), 1u);
    const std::string& header = stored[0].header;
    EXPECT_EQ(header.substr(1, 7), "7      ");
    // Addressed to SYSOP although the quote names the packet's sysop.
    EXPECT_EQ(header.substr(21, 25), field("SYSOP", 25));
    EXPECT_EQ(header.substr(71, 25), field("Re: Gardening", 25));
    EXPECT_EQ(header.substr(108, 8), "4711    ");
    std::string quote = " Sam Sysop said to ALL on 01-31-95 \n\nSS> Plant them early.\n";
    for (char& c : quote)
        if (c == '\n') c = '\xE3';
    EXPECT_EQ(trimmed(stored[0].text), quote + TAG);
    // The editor saw a DOS text file.
    EXPECT_EQ(read(MESSAGE_TEXT_FILE), " Sam Sysop said to ALL on 01-31-95 \r\n\r\nSS> Plant them early.\r\n" + DOS_TAG);
    EXPECT_EQ(read("MESSAGES.DAT")[2 * 128 - 2], '^');
    EXPECT_EQ(messageIndex().entries[0].header.replyMark, '^');
}

// The packet carries the whole From and Subject in UTF-8: the reply takes
// them whole in code page 437, its header what fits.
TEST_F(ComposeTest, ReplyTakesTheWholeFromAndSubjectOfTheAnsweredMessage) {
    useEditor("keep.sh");
    answerable("BARTHOLOMEW MAXIMILIAN FE", "ALL", ' ', ' ', {"Plant them early."});
    const std::string subject = "Caf\xC3\xA9 gardening: when to plant tomatoes out, and how deep";
    write("HEADERS.DAT", "[80]\r\nUtf8=true\r\nSender=Bartholomew Maximilian Featherstonehaugh\r\n"
                         "To=All Gardeners Of The Northern Shore\r\nSubject=" + subject + "\r\n");
    script.queueKey(KEY_ENTER);  // "Public Mail"
    ASSERT_TRUE(composeReply({0, 0}));
    const std::string wholeSubject = "Caf\x82 gardening: when to plant tomatoes out, and how deep";
    const std::string header = records()[0].header;
    EXPECT_EQ(header.substr(21, 25), "Bartholomew Maximilian Fe");
    EXPECT_EQ(header.substr(71, 25), wholeSubject.substr(0, 25));
    EXPECT_EQ(read("MYBBS.HDR"), "[80]\r\nTo=Bartholomew Maximilian Featherstonehaugh\r\nSubject=" + wholeSubject +
                                     "\r\n");
    EXPECT_EQ(read(MESSAGE_TEXT_FILE).substr(0, 85),
              " Bartholomew Maximilian Featherstonehaugh said to All Gardeners Of The Northern Shore");
}

TEST_F(ComposeTest, PrivateAnsweredMessageOffersPrivateFirst) {
    useEditor("keep.sh");
    answerable("SAM", "JOHN DOE", '*', ' ', {"Secret."});
    script.queueKey(KEY_ENTER);
    ASSERT_TRUE(composeReply({0, 0}));
    EXPECT_EQ(records()[0].header[0], '*');
    // Not a Lakota packet: no deletion question, the mark is a plain reply.
    EXPECT_EQ(read("MESSAGES.DAT")[2 * 128 - 2], '^');
}

TEST_F(ComposeTest, CarbonCopiesRepeatTheTextUntilOneIsCancelled) {
    useEditor("ctrlz.sh");
    answerable("SAM", "ALL", ' ', ' ', {"Question?"});
    script.queueKey(KEY_ENTER);  // the reply: "Public Mail"
    script.queueKeys({KEY_DOWN, KEY_ENTER});
    script.queueText("ann");
    script.queueKeys({KEY_ENTER, KEY_ENTER, KEY_ENTER});  // the copy to conference 300
    script.queueKey(KEY_ESC);    // the next copy: Esc in the conference list
    if (composeReply({0, 0})) composeCarbonCopies();
    std::vector<Record> stored = records();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].header.substr(1, 7), "300    ");
    EXPECT_EQ(stored[1].header.substr(21, 3), "ANN");
    EXPECT_EQ(stored[1].header.substr(108, 8), field("", 8));
    // The editor script rewrote the text each time; the copy got no second tag line.
    EXPECT_EQ(trimmed(stored[0].text), "Typed in a DOS editor.\xE3" + TAG);
    EXPECT_EQ(read(MESSAGE_TEXT_FILE), "Typed in a DOS editor.\r\n\x1A");
    EXPECT_EQ(trimmed(stored[1].text), "Typed in a DOS editor.\xE3");
    EXPECT_TRUE(script.scriptEmpty());
}

TEST_F(ComposeTest, CarbonCopyStartsOnTheStoredTextWithItsTagline) {
    useEditor("keep.sh");
    write(MESSAGE_TEXT_FILE, "Stored before.\r\n" + DOS_TAG);
    script.queueKeys({KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER});
    ASSERT_TRUE(composeMessage(COMPOSE_CARBON_COPY));
    EXPECT_EQ(trimmed(records()[0].text), "Stored before.\xE3" + TAG);
}

TEST_F(ComposeTest, LakotaReplyLocalEchoDeletedFromTheQueue) {
    packetInfo().lakotaDoor = 1;
    useEditor("keep.sh");
    answerable("SAM", "JOHN DOE", ' ', ' ', {"Local message."});
    // "Local Echo" is first for a local message; "Public Mail"; "Delete Original".
    script.queueKeys({KEY_ENTER, KEY_ENTER, KEY_ENTER});
    ASSERT_TRUE(composeReply({0, 0}));
    std::string header = records()[0].header;
    EXPECT_EQ(header.substr(1, 7), "DL     ");
    EXPECT_EQ(header.substr(123, 2), std::string("\x07\x00", 2));
    EXPECT_EQ(read("MESSAGES.DAT")[2 * 128 - 2], '~');
    EXPECT_EQ(messageIndex().entries[0].header.replyMark, '~');
}

TEST_F(ComposeTest, RoutedReplyTakesTheShilohNodeAndPrefersPrivate) {
    packetInfo().lakotaDoor = 1;
    useEditor("keep.sh");
    answerable("SAM", "ALL", ' ', 'N', {"Hi.", " * SHILOH v2", " * Origin: The Far Board  12AB34CD  "});
    // Net Mail, Local Echo, SFNet Routed Mail: the third; then the first ("Private Mail").
    script.queueKeys({KEY_DOWN, KEY_DOWN, KEY_ENTER, KEY_ENTER});
    ASSERT_TRUE(composeReply({0, 1}));
    std::string header = records()[0].header;
    EXPECT_EQ(header[0], '*');
    EXPECT_EQ(header.substr(1, 7), "300    ");
    EXPECT_EQ(header.substr(96, 12), field("12AB34CD", 12));
    EXPECT_TRUE(script.scriptEmpty());  // no deletion question: not addressed to the user
}

TEST_F(ComposeTest, RoutedNewMessageInAPlainConferenceCannotBeVerified) {
    packetInfo().lakotaDoor = 1;
    useEditor("append.sh");
    script.queueKeys({KEY_ENTER, KEY_DOWN, KEY_DOWN, KEY_ENTER});  // conference 7, routed
    script.queueKey(KEY_ENTER);                                    // the notice
    script.queueKeys({KEY_ENTER, KEY_ENTER, KEY_ENTER});           // dialog, "Public Mail" first
    ASSERT_TRUE(composeMessage(COMPOSE_NEW));
    std::string header = records()[0].header;
    EXPECT_EQ(header[0], ' ');
    EXPECT_EQ(header.substr(1, 7), "7      ");
    EXPECT_EQ(header.substr(96, 12), field("", 12));
}

TEST_F(ComposeTest, AddRequestGoesToTheDoorAsLocalPrivateMail) {
    std::strcpy(packetInfo().controlName, "LAKOTA");
    useEditor("fail.sh");  // never run for a request
    script.queueKey(KEY_ENTER);
    ASSERT_TRUE(composeMessage(COMPOSE_ADD));
    std::vector<Record> stored = records();
    const std::string& header = stored[0].header;
    EXPECT_EQ(header[0], '*');
    EXPECT_EQ(header.substr(1, 7), " L     ");
    EXPECT_EQ(header.substr(21, 25), field("LAKOTA", 25));
    EXPECT_EQ(header.substr(71, 25), field("ADD", 25));
    EXPECT_EQ(trimmed(stored[0].text), "\xE3" + TAG);
    script.queueKey(KEY_ENTER);
    ASSERT_TRUE(composeMessage(COMPOSE_DROP));
    EXPECT_EQ(records()[1].header.substr(71, 25), field("DROP", 25));
}

// Whatever the locale and the kind of message, what the user typed is
// stored as code page 437 and a pi never ends a line. In a UTF-8 locale the
// editor gets the text as UTF-8; elsewhere it gets the code page's bytes,
// and the lines it saved in UTF-8 are brought back.
TEST_F(ComposeTest, TypedTextIsStoredInTheCodePageWhateverTheLocaleAndKind) {
    struct Case {
        const char* locale;
        std::string seenQuote;
    } cases[] = {
        {"C.UTF-8", "SS> Caf\xC3\xA9 au lait."},
        {"C", "SS> Caf\x82 au lait."},
    };
    const std::string typed = "Caf\x82 \xC9 pi\xE3";
    const char* before = getenv("LC_ALL");
    std::string saved = before ? before : "";
    useEditor("utf8.sh");
    for (const Case& c : cases) {
        setenv("LC_ALL", c.locale, 1);
        std::remove("MESSAGE.XXX.seen");
        std::remove("MYBBS.MSG");
        answerable("SYSOP", "ALL", ' ', ' ', {"Caf\x82 au lait."});
        script.queueKey(KEY_ENTER);                                    // the reply: "Public Mail"
        script.queueKeys({KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER});  // its carbon copy
        script.queueKey(KEY_ESC);                                      // no second copy
        if (composeReply({0, 0})) composeCarbonCopies();
        EXPECT_NE(read("MESSAGE.XXX.seen").find(c.seenQuote), std::string::npos) << c.locale;
        script.queueKeys({KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER});  // a new message: no file yet
        ASSERT_TRUE(composeMessage(COMPOSE_NEW)) << c.locale;

        std::vector<Record> stored = records();
        ASSERT_EQ(stored.size(), 3u) << c.locale;
        EXPECT_NE(stored[0].text.find("SS> Caf\x82 au lait.\xE3" + typed), std::string::npos) << c.locale;
        EXPECT_NE(stored[1].text.find(typed + TAG + typed), std::string::npos) << c.locale;
        EXPECT_EQ(trimmed(stored[2].text), typed + TAG) << c.locale;
    }
    if (before)
        setenv("LC_ALL", saved.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

TEST_F(ComposeTest, EditedTextIsOfferedWhateverTheEditorsExitStatus) {
    struct Case {
        const char* editor;
        std::string stored;
        bool toldOfError;
    } cases[] = {
        {"fail.sh", "Half a thought\xE3" + TAG, true},  // exits 1 after saving
        {"empty.sh", TAG, false},                      // an empty text: one block, the tag line first
        {"binary.sh", "\x80\x81\x1B[2J\xFF", false},      // its last block ends at the NUL
    };
    for (const Case& c : cases) {
        useEditor(c.editor);
        script.queueKeys({KEY_ENTER, KEY_ENTER, KEY_ENTER});
        if (c.toldOfError) script.queueKey(KEY_ESC);  // dismisses the notice of the editor's error
        script.queueKey(KEY_ENTER);                   // "Public Mail"
        ASSERT_TRUE(composeMessage(COMPOSE_NEW)) << c.editor;
        EXPECT_TRUE(script.scriptEmpty()) << c.editor;
        std::vector<Record> all = records();
        ASSERT_FALSE(all.empty()) << c.editor;
        const Record& stored = all.back();
        EXPECT_EQ(stored.header.substr(116, 6), "2     ") << c.editor;
        EXPECT_EQ(trimmed(stored.text), c.stored) << c.editor;
    }
}

TEST_F(ComposeTest, OversizedTextAndMissingEditorAreToldAndNotStored) {
    struct Case {
        const char* editorCommand;
        const char* title;
    } cases[] = {
        {"huge.sh", "Message Text"},
        {nullptr, "Editor"},  // a command the shell cannot find
    };
    for (const Case& c : cases) {
        if (c.editorCommand) {
            useEditor(c.editorCommand);
        } else {
            std::snprintf(config().editorCommand, sizeof config().editorCommand, "no-such-editor-here");
        }
        script.queueKeys({KEY_ENTER, KEY_ENTER, KEY_ENTER});
        // No key for the notice: the script runs dry while it shows.
        EXPECT_THROW(composeMessage(COMPOSE_NEW), ScriptExhausted) << c.title;
        EXPECT_NE(screenDump().find(c.title), std::string::npos) << c.title << "\n" << screenDump();
        EXPECT_FALSE(workFileExists("MYBBS.MSG"));
    }
}

TEST_F(ComposeTest, UnwritableReplyFileIsToldAndEarlierRepliesStay) {
    useEditor("append.sh");
    script.queueKeys({KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER});
    ASSERT_TRUE(composeMessage(COMPOSE_NEW));
    std::string before = read("MYBBS.MSG");
    ASSERT_EQ(rename("MYBBS.MSG", "saved"), 0);
    ASSERT_EQ(mkdir("MYBBS.MSG", 0755), 0);  // cannot be opened as a file
    script.queueKeys({KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ESC});  // Esc: leave it unsent
    EXPECT_FALSE(composeMessage(COMPOSE_NEW));
    EXPECT_TRUE(script.scriptEmpty());
    EXPECT_EQ(read("saved"), before);
    // Once more with no key for the box: it says what happened.
    script.queueKeys({KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER});
    EXPECT_THROW(composeMessage(COMPOSE_NEW), ScriptExhausted);
    EXPECT_NE(screenDump().find("Reply File"), std::string::npos) << screenDump();
    EXPECT_NE(screenDump().find("could not be added to the reply file"), std::string::npos);
    EXPECT_EQ(read("saved"), before);
}

// A work directory that turned read-only: the quote cannot be written, the
// File Error box says so and the replies stored before stay as they were.
TEST_F(ComposeTest, ReadOnlyWorkDirectoryIsToldAndEarlierRepliesStay) {
    useEditor("append.sh");
    script.queueKeys({KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER});
    ASSERT_TRUE(composeMessage(COMPOSE_NEW));
    std::string before = read("MYBBS.MSG");
    // Root ignores file modes: a read-only bind of the directory, entered again.
    bool bound = geteuid() == 0;
    if (bound) {
        ASSERT_EQ(mount(workDir.c_str(), workDir.c_str(), nullptr, MS_BIND, nullptr), 0);
        ASSERT_EQ(mount(nullptr, workDir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0);
        ASSERT_EQ(chdir(workDir.c_str()), 0);
    } else {
        ASSERT_EQ(chmod(workDir.c_str(), 0555), 0);
    }
    answerable("SAM", "ALL", ' ', ' ', {"Question?"});
    // No key for the box: the script runs dry while it shows.
    EXPECT_THROW(composeReply({0, 0}), ScriptExhausted);
    std::string shown = screenDump();
    if (bound) {
        umount2(workDir.c_str(), MNT_DETACH);
        EXPECT_EQ(chdir(workDir.c_str()), 0);
    } else {
        chmod(workDir.c_str(), 0700);
    }
    EXPECT_NE(shown.find("File Error"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Cannot Open Output File"), std::string::npos);
    EXPECT_EQ(read("MYBBS.MSG"), before);
    EXPECT_EQ(read("MESSAGES.DAT")[2 * 128 - 2], ' ') << "not marked as replied";
}

TEST_F(ComposeTest, AutoUpdatePacksTheReplyPacketEveryCountMessages) {
    std::string replyDir = workDir + "/reply/";
    ASSERT_EQ(mkdir(replyDir.c_str(), 0755), 0);
    std::snprintf(config().replyArea, sizeof config().replyArea, "%s", replyDir.c_str());
    std::string parent = workDir.substr(0, workDir.rfind('/') + 1);
    std::snprintf(config().workArea, sizeof config().workArea, "%s", parent.c_str());
    std::snprintf(config().workDirName, sizeof config().workDirName, "%s", workDir.substr(parent.size()).c_str());
    config().compression = COMPRESSION_PKZIP;
    config().updateMode = UPDATE_AUTO;
    config().autoUpdateCount = 2;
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

    std::string unpacked = fixture::makeTempDir("brx-rep");
    ASSERT_TRUE(extractArchive(replyDir + "MYBBS.REP", unpacked).ok);
    EXPECT_EQ(read(unpacked + "/MYBBS.MSG"), read("MYBBS.MSG"));
    fixture::removeAll(unpacked);
}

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
