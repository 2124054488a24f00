// Opening packets as today's boards write them: index files under any
// zero-padded name, or none at all, conference numbers above 32767, and
// headers of conferences CONTROL.DAT does not list.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "packet_session.h"
#include "qwk/message_index.h"
#include "qwk/open_packet.h"
#include "qwk/screens/close_screen.h"
#include "qwk/screens/session_access.h"

using namespace brindlex;

namespace {

using packet_session::PacketSession;
using packet_session::wasShown;

const Conference& tableEntry(int slot) { return openPacketState().conferences[slot]; }

// The table as "number:count" for each conference in order.
std::vector<std::string> tableCounts() {
    std::vector<std::string> counts;
    const OpenPacket& packet = openPacketState();
    for (int slot = 0; slot < packet.info.conferenceCount; ++slot)
        counts.push_back(std::to_string(packet.conferences[slot].number) + ":" +
                         std::to_string(packet.conferences[slot].messageCount));
    return counts;
}

// The header blocks the reader loads for a table position.
std::vector<uint32_t> loadedBlocks(int slot) {
    loadConferenceIndex(packetSession(), slot);
    std::vector<uint32_t> blocks;
    for (int i = 0; i < messagesIndexed(messageIndex()); ++i) blocks.push_back(messageIndex().entries[i].block);
    return blocks;
}

// The blocks of the packet's messages in that conference, in file order.
std::vector<uint32_t> blocksOf(const fixture::Packet& packet, int conference) {
    std::vector<uint32_t> all = fixture::headerBlocks(packet), blocks;
    for (size_t i = 0; i < packet.messages.size(); ++i)
        if (packet.messages[i].conference == conference) blocks.push_back(all[i]);
    return blocks;
}

const std::vector<std::string> MODERN_COUNTS = {"0:2", "1:4", "2:3", "7:0", "1000:3", "4321:2", "40000:2"};

TEST_F(PacketSession, EveryConferenceAndMessageWhateverTheIndexNames) {
    for (fixture::IndexNames names :
         {fixture::IndexNames::ThreeDigits, fixture::IndexNames::FourDigits, fixture::IndexNames::None}) {
        SCOPED_TRACE(int(names));
        fixture::Packet packet = fixture::modernPacket();
        packet.indexNames = names;
        packet.nameCase = names == fixture::IndexNames::FourDigits ? fixture::NameCase::Lower : fixture::NameCase::Upper;
        ASSERT_TRUE(makePacket(packet));
        script.seen.clear();
        ASSERT_EQ(open(), OPEN_OK);
        EXPECT_EQ(tableCounts(), MODERN_COUNTS);
        EXPECT_EQ(packetInfo().totalMessages, 16);
        // A five-digit number takes a blank before it: the count keeps its column.
        EXPECT_EQ(conferenceLine(openPacketState().conferences[6], conferenceColumns(openPacketState())),
                  "Local Sysops      40000     2");
        // The status shows the whole count even when it came from the walk.
        EXPECT_TRUE(wasShown(script, "This Packet contains 16 messages."));
        EXPECT_TRUE(wasShown(script, "You Have 1 Personal Message."));
        for (int slot = 0; slot < 7; ++slot)
            EXPECT_EQ(loadedBlocks(slot), blocksOf(packet, tableEntry(slot).number)) << slot;
        EXPECT_EQ(loadedBlocks(packetInfo().personalSlot), std::vector<uint32_t>{fixture::headerBlocks(packet)[4]});
        ASSERT_EQ(closePacketOnScreen(CLOSE_FULL), CLOSE_DONE);
    }
}

TEST_F(PacketSession, ConferenceWithoutAnIndexBesideOthersGetsItsMessagesOnceUnpacked) {
    fixture::Packet packet = fixture::modernPacket();
    packet.conferences[1].hasIndex = false;  // General, 4 messages
    ASSERT_TRUE(makePacket(packet));
    script.seen.clear();
    ASSERT_EQ(open(), OPEN_OK);
    // The status came before MESSAGES.DAT was unpacked, from the index files.
    EXPECT_TRUE(wasShown(script, "This Packet contains 12 messages."));
    EXPECT_EQ(tableCounts(), MODERN_COUNTS);
    EXPECT_EQ(packetInfo().totalMessages, 16);
    EXPECT_EQ(loadedBlocks(1), blocksOf(packet, 1));
}

TEST_F(PacketSession, YourConferencesScopeKeepsThoseWithMail) {
    config().conferenceScope = SCOPE_YOUR_CONFERENCES;
    for (bool anyIndex : {true, false}) {
        SCOPED_TRACE(anyIndex);
        fixture::Packet packet = fixture::modernPacket();
        packet.conferences[3].hasIndex = false;  // the Quiet Room has no mail and no index
        packet.conferences[5].hasIndex = false;  // Retro has mail but no index
        if (!anyIndex) packet.indexNames = fixture::IndexNames::None;
        ASSERT_TRUE(makePacket(packet));
        ASSERT_EQ(open(), OPEN_OK);
        EXPECT_EQ(tableCounts(), (std::vector<std::string>{"0:2", "1:4", "2:3", "1000:3", "4321:2", "40000:2"}));
        EXPECT_EQ(packetInfo().personalSlot, 6);
        ASSERT_EQ(closePacketOnScreen(CLOSE_FULL), CLOSE_DONE);
    }
}

// Headers of a conference CONTROL.DAT does not list: where an index files
// them they are shown there; found by the walk they are left out.
TEST_F(PacketSession, MessagesOfUnlistedConferencesAreFiledOrLeftOut) {
    for (fixture::IndexNames names : {fixture::IndexNames::FourDigits, fixture::IndexNames::None}) {
        SCOPED_TRACE(int(names));
        fixture::Packet packet = fixture::modernPacket();
        packet.indexNames = names;
        packet.messages[0].conference = 9;  // was General's
        packet.messages[1].conference = 9;  // was Main's
        std::string dir = root + "/made";
        fixture::removeAll(dir);
        std::vector<std::string> members = fixture::writeMembers(packet, dir);
        if (names != fixture::IndexNames::None) {
            // The board's index still files the first one in General.
            std::string general = fixture::ndxRecord(fixture::headerBlocks(packet)[0], 1);
            for (uint32_t block : blocksOf(packet, 1)) general += fixture::ndxRecord(block, 1);
            ASSERT_TRUE(fixture::writeFile(dir + "/0001.NDX", general));
        }
        ASSERT_TRUE(fixture::packFiles(1, dir, members, download + "FIXTURE.QWK"));
        ASSERT_EQ(open(), OPEN_OK);
        bool indexed = names != fixture::IndexNames::None;
        EXPECT_EQ(tableEntry(0).messageCount, 1);
        EXPECT_EQ(tableEntry(1).messageCount, indexed ? 4 : 3);
        EXPECT_EQ(packetInfo().totalMessages, indexed ? 15 : 14);
        EXPECT_EQ(loadedBlocks(1).size(), indexed ? 4u : 3u);
        ASSERT_EQ(closePacketOnScreen(CLOSE_FULL), CLOSE_DONE);
    }
}

TEST_F(PacketSession, IndexNamesOfManyDigits) {
    fixture::Packet packet = fixture::modernPacket();
    packet.conferences.push_back({52501, "Wrapped"});  // 123456789 taken modulo 65536
    std::string dir = root + "/made";
    std::vector<std::string> members = fixture::writeMembers(packet, dir);
    for (std::string& name : members) {
        std::string longer = name == "0001.NDX" ? "000000001.NDX" : name == "0002.NDX" ? "123456789.NDX" : name;
        if (longer != name) {
            ASSERT_EQ(std::rename((dir + "/" + name).c_str(), (dir + "/" + longer).c_str()), 0);
        }
        name = longer;
    }
    ASSERT_TRUE(fixture::packFiles(1, dir, members, download + "FIXTURE.QWK"));
    ASSERT_EQ(open(), OPEN_OK);
    EXPECT_EQ(tableEntry(1).messageCount, 4) << "nine digits still name conference 1";
    EXPECT_EQ(tableEntry(2).messageCount, 3) << "conference 2 has no index left: walked";
    EXPECT_EQ(tableEntry(7).messageCount, 0) << "a number past 16 bits names no conference";
}

}  // namespace
