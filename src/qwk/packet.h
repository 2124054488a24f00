// The facts of the open packet and its conference table, shared by every
// part of the program that works on an open packet.
#pragma once

#include <climits>
#include <cstdint>
#include <string>

constexpr int MAX_CONFERENCES = 500;
constexpr int MAX_PACKET_FILES = 150;
// The reader holds this many messages of a conference; the list marks larger ones.
constexpr int MAX_INDEX_MESSAGES = 400;
constexpr int PERSONAL_CONFERENCE = -1;
constexpr int PACKET_NAME_BYTES = NAME_MAX + 1;  // any Linux file name, not only 8.3
constexpr int PACKET_DIR_BYTES = PATH_MAX;  // a packet named on the command line can be anywhere

struct Conference {
    int32_t number;  // 0 to 65535; PERSONAL_CONFERENCE for the personal pseudo-conference
    uint16_t messageCount;
    char name[15];   // at most 13 characters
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
    int16_t conferenceCount;  // PERSONAL not counted
    uint16_t totalMessages;
    int16_t personalSlot;     // 0 when the packet has no PERSONAL.NDX
    int16_t lakotaDoor;
    int16_t controlTypes;
    char controlName[25];
    bool packetOpen;
    bool textConverted;
};

// The open packet: its facts, its conference table (the personal entry at
// personalSlot) and the preformatted conference list lines.
struct OpenPacket {
    PacketInfo info;
    Conference conferences[MAX_CONFERENCES + 1];
    char conferenceLines[MAX_CONFERENCES][34];
};

// packet_model.cpp: the open packet's part of the packet model.
OpenPacket& openPacketState();
inline PacketInfo& packetInfo() { return openPacketState().info; }

// The table position of the first listed conference of that number (the
// personal entry not included); -1 when none is listed.
int listedConferenceSlot(const OpenPacket& packet, uint16_t number);

// The lines naming the board and the packet's date, "\n"-ended, that head
// MESSAGES.TXT and every exported message.
std::string boardLines(const PacketInfo& info);
