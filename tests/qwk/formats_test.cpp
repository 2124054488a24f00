/*
 * Checks the helpers that decode a packet's binary and fixed-width fields, against bytes written
 * out by hand and bytes made by the fixture. Block numbers, index names and record counts are
 * tried separately, then a message header is read back field by field. One test joins them: it
 * counts the records of an index, decodes their block numbers and follows these into MESSAGES.DAT.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "fixture/fixture.h"
#include "qwk/formats.h"

using namespace brindlex;

namespace {

// The last byte is the exponent, 81 hexadecimal standing for values from 1 to below 2, and the
// leading 1 of the mantissa is not stored. So 20 in the third byte gives 1.25, and exponent 87
// scales that by 64 to 80. Zero, a fraction below 1 and values past 24 bits come back as 0, so 0
// means no block.
TEST(MbfToLong, DecodesIndexBlockNumbers) {
    struct Case {
        uint8_t bytes[4];
        uint32_t expected;
    } cases[] = {
        {{0x00, 0x00, 0x00, 0x82}, 2},
        {{0x00, 0x00, 0x20, 0x87}, 80},
        {{0x00, 0x00, 0x00, 0x81}, 1},
        {{0xFF, 0xFF, 0x7F, 0x98}, 16777215},  // exponent 152: the largest exact value
        {{0x12, 0x34, 0x56, 0x00}, 0},         // exponent 0 is the number zero
        {{0x00, 0x00, 0x00, 0x80}, 0},         // a fraction (0.5)
        {{0x00, 0x00, 0x00, 0x99}, 0},         // beyond 24 bits: no block number
        {{0xFF, 0xFF, 0xFF, 0xFF}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(mbfToLong(c.bytes), c.expected) << int(c.bytes[3]);
}

TEST(MbfToLong, ReadsWhatTheFixtureWrites) {
    for (uint32_t value : {1u, 2u, 3u, 80u, 127u, 128u, 4095u, 65537u, 400000u, 16777215u}) {
        std::string bytes = fixture::mbfBytes(value);
        EXPECT_EQ(mbfToLong(reinterpret_cast<const uint8_t*>(bytes.data())), value);
    }
}

// Pads to at least three digits and lets larger numbers grow: 65535 gives five.
TEST(IndexFileName, UsesThreeOrFourDigits) {
    EXPECT_EQ(indexFileName(7), "007.ndx");
    EXPECT_EQ(indexFileName(0), "000.ndx");
    EXPECT_EQ(indexFileName(999), "999.ndx");
    EXPECT_EQ(indexFileName(1000), "1000.ndx");
    EXPECT_EQ(indexFileName(65535), "65535.ndx");
    EXPECT_EQ(personalIndexFileName(), "PERSONAL.ndx");
}

// A full record is five bytes, and running out of data ends the count as well. Because a partial
// record with data counts, three records and two stray bytes give 4 from only 17 bytes; a reader
// must check the size before taking five bytes for the last one.
TEST(CountNdxRecords, StopsAtTheEndOfFileRecord) {
    std::string three = fixture::ndxRecord(2, 1) + fixture::ndxRecord(5, 1) + fixture::ndxRecord(9, 1);
    auto count = [](const std::string& bytes) {
        return countNdxRecords(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    };
    EXPECT_EQ(count(three + std::string(5, '\x1A')), 3u);
    EXPECT_EQ(count(three), 3u);
    EXPECT_EQ(count(three + std::string(5, '\x1A') + fixture::ndxRecord(12, 1)), 3u);
    EXPECT_EQ(count(""), 0u);
    EXPECT_EQ(count(three + "\x1A\x1A"), 3u);  // a short group filled with 0x1A ends it
    EXPECT_EQ(count(three + "\x01\x02"), 4u);  // a short group with data counts
}

TEST(QwkHeader, MatchesTheFixtureLayout) {
    fixture::Packet packet;
    fixture::Message message;
    message.conference = 0x1234;
    message.from = "BOB SMITH";
    message.to = "JOHN DOE";
    message.subject = "A subject";
    message.number = 4711;
    message.refNumber = "4700";
    message.isPrivate = true;
    message.lines = {"one", "two"};
    packet.messages = {message};
    std::string data = fixture::messagesDat(packet);
    // One leading block, one header and one block of text, since "one" and "two" with their line
    // ends take 8 bytes. The header's own block count, 2, leaves out the leading block.
    ASSERT_EQ(data.size(), 3u * QWK_BLOCK);

    QwkHeader header;
    std::memcpy(&header, data.data() + QWK_BLOCK, sizeof header);
    EXPECT_EQ(header.status, '+');
    EXPECT_EQ(fieldNumber(header.msgNumber, sizeof header.msgNumber), 4711);
    EXPECT_EQ(fieldTextTrimmed(header.fromName, sizeof header.fromName), "BOB SMITH");
    EXPECT_EQ(fieldText(header.toName, sizeof header.toName).size(), 25u);
    EXPECT_EQ(fieldTextTrimmed(header.subject, sizeof header.subject), "A subject");
    EXPECT_EQ(fieldNumber(header.refNumber, sizeof header.refNumber), 4700);
    EXPECT_EQ(fieldNumber(header.blockCount, sizeof header.blockCount), 2);
    EXPECT_EQ(header.activeFlag, QWK_ACTIVE);
    EXPECT_EQ(headerConference(header), 0x1234);
    // Stored low byte first: 1000 is 3 times 256 plus 232, so the bytes are E8 and 03.
    setHeaderConference(header, 1000);
    EXPECT_EQ(header.conference[0], 1000 & 0xFF);
    EXPECT_EQ(header.conference[1], 1000 >> 8);
    EXPECT_EQ(uint8_t(data[2 * QWK_BLOCK + 3]), QWK_LINE_END);
}

// The fixture's index records, read with the program's helpers, lead to
// the headers of their own conference's messages.
TEST(IndexRecords, PointAtTheirMessageHeaders) {
    fixture::Packet packet = fixture::samplePacket();
    std::string dir = fixture::makeTempDir();
    fixture::writeMembers(packet, dir);
    std::string messages = fixture::readFile(dir + "/MESSAGES.DAT");
    for (const fixture::Conference& conference : packet.conferences) {
        std::string index = fixture::readFile(dir + "/" + fixture::indexMemberName(conference.number, packet.nameCase));
        uint32_t count = countNdxRecords(reinterpret_cast<const uint8_t*>(index.data()), index.size());
        ASSERT_GT(count, 0u);
        for (uint32_t record = 0; record < count; ++record) {
            uint32_t block = mbfToLong(reinterpret_cast<const uint8_t*>(index.data()) + record * sizeof(NdxRecord));
            ASSERT_GE(block, 2u);
            // Block numbers count from 1, so block 2 covers bytes 128 to 255. The whole block must
            // lie inside the file, or the copy below would read past its end.
            ASSERT_LE(size_t(block) * QWK_BLOCK, messages.size());
            QwkHeader header;
            std::memcpy(&header, messages.data() + (block - 1) * QWK_BLOCK, sizeof header);
            EXPECT_EQ(headerConference(header), conference.number);
            EXPECT_EQ(header.activeFlag, QWK_ACTIVE);
        }
    }
    fixture::removeAll(dir);
}

// Leading blanks are skipped and the first byte that is no digit ends the number. A field with no
// number at its start gives 0, the same as a real zero.
TEST(FieldNumber, ReadsLikeTheStringToIntegerConversion) {
    EXPECT_EQ(fieldNumber("  42   ", 7), 42);
    EXPECT_EQ(fieldNumber("12ab   ", 7), 12);
    EXPECT_EQ(fieldNumber("       ", 7), 0);
    EXPECT_EQ(fieldNumber("x1     ", 7), 0);
    EXPECT_EQ(fieldNumber("1234567", 3), 123);  // never reads past the field
}

}  // namespace
