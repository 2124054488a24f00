#include <cstdlib>

#include "composer/work_file.h"
#include "compose_fixture.h"
#include "support/screen_rows.h"
#include "support/scripted_backend.h"
#include "ui/keys.h"

using namespace brindlex;

namespace {

using namespace compose_test;

TEST_F(ComposeTest, EditorLeavingNoFileEndsWithoutAQuestion) {
    useEditor("delete.sh");
    script.queueKeys({KEY_ENTER, KEY_ENTER, KEY_ENTER});
    EXPECT_FALSE(composeMessage(COMPOSE_NEW));
    EXPECT_FALSE(workFileExists("MYBBS.MSG"));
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

}  // namespace
