/*
 * Tests how messages are joined into threads. Small lists of links, made with hashed ids, go
 * through buildThread, and the rows come back as a short string of positions and depths to
 * compare. An answer hangs under the holder of the id it names, or else under the message whose
 * number it refers to in the same conference; loops and lost parents must still give a thread. A
 * long chain, a wide fan and long ids then test the extremes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qwk/threads.h"

using namespace brindlex;

namespace {

// A message of conference 1: its number, what number it refers to, and
// its own and answered ids ("" for none).
MessageLink message(uint32_t number, uint32_t reference = 0, const std::string& id = "",
                    const std::string& answers = "") {
    MessageLink link;
    link.number = number;
    link.reference = reference;
    link.conference = 1;
    link.id = linkIdHash(id);
    link.answers = linkIdHash(answers);
    return link;
}

// The thread as "place:depth" in its order.
std::string threadOf(const std::vector<MessageLink>& links, int shown) {
    std::string shape;
    // row.link is a position in links, not a message number: message 10 at the head of the list
    // shows as 0.
    for (const ThreadRow& row : buildThread(links, shown))
        shape += (shape.empty() ? "" : " ") + std::to_string(row.link) + ":" + std::to_string(row.depth);
    return shape;
}

TEST(Threads, LinkKindsLoopsAndMissingParents) {
    // It has the number 1 too, but in conference 2, so the reference from conference 1 must not
    // find it.
    MessageLink otherConference = message(1);
    otherConference.conference = 2;
    // Rows run from the start of the thread even when a later message is shown, and an answer's
    // own answers come before the next answer: with 2 and 3 answering 1, and 4 answering 2, the
    // order is 1, 2, 4, 3.
    const struct {
        const char* name;
        std::vector<MessageLink> links;
        int shown;
        std::string thread;
    } cases[] = {
        {"by reference number", {message(10), message(11, 10), message(12, 11), message(13)}, 2, "0:0 1:1 2:2"},
        {"by id", {message(1, 0, "<a@b>"), message(2, 0, "<c@b>", "<a@b>")}, 0, "0:0 1:1"},
        {"the id comes before the reference",
         {message(1, 0, "x"), message(2), message(3, 2, "", "x")}, 2, "0:0 2:1"},
        {"an id not in the packet falls back to the reference",
         {message(1), message(2, 1, "", "elsewhere")}, 1, "0:0 1:1"},
        {"blanks around an id do not count", {message(1, 0, " x "), message(2, 0, "", "x\r")}, 1, "0:0 1:1"},
        {"a reference into another conference links nothing", {otherConference, message(2, 1)}, 1, "1:0"},
        {"answers in record order, each under what it answers",
         {message(1), message(2, 1), message(3, 1), message(4, 2)}, 3, "0:0 1:1 3:2 2:1"},
        {"a missing parent starts the thread", {message(5, 4), message(6, 5)}, 1, "0:0 1:1"},
        {"a message answering itself", {message(7, 7, "s", "s")}, 0, "0:0"},
        {"a loop starts at its earliest message", {message(1, 2), message(2, 1), message(3, 2)}, 2, "0:0 1:1 2:2"},
        {"a loop shown from its other side", {message(1, 2), message(2, 1)}, 0, "0:0 1:1"},
        {"a loop by ids", {message(1, 0, "a", "b"), message(2, 0, "b", "a")}, 1, "0:0 1:1"},
        {"duplicate ids answer the first holder",
         {message(1, 0, "d"), message(2, 0, "d"), message(3, 0, "", "d")}, 2, "0:0 2:1"},
        {"a stored reply (no number) under what it answers", {message(1), message(0, 1)}, 0, "0:0 1:1"},
        {"no such message", {message(1)}, 3, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(threadOf(c.links, c.shown), c.thread) << c.name;
}

TEST(Threads, DeepChainsAndManyAnswersNeedNoRecursion) {
    // A chain as long as a large conference, and ten thousand answers to
    // one message: every message once, depths as deep as they are.
    std::vector<MessageLink> chain;
    // Message 1 refers to 0, which is no message here, and so starts the chain; the last of 50000
    // lies 49999 deep.
    for (uint32_t n = 1; n <= 50000; ++n) chain.push_back(message(n, n - 1));
    std::vector<ThreadRow> rows = buildThread(chain, 25000);
    ASSERT_EQ(rows.size(), chain.size());
    EXPECT_EQ(rows.front().link, 0);
    EXPECT_EQ(rows.back().depth, 49999);

    std::vector<MessageLink> fan{message(1)};
    for (uint32_t n = 2; n <= 10001; ++n) fan.push_back(message(n, 1));
    rows = buildThread(fan, 5000);
    ASSERT_EQ(rows.size(), fan.size());
    // Row 0 is the message answered; the rest stand at depth 1 in record order.
    for (size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].link, static_cast<int>(i));
        EXPECT_EQ(rows[i].depth, 1);
    }
}

TEST(Threads, LongIdsHashWhole) {
    std::string longId(10000, 'i');
    std::string otherLongId = longId;
    // Only the last of 10000 bytes differs, so a hash of a mere beginning would make the two ids
    // one.
    otherLongId.back() = 'j';
    EXPECT_NE(linkIdHash(longId), linkIdHash(otherLongId));
    EXPECT_EQ(linkIdHash("   "), 0u);
    // Message 2 answers an id that no message here holds, so it stays out of the thread.
    EXPECT_EQ(threadOf({message(1, 0, longId), message(2, 0, "", otherLongId), message(3, 0, "", longId)}, 2),
              "0:0 2:1");
}

}  // namespace
