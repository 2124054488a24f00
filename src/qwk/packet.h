// The facts of the open packet and its conference table, shared by every
// part of the program that works on an open packet.
#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace brindlex {

// The list marks a conference with more messages than this as a large one
// (all of them are read all the same).
constexpr uint32_t LARGE_CONFERENCE_MESSAGES = 400;
constexpr int PERSONAL_CONFERENCE = -1;
constexpr int PACKET_NAME_BYTES = NAME_MAX + 1;  // any Linux file name, not only 8.3
constexpr int PACKET_DIR_BYTES = PATH_MAX;  // a packet named on the command line can be anywhere

struct Conference {
    int32_t number;  // 0 to 65535; PERSONAL_CONFERENCE for the personal pseudo-conference
    uint32_t messageCount;
    std::string name;  // as long as CONTROL.DAT gives it, leading white space skipped
};

struct PacketInfo {
    char bbsName[80];
    char bbsLocation[80];
    char bbsPhone[25];
    char sysopName[26];
    char bbsId[9];
    char packetDate[11];
    char packetTime[9];
    char userName[26];
    int16_t declaredConferences;
    char welcomeFile[13];
    char newsFile[13];
    char goodbyeFile[13];
    char packetName[PACKET_NAME_BYTES];
    char packetDir[PACKET_DIR_BYTES];
    int32_t conferenceCount;  // PERSONAL not counted
    uint32_t totalMessages;
    int32_t personalSlot;     // 0 when the packet has no PERSONAL.NDX
    int16_t lakotaDoor;
    int16_t controlTypes;
    char controlName[25];
    bool packetOpen;
    bool textConverted;
};

// The open packet: its facts and its conference table, the personal entry
// at personalSlot (after the conferenceCount listed ones).
struct OpenPacket {
    PacketInfo info;
    std::vector<Conference> conferences;
};

// The table position of the first listed conference of that number (the
// personal entry not included); -1 when none is listed.
int listedConferenceSlot(const OpenPacket& packet, uint16_t number);

// The conference list's columns, wide enough for every conference of the
// table: a packet whose names fit 13 characters and whose counts fit four
// digits gets the classic "%-15s    %4i  %4i" lines.
struct ConferenceColumns {
    int nameWidth;   // the name, left-justified, with at least two blanks after it
    int countWidth;  // the message count, right-justified
};
ConferenceColumns conferenceColumns(const OpenPacket& packet);
// The list line of a listed conference: name (cut two blanks short of the
// width when longer), number right-justified in 8
// columns (a five-digit number takes one of the blanks before it), two
// blanks and the count, then " *" for a large conference.
std::string conferenceLine(const Conference& conference, const ConferenceColumns& columns);

// The lines naming the board and the packet's date, "\n"-ended, that head
// MESSAGES.TXT and every exported message.
std::string boardLines(const PacketInfo& info);

}  // namespace brindlex
