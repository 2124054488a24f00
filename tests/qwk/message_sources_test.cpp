// Finding a conference's messages: index member names and the walk
// through the headers of MESSAGES.DAT.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "fixture/fixture.h"
#include "qwk/message_sources.h"

using namespace brindlex;

namespace {

// A name counts only if it is nothing but digits before .ndx, in any case; the rest gives -1.
// Numbers end at 65535: cut to 16 bits, 65536 would come out as conference 0, which is a valid
// one.
TEST(IndexNames, AnyZeroPaddingInAnyCase) {
    struct Case {
        const char* name;
        int conference;
    } cases[] = {
        {"7.ndx", 7},         {"007.NDX", 7},          {"0007.ndx", 7},   {"000000007.Ndx", 7},
        {"0.ndx", 0},         {"0000.NDX", 0},         {"1000.ndx", 1000}, {"40000.ndx", 40000},
        {"65535.NDX", 65535}, {"65536.ndx", -1},       {"123456789.ndx", -1},  // never wrapped into 16 bits
        {"PERSONAL.NDX", -1}, {".ndx", -1},            {"ndx", -1},       {"7a.ndx", -1},
        {"-7.ndx", -1},       {" 7.ndx", -1},          {"7.ndx.bak", -1}, {"7.ndxx", -1},
        {"7.dat", -1},        {"", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(indexNameConference(c.name), c.conference) << c.name;
}

// Conference 7 has three spellings and takes the one padded to three digits. Conference 1 has no
// such spelling, so the shorter of its two names wins, and 999 takes the only one it has.
TEST(IndexNames, OneMemberPerConferenceWhateverTheListingOrder) {
    std::vector<std::string> names = {"0007.ndx", "7.ndx", "007.NDX", "0001.NDX", "01.ndx", "CONTROL.DAT",
                                      "PERSONAL.NDX", "0999.ndx"};
    // The second turn goes through the same names backwards: the choice must rest on the names and
    // not on which one comes first.
    for (int turn = 0; turn < 2; ++turn) {
        IndexMembers members = findIndexMembers(names);
        ASSERT_EQ(members.size(), 3u);
        EXPECT_EQ(members[7], "007.NDX");   // the classic spelling first
        EXPECT_EQ(members[1], "01.ndx");    // then the shorter name
        EXPECT_EQ(members[999], "0999.ndx");
        std::reverse(names.begin(), names.end());
    }
    EXPECT_TRUE(findIndexMembers({"CONTROL.DAT", "MESSAGES.DAT"}).empty());
}

std::vector<WalkedMessage> walk(const std::string& bytes) {
    return walkMessageHeaders(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Makes the step from header to header vary: message 2 has 319 bytes of text with line ends, so
// four blocks with its header, and message 3 has one block.
fixture::Packet mixedPacket() {
    fixture::Packet packet = fixture::modernPacket();
    packet.messages[2].lines = {std::string(300, 'x'), "three text blocks"};
    packet.messages[3].lines = {};  // a header alone
    return packet;
}

TEST(MessageWalk, FindsEveryHeaderInFileOrder) {
    fixture::Packet packet = mixedPacket();
    std::vector<WalkedMessage> walked = walk(fixture::messagesDat(packet));
    std::vector<uint32_t> blocks = fixture::headerBlocks(packet);
    ASSERT_EQ(walked.size(), packet.messages.size());
    for (size_t i = 0; i < walked.size(); ++i) {
        EXPECT_EQ(walked[i].block, blocks[i]) << i;
        EXPECT_EQ(walked[i].conference, packet.messages[i].conference) << i;
    }
    std::map<int, uint32_t> counts = walkedCounts(walked);
    EXPECT_EQ(counts[1], 4u);
    EXPECT_EQ(counts[40000], 2u);
    // A conference without messages has no entry in the counts, rather than an entry of 0.
    EXPECT_EQ(counts.count(7), 0u);
}

// Wherever the bytes end or stop being headers, the walk keeps what it has.
TEST(MessageWalk, EndsAtBrokenOrMissingHeaders) {
    fixture::Packet packet = mixedPacket();
    const std::string data = fixture::messagesDat(packet);
    std::vector<uint32_t> blocks = fixture::headerBlocks(packet);
    // Blocks are counted from 1, so block 2, right after the opening block, starts at byte 128.
    auto headerAt = [&](int message) { return size_t(blocks[size_t(message)] - 1) * 128; };

    EXPECT_TRUE(walk("").empty());
    EXPECT_TRUE(walk(data.substr(0, 128)).empty()) << "the opening block alone";
    // Messages 0 to 4 are whole here, and one byte is missing from the header of message 5. With
    // that byte, the next check counts it too.
    EXPECT_EQ(walk(data.substr(0, headerAt(5) + 127)).size(), 5u) << "an incomplete header block";
    EXPECT_EQ(walk(data.substr(0, headerAt(5) + 128)).size(), 6u) << "a header without its text";

    std::string text = data;
    text.replace(headerAt(5), 128, std::string(128, ' '));  // text where a header should be
    EXPECT_EQ(walk(text).size(), 5u);

    std::string zero = data;  // a block count of 0 takes the header alone
    zero.replace(headerAt(0) + 116, 6, "0     ");
    EXPECT_EQ(walk(zero).size(), 1u) << "its text block is no header";

    // Message 1 is kept, as its header is sound, but its count leads past the end of the data and
    // the walk stops there: messages 0 and 1 make two.
    std::string huge = data;
    huge.replace(headerAt(1) + 116, 6, "999999");
    EXPECT_EQ(walk(huge).size(), 2u);

    // 4096 bytes are 32 blocks; the opening block is skipped whatever it holds, which leaves 31.
    std::string garbage(4096, '\xE1');  // every block looks like a header of one block
    EXPECT_EQ(walk(garbage).size(), 31u);
}

}  // namespace
