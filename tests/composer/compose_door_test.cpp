/*
 * Runs replies, new messages and add or drop requests through the composer with queued keys, then
 * checks the stored record's 128-byte header field by field. Three tests switch the packet to a
 * Lakota door, which adds the Local Echo and SFNet Routed Mail choices; the last names a control
 * recipient instead. The keys must match the questions in order, since a missing key ends the run
 * with an exception.
 */
#include "compose_fixture.h"
#include "qwk/screens/session_access.h"
#include "support/scripted_backend.h"
#include "ui/keys.h"

using namespace brindlex;

namespace {

using namespace compose_test;

TEST_F(ComposeTest, LakotaReplyLocalEchoDeletedFromTheQueue) {
    packetInfo().lakotaDoor = 1;
    useEditor("keep.sh");
    answerable("SAM", "JOHN DOE", ' ', ' ', {"Local message."});
    // "Local Echo" is first for a local message; "Public Mail"; "Delete Original".
    script.queueKeys({KEY_ENTER, KEY_ENTER, KEY_ENTER});
    ASSERT_TRUE(composeReply({0, 0}));
    std::string header = records()[0].header;
    EXPECT_EQ(header.substr(1, 7), "DL     ");
    // The conference number as a low-byte-first pair: 7 gives 07 00. The explicit length keeps the
    // NUL, which would otherwise end the literal.
    EXPECT_EQ(header.substr(123, 2), std::string("\x07\x00", 2));
    // Index 254 is byte 126 of the header in block 2, the reply mark; the index entry must agree
    // with it.
    EXPECT_EQ(read("MESSAGES.DAT")[2 * 128 - 2], '~');
    EXPECT_EQ(messageIndex().entries[0].replyMark, '~');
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
    // The node comes from the end of the Origin line, stripped of its blanks and padded to 12.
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
    // The routed choice is dropped after the notice: conference 7 stays, and the node field is
    // blank.
    EXPECT_EQ(header.substr(1, 7), "7      ");
    EXPECT_EQ(header.substr(96, 12), field("", 12));
}

TEST_F(ComposeTest, AddRequestGoesToTheDoorAsLocalPrivateMail) {
    std::strcpy(packetInfo().controlName, "LAKOTA");
    useEditor("fail.sh");  // never run for a request
    script.queueKey(KEY_ENTER);
    ASSERT_TRUE(composeMessage(COMPOSE_ADD));
    // Kept in a named vector because the reference below points into it.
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

}  // namespace
