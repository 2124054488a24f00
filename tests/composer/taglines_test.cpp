// Tag lines from TAGLINES: the file read into lines a reply can take, the
// list after the editor, and a message's own tag line kept in the file.
#include "composer/taglines.h"

#include "compose_fixture.h"
#include <set>

#include "composer/work_file.h"
#include "services/cp437.h"
#include "services/process_dirs.h"
#include "ui/keys.h"

using namespace brindlex;

namespace {

using namespace compose_test;

// The start-up directory is the work directory here, so a TAGLINES file the tests write by its
// bare name is the one the tag line code reads and adds to.
struct TaglinesTest : ComposeTest {
    void SetUp() override {
        ComposeTest::SetUp();
        processDirs().startup = workDir;
    }
    void TearDown() override {
        // The directories are state of the whole process and outlive the fixture, so the start-up
        // directory is emptied again for the next test.
        processDirs().startup.clear();
        ComposeTest::TearDown();
    }
};

TEST(TaglineFile, Lines) {
    // Blanks and tabs around a line go, and a line with nothing left is dropped. Each control byte
    // becomes one space, a lone CR too: it does not end the line. The literal is split after \x0d
    // because the "e" of "end" would be read as another hex digit. A character code page 437 lacks
    // becomes "?", while bytes that are not UTF-8 stay as they are.
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"empty", "", {}},
        {"CR LF, blanks around, empty lines", "  One  \r\n\r\n\tTwo\n   \nThree", {"One", "Two", "Three"}},
        {"control bytes", std::string("Bell\x07here\x1b[2J\x0d" "end"), {"Bell here [2J end"}},
        {"UTF-8 decoded", "Caf\xC3\xA9 \xE2\x98\x95\n", {"Caf\x82 ?"}},
        {"code page 437 kept", "Caf\x82\n", {"Caf\x82"}},
        {"cut to the setting", std::string(1000, 'x'), {std::string(TAGLINE_MAX_CHARS, 'x')}},
    };
    for (const Case& c : cases) EXPECT_EQ(parseTaglines(c.bytes), c.lines) << c.what;
    std::string many;
    for (int i = 0; i < 100000; ++i) many += "Line " + std::to_string(i) + "\n";
    std::vector<std::string> lines = parseTaglines(many);
    EXPECT_EQ(lines.size(), 100000u);
    EXPECT_EQ(lines.back(), "Line 99999");
}

// The marker is "... " or " * " at the start of a line, and the line need not be the last. Only
// that first marker is taken off, so the second " * " in "Brindlex #1.6 * Second" stays. "*  star"
// lacks the leading space and gives an empty string.
TEST(TaglineFile, AMessagesOwnTagline) {
    struct Case {
        std::vector<std::string> lines;
        std::string tagline;
    } cases[] = {
        {{"Hello", "... Carpe diem  ", "bye"}, "Carpe diem"},
        {{"... first", "text", " * Brindlex #1.6 * Second"}, "Brindlex #1.6 * Second"},
        {{"no marker", "..", "*  star"}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(messageTagline(c.lines), c.tagline);
}

TEST(TaglineFile, RandomLineStaysInTheList) {
    // An empty list gives 0 as well, which is no valid index there, so a caller has to check for
    // an empty list itself.
    EXPECT_EQ(randomTaglineIndex(0), 0u);
    EXPECT_EQ(randomTaglineIndex(1), 0u);
    std::set<size_t> seen;
    // With five equally likely lines, 200 draws miss one with a chance of about 5 * 0.8^200, so
    // comparing the whole set does not fail by luck.
    for (int i = 0; i < 200; ++i) seen.insert(randomTaglineIndex(5));
    EXPECT_EQ(seen, (std::set<size_t>{0, 1, 2, 3, 4}));
}

TEST_F(TaglinesTest, TheListStartsOnTheGivenLineAndEnterTakesTheHighlightedOne) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 20; ++i) lines.push_back("Tag " + std::to_string(i));
    std::string chosen;
    // The index counts from 0, so 17 is "Tag 18". With no key queued the script runs dry while the
    // list is up, which leaves it on the screen to be read.
    EXPECT_THROW(pickTagline(lines, 17, chosen), ScriptExhausted);
    // 14 rows from line 7: line 18 on its fourth-last row, highlighted.
    EXPECT_EQ(screenRowText(8, 6, 11), "Tag 7 ");
    // The top row, 8, holds index 6, so index 17 is on row 8 + 11 = 19.
    EXPECT_EQ(screenRowText(19, 6, 12), "Tag 18 ");
    EXPECT_EQ(screenRowAttributes(19, 6, 6)[0], 0x0F);
    // The exception left the list without closing it, so the backend is attached anew before the
    // next one opens.
    attachBackend(&script);
    script.queueKeys({KEY_UP, KEY_ENTER});
    ASSERT_TRUE(pickTagline(lines, 17, chosen));
    EXPECT_EQ(chosen, "Tag 17");
    script.queueKey(KEY_ESC);
    EXPECT_FALSE(pickTagline(lines, 0, chosen));
    // A list of 100,000 lines starts on a line near its end as well.
    lines.clear();
    for (int i = 1; i <= 100000; ++i) lines.push_back("Line " + std::to_string(i));
    script.queueKeys({KEY_DOWN, KEY_ENTER});
    ASSERT_TRUE(pickTagline(lines, 99990, chosen));
    EXPECT_EQ(chosen, "Line 99992");
}

// New message: conference, recipient, subject, "Public Mail", then the tag line list.
void composeWithKeys(ScriptedBackend& script, std::initializer_list<uint16_t> taglineKeys) {
    script.queueKeys({KEY_ENTER});
    script.queueText("ALL");
    script.queueKey(KEY_ENTER);
    script.queueText("Hi");
    // The first Enter ends the subject, the second accepts "Public Mail".
    script.queueKeys({KEY_ENTER, KEY_ENTER});
    script.queueKeys(taglineKeys);
}

TEST_F(TaglinesTest, AStoredMessageTakesTheTaglinePickedFromTheFile) {
    useEditor("append.sh");
    config().tagline[0] = '\0';
    write("TAGLINES", "Only this one\n");
    composeWithKeys(script, {KEY_ENTER});
    ASSERT_TRUE(composeMessage(COMPOSE_NEW));
    // Esc in the list still stores the message; its last line then ends after the program's name
    // with no tag line.
    composeWithKeys(script, {KEY_ESC});
    ASSERT_TRUE(composeMessage(COMPOSE_NEW));
    std::strcpy(config().tagline, "Tagged");
    // No key is queued for a list, so if one opened, the script would run dry and throw.
    composeWithKeys(script, {});  // the setting: no list
    ASSERT_TRUE(composeMessage(COMPOSE_NEW));
    EXPECT_TRUE(script.scriptEmpty());
    std::vector<Record> stored = records();
    ASSERT_EQ(stored.size(), 3u);
    const std::string text = "Written by the test editor.\xE3\xE3 * Brindlex #1.6 * ";
    EXPECT_EQ(trimmed(stored[0].text), text + "Only this one\xE3");
    EXPECT_EQ(trimmed(stored[1].text), text + "\xE3");
    EXPECT_EQ(trimmed(stored[2].text), text + "Tagged\xE3");
}

TEST_F(TaglinesTest, KeepingATaglineAddsItOnce) {
    EXPECT_EQ(keepTagline(""), TAGLINE_NOT_FOUND);
    EXPECT_FALSE(workFileExists("TAGLINES"));
    EXPECT_EQ(keepTagline("Carpe diem"), TAGLINE_ADDED);
    // The last line has no line end, so the next tag line added must first end it, or the two
    // would become one line.
    write("TAGLINES", read("TAGLINES") + "No line end");
    EXPECT_EQ(keepTagline("Carpe diem"), TAGLINE_THERE_ALREADY);
    EXPECT_EQ(keepTagline("Caf\x82"), TAGLINE_ADDED);
    // The file is written in the locale's character set, but reading it gives code page 437 either
    // way.
    std::string expected = localeIsUtf8() ? "Caf\xC3\xA9\n" : "Caf\x82\n";
    EXPECT_EQ(read("TAGLINES"), "Carpe diem\nNo line end\n" + expected);
    EXPECT_EQ(readTaglines(), (std::vector<std::string>{"Carpe diem", "No line end", "Caf\x82"}));
}

}  // namespace
