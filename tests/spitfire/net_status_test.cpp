/*
 * Plays the net status menu, the SHILOH node lookup and prompt, and a few notices on a scripted
 * console. A test queues its keys before it calls a dialog, and the dialog takes them one by one
 * as it waits for input. Layout tests queue too few keys on purpose: the wait then throws
 * ScriptExhausted, and the box drawn so far stays on the grid to be read. The packet state and
 * message lines are shared with the code under test, so they are set before the call.
 */
#include "qwk/screens/session_access.h"
#include "spitfire/net_status.h"

#include <cstring>

#include "config/color_scheme.h"
#include "config/config.h"
#include "qwk/packet.h"
#include "support/message_lines.h"
#include "spitfire/queue_notice.h"
#include "support/screen_test.h"
#include "ui/keys.h"

using namespace brindlex;

namespace {

// An open packet with two conferences. Tests pass 0 for the plain one and 1 for the one whose name
// starts with @SFNET.
struct LakotaTest : ScreenTest {
    void SetUp() override {
        ScreenTest::SetUp();
        config().colorMode = 1;
        applyColorScheme();
        // This state outlives a test, so it is replaced whole; values left by an earlier test
        // would otherwise carry over.
        openPacketState() = OpenPacket{};
        OpenPacket& packet = openPacketState();
        packet.info.packetOpen = true;
        packet.info.lakotaDoor = 1;
        packet.info.conferenceCount = 2;
        packet.conferences = {{7, 0, "General"}, {300, 0, "@SFNET Chat"}};
    }
};

// Overwrites the shared message lines and returns that same object, so findShilohNode, which is
// given no lines, can be tested through it too.
MessageLines& linesOf(const std::vector<std::string>& text) { return setMessageLines(messageLines(), text); }

// The pointer must lead to NET_STATUS_CHOICES entries, as no end marker is looked for.
std::vector<std::string> labels(const NetStatusChoice* choices) {
    std::vector<std::string> out;
    for (int i = 0; i < NET_STATUS_CHOICES; ++i) out.push_back(choices[i].label);
    return out;
}

}  // namespace

TEST(NetStatusOrder, LocalEchoFirstOnlyForALocalAnsweredMessage) {
    QwkHeader header;
    // QWK headers are blank-padded text, so an unset netTag is a space, not zero.
    std::memset(&header, ' ', sizeof header);
    using Labels = std::vector<std::string>;
    EXPECT_EQ(labels(netStatusChoices(&header)),
              (Labels{"Local Echo", "Net Mail", "SFNet Routed Mail", "Cancel This Message"}));
    // The tag alone swaps the first two choices; the last two keep their places.
    header.netTag = '*';
    EXPECT_EQ(labels(netStatusChoices(&header)),
              (Labels{"Net Mail", "Local Echo", "SFNet Routed Mail", "Cancel This Message"}));
    EXPECT_EQ(labels(netStatusChoices(nullptr))[0], "Net Mail");
    EXPECT_EQ(netStatusChoices(nullptr)[1].status, NET_LOCAL_ECHO);
    EXPECT_EQ(netStatusChoices(nullptr)[3].status, NET_CANCEL);
}

TEST_F(LakotaTest, AskNetStatusChoicesAndCancel) {
    // Without a header the order is Net Mail, Local Echo, routed, cancel, so one Down reaches
    // index 1.
    script.queueKeys({KEY_DOWN, KEY_ENTER});
    EXPECT_EQ(askNetStatus(nullptr), NET_LOCAL_ECHO);
    // Two Downs reach index 2 because the call starts at the first choice again, not where the
    // last one ended.
    script.queueKeys({KEY_DOWN, KEY_DOWN, KEY_ENTER});
    EXPECT_EQ(askNetStatus(nullptr), NET_ROUTED);
    script.queueKey(KEY_ESC);
    EXPECT_EQ(askNetStatus(nullptr), NET_CANCEL);
    script.queueKeys({KEY_END, KEY_ENTER});
    EXPECT_EQ(askNetStatus(nullptr), NET_CANCEL);
    packetInfo().lakotaDoor = 0;
    // No key is queued here, so a menu that waited would throw instead of returning.
    EXPECT_EQ(askNetStatus(nullptr), NET_MAIL);  // nothing asked
}

TEST_F(LakotaTest, NetStatusBoxLayout) {
    // The four choices stand on rows 9 to 12 in list order, from column 25.
    EXPECT_THROW(askNetStatus(nullptr), ScriptExhausted);
    EXPECT_NE(screenRowText(6, 20, 60).find("Select Net Status"), std::string::npos);
    EXPECT_EQ(screenRowText(9, 25, 32), "Net Mail");
    EXPECT_EQ(screenRowText(10, 25, 34), "Local Echo");
    EXPECT_EQ(screenRowText(12, 25, 43), "Cancel This Message");
    EXPECT_EQ(screenRowAttributes(9, 25, 25)[0], 0x0F);  // white on black
}

TEST(ShilohNode, OriginLineCases) {
    // Eight characters and the terminator.
    char node[9];
    struct Case {
        std::vector<std::string> lines;
        const char* node;  // nullptr: none found
    } cases[] = {
        {{"Hello", " * SHILOH 1.0", " * Origin: Far Away Board 12AB34CD"}, "12AB34CD"},
        {{" * SHILOH", " * Origin: Board 12AB34CD   "}, "12AB34CD"},     // trailing blanks removed
        {{"Hello", " * SHILOH 1.0"}, nullptr},                            // the last line
        {{" * SHILOH", " * Origin: Board 12AB34C"}, nullptr},              // seven characters
        {{" * SHILOH", " * Origin: Board 12AB34CDE"}, nullptr},            // nine characters
        {{" * SHILOH", " * Source: Board 12AB34CD"}, nullptr},             // not an origin line
        {{" * Shiloh", " * Origin: Board 12AB34CD"}, nullptr},             // case counts
        {{" * Origin: Board 12AB34CD"}, nullptr},                          // no SHILOH line
    };
    for (const Case& c : cases) {
        bool found = shilohNodeIn(linesOf(c.lines), node);
        EXPECT_EQ(found, c.node != nullptr) << c.lines.back();
        // The buffer is shared by the cases and may hold an earlier node, so it is compared only
        // after a find.
        if (c.node) {
            EXPECT_STREQ(node, c.node);
        }
    }
}

TEST_F(LakotaTest, NodeNumberNeedsAnSfnetConferenceAndAllEightCharacters) {
    char node[9] = "";
    EXPECT_FALSE(askNodeNumber(node, 0));  // nothing shown
    EXPECT_TRUE(script.scriptEmpty());
    // The refused Enter leaves the field open with its text, so ab12 and cd34 join into one entry,
    // returned in upper case.
    script.queueText("ab12");
    script.queueKey(KEY_ENTER);  // refused: four characters
    script.queueText("cd34");
    script.queueKey(KEY_ENTER);
    EXPECT_TRUE(askNodeNumber(node, 1));
    EXPECT_STREQ(node, "AB12CD34");
    script.queueText("xy");
    script.queueKey(KEY_ESC);
    EXPECT_FALSE(askNodeNumber(node, 1));
}

TEST_F(LakotaTest, NodeNumberEntrySitsAfterItsPrompt) {
    char node[9] = "";
    script.queueText("ab");
    // With no Enter queued the entry is still open when the script runs out, which leaves AB
    // visible in columns 31 and 32.
    EXPECT_THROW(askNodeNumber(node, 1), ScriptExhausted);
    EXPECT_EQ(screenRowText(9, 12, 52), "  You must enter the SFNET Node Number...");
    EXPECT_EQ(screenRowText(11, 12, 32), "  Enter number :   AB");
}

TEST_F(LakotaTest, RoutedReplyWithoutOriginAsksForTheNode) {
    char node[9] = "";
    // With no origin line to read, the lookup falls back on the prompt, which conference 0 does
    // not get.
    linesOf({"no origin here"});
    script.queueText("1234abcd");
    script.queueKey(KEY_ENTER);
    EXPECT_TRUE(findShilohNode(node, 1));
    EXPECT_STREQ(node, "1234ABCD");
    EXPECT_FALSE(findShilohNode(node, 0));
}

TEST_F(LakotaTest, DeleteOriginalChoices) {
    // Yes is the first choice, so Enter alone deletes; the second choice and Esc both keep the
    // original.
    script.queueKey(KEY_ENTER);
    EXPECT_TRUE(askDeleteOriginal());
    script.queueKeys({KEY_DOWN, KEY_ENTER});
    EXPECT_FALSE(askDeleteOriginal());
    script.queueKey(KEY_ESC);
    EXPECT_FALSE(askDeleteOriginal());
}

TEST_F(LakotaTest, QueueChangeNotice) {
    EXPECT_THROW(showQueueChange(QUEUE_DROPPED), ScriptExhausted);
    EXPECT_NE(screenRowText(6, 8, 72).find("Conference Utilities"), std::string::npos);
    EXPECT_EQ(screenRowAttributes(6, 8, 8)[0], 0xF0);
    EXPECT_EQ(screenRowText(9, 10, 67), "  The Selected Conference Has Been Dropped From Your Queue");
    EXPECT_EQ(screenRowAttributes(9, 10, 10)[0], 0x70);
    // One key is enough to close the notice, so nothing is thrown this time.
    script.queueKey(KEY_ENTER);
    EXPECT_NO_THROW(showQueueChange(QUEUE_ADDED));
}

TEST_F(LakotaTest, CannotVerifyNoticeWaitsForAKey) {
    EXPECT_THROW(showCannotVerify(), ScriptExhausted);
    EXPECT_EQ(screenRowText(9, 12, 59), "  Cannot verify this message as a SFNET message.");
}
