// The QWK file layouts: the 128-byte message header block of MESSAGES.DAT
// and of the reply file, the 5-byte index record, and their helpers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace brindlex {

constexpr int QWK_BLOCK = 128;

constexpr uint8_t QWK_ACTIVE = 0xE1;
constexpr uint8_t QWK_LINE_END = 0xE3;
constexpr char QWK_LINE_END_CHAR = static_cast<char>(QWK_LINE_END);
constexpr uint8_t READ_MARK = 0xEB;
constexpr uint8_t REPLY_MARK_REPLIED = '^';
constexpr uint8_t REPLY_MARK_DELETED = 0x60;
constexpr uint8_t REPLY_MARK_BOTH = '~';

inline bool isRepliedMark(uint8_t replyMark) { return replyMark == REPLY_MARK_REPLIED || replyMark == REPLY_MARK_BOTH; }
inline bool isDeletedMark(uint8_t replyMark) { return replyMark == REPLY_MARK_DELETED || replyMark == REPLY_MARK_BOTH; }

// Text fields are blank-padded without a terminator; conference is
// little-endian on disk, read and written through the helpers below.
struct QwkHeader {
    char status;
    char msgNumber[7];
    char date[8];
    char time[5];
    char toName[25];
    char fromName[25];
    char subject[25];
    char password[12];
    char refNumber[8];
    char blockCount[6];
    uint8_t activeFlag;
    uint8_t conference[2];
    uint8_t readMark;
    uint8_t replyMark;
    char netTag;
};
static_assert(sizeof(QwkHeader) == QWK_BLOCK, "a header is one block");

// '+' private unread, '*' private read.
inline bool isPrivateMessage(const QwkHeader& header) { return header.status == '+' || header.status == '*'; }

// Bytes 125-126 hold this program's marks only in a header it has shown:
// it leaves the read mark there with the status in its read form. A board
// keeps the message's number in them, which can be any value, the marks'
// own among them, in a header whose status it sets as unread.
inline bool holdsOwnMarks(const QwkHeader& header) {
    return header.readMark == READ_MARK && (header.status == '-' || header.status == '*');
}

struct NdxRecord {
    uint8_t block[4];  // Microsoft Binary Format single
    uint8_t conference;
};
static_assert(sizeof(NdxRecord) == 5, "an index record is five bytes");

// formats.cpp
uint32_t mbfToLong(const uint8_t bytes[4]);
// "007.ndx", "1000.ndx"; "PERSONAL.ndx" for the personal pseudo-conference.
std::string indexFileName(int conferenceNumber);
std::string personalIndexFileName();
uint16_t headerConference(const QwkHeader& header);
void setHeaderConference(QwkHeader& header, uint16_t conference);
// A decimal text field as the usual conversion reads it: leading blanks
// skipped, digits up to the first other character; 0 when there are none.
long fieldNumber(const char* field, int size);
// A blank-padded field as a string, trailing blanks kept or removed.
std::string fieldText(const char* field, int size);
std::string fieldTextTrimmed(const char* field, int size);
// Index records in the bytes of an index file: 5-byte groups up to the
// first group of five 0x1A bytes; a short last group is filled with 0x1A.
uint32_t countNdxRecords(const uint8_t* data, size_t size);

}  // namespace brindlex
